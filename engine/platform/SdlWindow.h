// The game's SDL window with its OpenGL ES 3.0 context, and the SDL input backend that feeds engine::Input.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Opens a resizable window of `width` x `height` pixels with a GLES 3.0 context made current.
    /// False (with a logged error naming SDL's reason) when no window or context can be had.
    bool Open(const std::string& title, int width, int height);
    bool IsOpen() const { return window != nullptr; }

    /// Drains SDL's queue into engine::Input. Returns false once the window was asked to close.
    bool PollEvents();
    /// Shows the frame drawn into the back buffer.
    void Present();
    void ToggleFullscreen();
    /// Asks for the on-screen keyboard (and text events) while a field wants typing; no-op when unchanged.
    void SetTextInput(bool wanted);

    /// The drawable size in pixels (what the renderer draws and the input reports).
    glm::ivec2 DrawableSize() const;

    /// Sleeps so that frames start `1 / Application::targetFrameRate` apart; no pacing when it is <= 0.
    void PaceFrame();
    /// Seconds of real time since the previous call (the first call: one frame at the target rate).
    double FrameSeconds();

private:
    void Handle(const SDL_Event& event);
    glm::vec2 ToScreen(float x, float y) const;  ///< SDL's top-left window pixels to bottom-left drawable pixels.
    int FingerId(std::int64_t sdlFinger, bool add);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool closeRequested = false;
    bool touchUsed = false;     ///< Once a real finger touched, the mouse stops acting as finger 0.
    bool mouseDown = false;
    bool textInput = false;
    std::map<std::int64_t, int> fingers;  ///< SDL finger id to our small id.
    std::uint64_t lastFrameTicks = 0, nextFrameTicks = 0;
};

}  // namespace engine
