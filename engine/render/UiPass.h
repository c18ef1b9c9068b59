// The batched 2D pass: every root canvas in sort order, its widgets in hierarchy order, as one stream of quads.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}
}  // namespace engine

namespace engine::render {

class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool Ready() const { return program != 0; }
    /// Draws the UI of the active and persistent scenes over whatever is in the frame buffer. A focused input
    /// field's text gets a caret that blinks on real time.
    void Draw(glm::vec2 screenSize);
    /// Quads drawn by the last Draw (for tests and benchmarks).
    int QuadCount() const { return quads; }

private:
    struct Vertex {
        glm::vec2 pos;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;  ///< Position inside the rounded rectangle, from its centre.
        glm::vec4 shape;  ///< Half width, half height, corner radius, kind (0 solid, 1 glyph, 2 sprite).
    };

    void DrawTree(GameObject& object, float alpha);
    void DrawImage(const ui::Image& image, float alpha);
    void DrawText(const ui::Text& text, float alpha, bool caret);
    void Quad(const glm::mat3& toScreen, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color,
              glm::vec4 shape, glm::vec2 centre);
    void Triangle(const glm::mat3& toScreen, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color, glm::vec2 rectMin,
                  glm::vec2 rectSize, float kind);
    void UseTexture(unsigned texture);
    void Flush();

    unsigned program = 0, vao = 0, vbo = 0;
    int uScreen = -1, uAtlas = -1;
    unsigned boundTexture = 0;
    std::vector<Vertex> vertices;
    FontCache fonts;
    TextureCache textures;
    int quads = 0;
    std::vector<const ui::Text*> carets;  ///< Texts of focused input fields, drawn with a caret.
};

}  // namespace engine::render
