// The batched 2D pass: every root canvas in sort order, its widgets in hierarchy order, as one stream of quads
// drawn in runs, each run with the smallest program its kind of element needs. The start of the stream that stays
// the same from picture to picture (backgrounds, panels, a map) is drawn once into a texture and put on the screen
// in one piece, under what changes.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetPainter.h"

#include "engine/render/Font.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

namespace engine {
class GameObject;
namespace ui {
class Dropdown;
class Image;
class Slider;
class Text;
class Toggle;
}
}  // namespace engine

namespace engine::render {

/// Paints what the widgets describe of themselves (ui::IDrawable); it never asks a widget for its type.
class UiPass : private ui::WidgetPainter {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    bool Ready() const { return programs[0].id != 0; }
    /// Lays out the UI of the active and persistent scenes for a screen of `screenSize` pixels, without drawing;
    /// returns a signature of the picture it makes (the same picture, the same signature). A focused input field's
    /// text gets a caret that blinks on real time.
    std::uint64_t Prepare(glm::vec2 screenSize);
    /// Draws what the last Prepare laid out over whatever is in the frame buffer.
    void Submit(glm::vec2 screenSize);
    void Draw(glm::vec2 screenSize) {
        Prepare(screenSize);
        Submit(screenSize);
    }
    /// Draw calls of the last Submit.
    int DrawCalls() const { return calls; }
    /// Quads drawn by the last Draw (for tests and benchmarks).
    int QuadCount() const { return quads; }
    /// Whether the still start of the UI is kept in a texture (on unless switched off; off draws every widget every
    /// time, for tests that compare the two). Either way, what is kept now is dropped and its texture freed.
    void KeepStillLayer(bool on);
    /// Times the still layer was drawn into its texture, and pictures that showed it from there (tests, benchmarks).
    int StillLayerDraws() const { return stillDraws; }
    int StillLayerShows() const { return stillShows; }
    /// Text layouts computed by the last Draw; a text whose string, size, box, alignment, wrapping and font stay
    /// the same is laid out once and reused.
    int LayoutCount() const { return layouts; }

private:
    struct Vertex {
        glm::vec2 pos;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;  ///< Position inside the rounded rectangle, from its centre.
        glm::vec4 shape;  ///< Half width, half height, corner radius, kind (0 solid, 1 glyph, 2 sprite).
    };

    /// What a text's layout depends on besides its string.
    struct TextStyle {
        int fontSize = 14;
        bool bold = false;
        ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1.0f;
        bool bestFit = false;
        int minSize = 10, maxSize = 40;
        bool operator==(const TextStyle&) const = default;
    };
    struct LaidText {
        std::vector<PlacedGlyph> glyphs;
        float height = 0, k = 1;  ///< Height in screen pixels; k scales atlas pixels to screen pixels.
        FontAtlas* atlas = nullptr;
        glm::vec2 end{0};  ///< Pen after the last character, in atlas pixels.
    };
    struct CachedLayout {
        std::string text;
        TextStyle style;
        glm::vec2 box{0};
        float scale = 0;
        LaidText laid;
        unsigned frame = 0;
    };
    /// Owner of a layout: a Text, or a dropdown with the row index of its open list.
    using LayoutOwner = std::pair<const void*, int>;
    struct OwnerHash {
        size_t operator()(const LayoutOwner& o) const { return std::hash<const void*>()(o.first) * 31u + static_cast<size_t>(o.second); }
    };

