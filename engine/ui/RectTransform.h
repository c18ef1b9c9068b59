// A widget's rectangle: anchored to its parent's rectangle, placed by its pivot, scaled and turned about the
// screen normal. Its parent is the RectTransform (or root Canvas) of the nearest ancestor that has one.
#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class Canvas;

/// An axis-aligned rectangle: `min` is the bottom-left corner.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

/// Units are canvas units (screen pixels divided by the canvas scale); +Y is up, like the screen.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{
        0.5f};  ///< Fraction of the parent rectangle where the lower-left anchor sits. [Limit: 0..1]
    glm::vec2 anchorMax{
        0.5f};  ///< Fraction of the parent rectangle where the upper-right anchor sits. [Limit: 0..1]
    glm::vec2 pivot{0.5f};  ///< Fraction of this rectangle that sits at the anchored position and that scale
                            ///< and rotation turn about.
    glm::vec2 anchoredPosition{0.0f};  ///< Pivot offset from the anchor reference point.
    glm::vec2 sizeDelta{100.0f};       ///< Size minus the distance between the anchors.
    glm::vec2 localScale{1.0f};
    float rotation = 0.0f;  ///< Degrees, counter-clockwise on screen.

    /// The rectangle in its own space, whose origin is the pivot.
    Rect LocalRect() const;
    /// Maps a point of LocalRect space to screen pixels, through the parents and the canvas scale.
    glm::mat3 LocalToScreen() const;
    /// Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> ScreenCorners() const;
    /// The smallest screen rectangle holding the corners (the rectangle itself when nothing is rotated).
    Rect ScreenRect() const;
    glm::vec2 ScreenCenter() const;
    /// Whether a screen point lies inside the (possibly turned) rectangle.
    bool ContainsScreenPoint(glm::vec2 screen) const;
    /// A screen point in LocalRect space.
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;

    /// The root canvas above this widget, or nullptr.
    Canvas* RootCanvas() const;
    /// The screen pixels per canvas unit of the root canvas (1 without one).
    float CanvasScale() const;

    static void Register(TypeBuilder<RectTransform>& t);
};

}  // namespace engine::ui
