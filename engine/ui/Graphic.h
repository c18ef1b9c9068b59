// What the renderer draws for a widget: coloured images (with a fill amount for bars and dials) and text.
// Logic only: these hold the state; engine/render reads it.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/WidgetPainter.h"

namespace engine::ui {

/// A drawable part of a widget. A raycast target takes pointers on its rectangle (and hides what is below).
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};  ///< RGBA, 0..1, as drawn.
    bool raycastTarget = true;

    /// Shows the state of the widget this graphic belongs to (pressed, disabled) by multiplying `tint` into
    /// the designed colour. A colour written since the last tint is taken as the new design, so code that
    /// recolours a graphic keeps working under a tinted button.
    void SetStateTint(glm::vec4 tint);
    /// The colour without the state tint.
    glm::vec4 DesignedColor() const { return tinted_ && color == tintShown_ ? tintBase_ : color; }

    static void Register(TypeBuilder<Graphic>& t);

protected:
    Graphic() = default;

private:
    glm::vec4 tintBase_{1.0f}, tintShown_{1.0f};
    bool tinted_ = false;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Graphic, public IDrawable {
public:
    void Describe(WidgetPainter& painter, float alpha) const override { painter.PaintImage(*this, alpha); }
    std::string sprite;  ///< Texture path under assets/, empty for a plain coloured rectangle.
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 fills from the left, 1 from the right; Vertical: 0 from the bottom, 1 from the top;
    /// Radial: the start angle in quarter turns from the bottom (0 bottom, 1 right, 2 top, 3 left).
    int fillOrigin = 0;
    bool fillClockwise = true;  ///< Radial fills only.
    bool preserveAspect = false;
    /// A sprite clear in its middle (a scope's lens): the disc of this radius, a fraction of the rectangle's
    /// smaller half, is not drawn at all, so a full-screen rim costs only its ring of pixels. Simple images
    /// only. [Limit: 0..1; 0 draws the whole rectangle]
    float clearRadius = 0.0f;

    /// [Limit: 0..1] Values outside are clamped; not-a-number reads as 0.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    static void Register(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1.0f;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Text is not a raycast target unless asked, so a caption never takes the press meant for its button.
class Text : public Graphic, public IDrawable {
public:
    void Describe(WidgetPainter& painter, float alpha) const override { painter.PaintText(*this, alpha); }
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 14;  ///< Pixels in canvas units. [Limit: >= 1]
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;      ///< Break lines at the rectangle's width; false lets them run over.
    bool bestFit = false;  ///< Shrink or grow between minSize and maxSize to fit the rectangle.
    int minSize = 10;
    int maxSize = 40;
    float lineSpacing = 1.0f;

    /// The player's text size for every text, 1 as designed. A larger scale grows each text and lets it
    /// shrink back, no smaller than designed, where the grown text would not fit its rectangle.
    /// [Limit: 0.5..2] Other values are clamped.
    static void SetGlobalScale(float scale);
    static float GlobalScale();
    /// Brings this text to the global scale (a size code set since is taken as the new design size).
    void ApplyGlobalScale();
    void Awake() override { ApplyGlobalScale(); }

    static void Register(TypeBuilder<Text>& t);

private:
    float appliedScale_ = 1.0f;
    int designSize_ = 0, designMin_ = 0, designMax_ = 0;  ///< 0 until a scale other than 1 was applied.
    bool designBestFit_ = false;
    int appliedSize_ = 0;
};

}  // namespace engine::ui

LONGSHOT_UI_ENUM_FIELD(engine::ui::ImageType, "Simple", "Sliced", "Tiled", "Filled");
LONGSHOT_UI_ENUM_FIELD(engine::ui::FillMethod, "Horizontal", "Vertical", "Radial");
LONGSHOT_UI_ENUM_FIELD(engine::ui::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                       "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