    void DrawTree(GameObject& object, float alpha);
    // What the widgets ask for, as they describe themselves.
    void PaintImage(const ui::Image& image, float alpha) override { DrawImage(image, alpha); }
    void PaintText(const ui::Text& text, float alpha) override;
    void PaintSlider(const ui::Slider& slider, float alpha) override { DrawSlider(slider, alpha); }
    void PaintToggle(const ui::Toggle& toggle, float alpha) override { DrawToggle(toggle, alpha); }
    void PaintDropdownArrow(const ui::Dropdown& dropdown, float alpha) override { DrawDropdownArrow(dropdown, alpha); }
    void PaintOptionList(const ui::Dropdown& dropdown, float alpha) override {
        openList = &dropdown;
        openListAlpha = alpha;
    }
    void PaintCaret(const ui::Text& shown) override { carets.push_back(&shown); }
    void DrawImage(const ui::Image& image, float alpha);
    void DrawText(const ui::Text& text, float alpha, bool caret);
    /// Lays out and draws `str` in rectangle `r` of the space `m` maps to the screen, `scale` screen pixels per unit.
    void DrawLabel(LayoutOwner owner, const glm::mat3& m, ui::Rect r, float scale, const std::string& str,
                   const TextStyle& style, glm::vec4 color, bool caret);
    const LaidText& Layout(LayoutOwner owner, const std::string& str, const TextStyle& style, glm::vec2 box, float scale);
    void DrawSlider(const ui::Slider& slider, float alpha);
    void DrawToggle(const ui::Toggle& toggle, float alpha);
    void DrawDropdownArrow(const ui::Dropdown& dropdown, float alpha);
    void DrawOptionList(const ui::Dropdown& dropdown, float alpha);
    /// A solid rectangle with rounded corners of `radius`, from `lo` to `hi` in the space of `m`.
    void RoundedRect(const glm::mat3& m, glm::vec2 lo, glm::vec2 hi, float radius, glm::vec4 color);
    void Quad(const glm::mat3& toScreen, glm::vec2 a, glm::vec2 b, glm::vec2 uvA, glm::vec2 uvB, glm::vec4 color,
              glm::vec4 shape, glm::vec2 centre);
    void Triangle(const glm::mat3& toScreen, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color, glm::vec2 rectMin,
                  glm::vec2 rectSize, float kind);
    /// What an element needs of the fragment shader; each kind has its own program. kLayer puts a picture of
    /// premultiplied pixels on the screen as it stands.
    enum Kind { kFlat, kRounded, kSprite, kRoundedSprite, kGlyph, kLayer, kKinds };
    /// Vertices that follow belong to a run of `kind` with `texture` (0 for the untextured kinds).
    void Begin(Kind kind, unsigned texture);
    void UseTexture(unsigned texture) { texture_ = texture; }

    struct Program {
        unsigned id = 0;
        int uScreen = -1, uAtlas = -1;
    };
    struct Run {
        Kind kind;
        unsigned texture;
        int first, count;
    };
    /// The UI's vertex stream as it was drawn: what the still layer holds, and what the last picture showed.
    struct Stream {
        std::vector<Vertex> vertices;
        std::vector<Run> runs;
    };
    /// How many vertices (whole triangles) at the start of this frame's stream `other` has alike, in the same runs.
    int SharedWith(const Stream& other) const;
    /// Draws this frame's vertices from `from` up to `to`, in their runs.
    void DrawRange(glm::vec2 screenSize, int from, int to);
    /// Puts the still layer on the screen, drawing it into its texture first when this frame's stream no longer
    /// starts with what it holds; returns how many of the stream's vertices it stands for (0: none is worth keeping).
    int DrawStillLayer(glm::vec2 screenSize);
    /// Draws what this frame's stream shares with the last picture into the layer's texture when it is worth
    /// keeping; false when it is not (or the GL cannot keep it).
    bool KeepStill(glm::vec2 screenSize);
    /// The rectangle of whole pixels the first `count` vertices cover, and the area of their triangles.
    ui::Rect CoveredBox(int count, double& area) const;
    /// Drops what the layer holds and frees its texture.
    void ForgetStill();
    /// Whether the stream opens with an opaque rectangle over the whole screen.
    bool OpensOpaque(glm::vec2 screenSize) const;

    Program programs[kKinds];
    unsigned vao = 0, vbo = 0;
    unsigned texture_ = 0;  ///< The texture of the sprite or glyphs being added.
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    int calls = 0;
    FontCache fonts;
    TextureCache textures;
    int quads = 0;
    std::vector<const ui::Text*> carets;  ///< Texts of focused input fields, drawn with a caret.
    std::unordered_map<LayoutOwner, CachedLayout, OwnerHash> layoutCache;  ///< Entries unused for a frame are dropped.
    unsigned frame = 0;
    int layouts = 0;
    const ui::Dropdown* openList = nullptr;  ///< Drawn over every canvas, after them.
    float openListAlpha = 1.0f;
    bool keepStill = true;
    RenderTarget still;        ///< The still layer's picture.
    Stream stillStream;        ///< What it was drawn from; empty when there is none.
    ui::Rect stillBox;         ///< The screen pixels it covers.
    bool stillOpaque = false;  ///< It hides everything under it.
    Stream lastStream;         ///< The last picture's stream.
    int stillDraws = 0, stillShows = 0;
};

}  // namespace engine::render
