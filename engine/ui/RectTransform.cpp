// Widget rectangles from anchors, pivot, size, scale and rotation, composed up to the root canvas.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

// Turns a widget's anchors, pivot, size, scale and rotation into a rectangle in its own space and
// a matrix from that space to screen pixels. Place and ParentPlacement call each other up the
// object tree until they meet a root canvas or run out of parents, and the matrices multiply on
// the way back. The public queries all build on this pair. Results are not cached, so a query sees
// field changes at once, but its cost grows with the depth of the tree.
glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
glm::mat3 Rotate(float degrees) {
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    glm::mat3 m(1.0f);
    // Columns are the images of the axes: at 90 degrees (1, 0) goes to (0, 1), counter-clockwise
    // with +Y up.
    m[0] = glm::vec3(c, s, 0.0f);
    m[1] = glm::vec3(-s, c, 0.0f);
    return m;
}
glm::mat3 Scale(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    // The third component of 1 lets the translation column take effect.
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

struct Placement {
    Rect rect;           ///< In the widget's own space.
    glm::mat3 toScreen;  ///< Own space to screen pixels.
};

// The rectangle stays in canvas units and only the matrix holds the scale: with a factor of 2, the
// point (100, 50) lands on pixel (200, 100).
Placement CanvasPlacement(const Canvas& canvas) {
    return {Rect{glm::vec2(0.0f), canvas.Size()}, Scale(glm::vec2(canvas.ScaleFactor()))};
}

Placement Place(const GameObject& object);

// What a widget's anchors refer to: the nearest ancestor with a root canvas or a rectangle, else the screen.
Placement ParentPlacement(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent()) {
        Canvas* canvas = o->GetComponent<Canvas>();
        // Tested before the RectTransform, so a root canvas that also has one is placed by the
        // canvas alone.
        if (canvas && canvas->IsRoot()) return CanvasPlacement(*canvas);
        if (o->GetComponent<RectTransform>()) return Place(*o);
    }
    // Without a canvas, one unit is one pixel and the whole screen serves as the parent rectangle.
    return {Rect{glm::vec2(0.0f), Input::ScreenSize()}, glm::mat3(1.0f)};
}

Placement Place(const GameObject& object) {
    Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas && canvas->IsRoot()) return CanvasPlacement(*canvas);
    const RectTransform* r = object.GetComponent<RectTransform>();
    Placement parent = ParentPlacement(object);
    if (!r) return parent;
    // The parent's minimum must be added because its space starts at its pivot, not at its corner;
    // a centred parent 800 wide has its left edge at -400.
    glm::vec2 anchorLow = parent.rect.min + parent.rect.size * r->anchorMin;
    glm::vec2 anchorHigh = parent.rect.min + parent.rect.size * r->anchorMax;
    // With both anchors at 0.5 the distance between them is zero and sizeDelta is the size. With
    // anchors at 0 and 1 in a parent 800 wide, a sizeDelta of -20 gives a width of 780.
    glm::vec2 size = anchorHigh - anchorLow + r->sizeDelta;
    glm::vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * r->pivot + r->anchoredPosition;
    // The rectangle is shifted so that the pivot is the origin, and the matrices apply from right
    // to left: scale, turn, move to the pivot's place, then the parent's mapping. Moving before
    // turning would swing the widget around the parent's origin.
    return {Rect{-size * r->pivot, size},
            parent.toScreen * Translate(pivotAt) * Rotate(r->rotation) * Scale(r->localScale)};
}

}  // namespace

Rect RectTransform::LocalRect() const {
    return Place(gameObject()).rect;
}

glm::mat3 RectTransform::LocalToScreen() const {
    return Place(gameObject()).toScreen;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    Placement p = Place(gameObject());
    glm::vec2 lo = p.rect.min, hi = p.rect.max();
    return {Apply(p.toScreen, lo), Apply(p.toScreen, {lo.x, hi.y}), Apply(p.toScreen, hi),
            Apply(p.toScreen, {hi.x, lo.y})};
}

// Takes the extremes over all four corners because a turn can make any of them the lowest or
// highest: a 100 by 100 square turned by 45 degrees gives about 141 by 141.
Rect RectTransform::ScreenRect() const {
    auto corners = ScreenCorners();
    glm::vec2 lo = corners[0], hi = corners[0];
    for (glm::vec2 c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect{lo, hi - lo};
}

glm::vec2 RectTransform::ScreenCenter() const {
    Placement p = Place(gameObject());
    return Apply(p.toScreen, p.rect.center());
}

// Callers must check the result with isfinite before using it, as Slider::SetFromPointer does,
// since a collapsed widget yields infinity.
glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    glm::mat3 m = LocalToScreen();
    // A zero scale leaves no area to hit; its inverse would be garbage.
    if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec2(std::numeric_limits<float>::infinity());
    return Apply(glm::inverse(m), screen);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    Placement p = Place(gameObject());
    if (std::abs(glm::determinant(p.toScreen)) < 1e-12f) return false;
    // Taking the point into the widget's space makes a plain box test work for turned widgets.
    // Points on the edges count as inside.
    glm::vec2 local = Apply(glm::inverse(p.toScreen), screen);
    // Negative sizes (anchors closer than the size delta shrinks) leave an empty rectangle.
    return p.rect.size.x > 0 && p.rect.size.y > 0 && p.rect.Contains(local);
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* root = nullptr;
    // Does not stop at the first canvas: each one found higher up replaces the last, so a nested
    // canvas is passed over for the topmost.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

float RectTransform::CanvasScale() const {
    Canvas* c = RootCanvas();
    // The fallback of 1 matches the identity matrix used when no canvas is found.
    return c ? c->ScaleFactor() : 1.0f;
}

void RectTransform::Register(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("localScale", &RectTransform::localScale);
    t.Field("rotation", &RectTransform::rotation);
}

}  // namespace engine::ui
