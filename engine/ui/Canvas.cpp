// Canvas scaling to the screen and the inherited effect of canvas groups.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"

namespace engine::ui {

// Works on base-2 logarithms of the two screen-to-reference ratios and blends them by match, so
// the result depends on ratios and not on pixel differences.
float Canvas::ScaleFactor() const {
    // A zero or negative constant becomes 1, which keeps Size() from dividing by zero.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    glm::vec2 screen = Input::ScreenSize();
    // The negated test also catches a not-a-number reference size, since any comparison with one
    // is false.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0)) return 1.0f;
    // Blending in log space makes a screen twice as wide and half as high come out at scale 1 with match 0.5.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(match, 0.0f, 1.0f);
    // With a 1280x720 reference, a 2560x720 screen has logs 1 and 0: match 0 gives scale 2, match
    // 1 gives 1 and match 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

// With match 0 the width stays at the reference and only the height varies: 1920x1200 against
// 1280x720 has scale 1.5, so 1280x800 units.
glm::vec2 Canvas::Size() const {
    return Input::ScreenSize() / ScaleFactor();
}

bool Canvas::IsRoot() const {
    // The walk starts at the parent, so the canvas does not count itself.
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Register(TypeBuilder<Canvas>& t) {
    t.Field("scaleMode", &Canvas::scaleMode);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("match", &Canvas::match);
    t.Field("scaleFactor", &Canvas::scaleFactor);
    t.Field("sortOrder", &Canvas::sortOrder);
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

void CanvasGroup::Register(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace engine::ui
