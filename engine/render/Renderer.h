// The frame's drawing: clears the frame, draws what each camera sees in depth order, then the UI of every root
// canvas on top; a frame that would show the same picture as the last one is not drawn again. Hooked on the
// world's Render phase; needs a current GLES 3.0 context for its whole life.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderTarget.h"

namespace engine {
class World;
}

namespace engine::render {

class UiPass;
class ScenePass;

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// False when the shaders did not build (already logged); drawing then does nothing.
    bool Ready() const;
    /// Draws every frame of `world` in its Render phase, and warms up (WarmUp) at the end of a frame that switched
    /// its scene; the hooks are removed with the renderer.
    void Install(World& world);
    /// Draws the current state now into the back buffer, at `screenSize` pixels, and hands the work to the GL at
    /// once; skipped (false) when the picture would be the one drawn last, which then stays in the back buffer.
    bool DrawFrame(glm::vec2 screenSize);
    /// The next DrawFrame draws even an unchanged picture: for a back buffer that no longer holds the last one.
    void Invalidate() { last = 0; }
    /// Draws the current state once where it is not seen, the back buffer left with the picture it holds: what the
    /// next frames draw is then read, uploaded and compiled (its scenery, meshes, textures, text and the programs in
    /// the state they are drawn in) now, not in the first frame that shows it. Installed, the renderer does this in a
    /// frame that switched to a new scene, behind the last picture of the old one (a loading screen's).
    void WarmUp(glm::vec2 screenSize);
    /// Drops every GL object (programs, buffers, textures, the batches, the shadow map) and builds them again from
    /// the assets, in the GL context now current: for a context that was lost and made anew. The next DrawFrame
    /// draws.
    void Rebuild();
    /// With checks on, GL errors are looked for after each pass and logged as errors naming the pass (tests).
    void CheckErrors(bool on);
    /// True once after a new picture was drawn, until the next call: whether there is anything new to present.
    bool TakeNewPicture() { return std::exchange(fresh, false); }
    /// Draw calls of the last picture drawn (3D and UI).
    int DrawCalls() const;
    UiPass& Ui() { return *ui; }
    ScenePass& Scene() { return *scene; }

    /// The back buffer as RGBA rows, top row first (as image files store them).
    static std::vector<std::uint8_t> ReadPixels(glm::ivec2 size);
    /// Writes the back buffer as a PNG; false (logged) when the file cannot be written.
    static bool SaveScreenshot(const std::filesystem::path& file, glm::ivec2 size);

private:
    /// Clears the back buffer and draws what the passes last prepared.
    void Draw(glm::vec2 screenSize);

    std::unique_ptr<ScenePass> scene;
    std::unique_ptr<UiPass> ui;
    World* world = nullptr;
    int hook = 0, switchHook = 0;
    RenderTarget aside;  ///< The back buffer's picture while WarmUp draws.
    std::uint64_t last = 0;  ///< Signature of the picture in the back buffer; 0 for none.
    bool fresh = false;     ///< A picture was drawn that nobody has taken for presenting yet.
    bool offscreen = false; ///< On SDL's offscreen driver (see DrawFrame).
};

}  // namespace engine::render
