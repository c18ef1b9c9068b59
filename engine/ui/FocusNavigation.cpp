// Focus lives in the event system's selection, so a tap and the d-pad share one notion of "the chosen widget".
#include "engine/ui/FocusNavigation.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Devices.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {
namespace {

// Process reads the gamepad, Move chooses the next widget and Submit clicks it. Move writes its
// choice to EventSystem's selection and FocusedSelectable reads it back, so stepping continues
// from a widget that was tapped. This flag tells only whether the d-pad is in charge: Move sets
// it, a touch or Reset clears it, and both ShowsFocus and the South button depend on it.
bool navigating = false;

glm::vec2 Centre(const Selectable& s) {
    auto* rt = s.gameObject().GetComponent<RectTransform>();
    if (!rt) return glm::vec2(0.0f);
    Rect r = rt->ScreenRect();
    return r.min + r.size * 0.5f;
}

bool IsUnder(GameObject* hit, const GameObject& object) {
    for (GameObject* o = hit; o; o = o->parent())
        if (o == &object) return true;
    return false;
}

Selectable* FocusedSelectable() {
    GameObject* selected = EventSystem::CurrentSelected();
    if (!selected) return nullptr;
    // A selected widget that is no longer reachable, such as one now covered, counts as no focus,
    // so Move starts again from the top left.
    for (Selectable* s : FocusNavigation::Reachable())
        if (&s->gameObject() == selected) return s;
    return nullptr;
}

}  // namespace

std::vector<Selectable*> FocusNavigation::Reachable() {
    std::vector<Selectable*> out;
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        if (!s->IsInteractable()) continue;
        if (!s->gameObject().GetComponent<RectTransform>()) continue;
        // The topmost hit may be a child, such as an icon over the button's centre, so a hit
        // anywhere below the widget counts as its own.
        if (IsUnder(EventSystem::WidgetAt(Centre(*s)), s->gameObject())) out.push_back(s);
    }
    return out;
}

GameObject* FocusNavigation::Move(glm::vec2 direction) {
    navigating = true;
    const std::vector<Selectable*> all = Reachable();
    if (all.empty()) return nullptr;
    Selectable* current = FocusedSelectable();
    if (!current) {
        // The first press shows the focus on the top-left widget rather than skipping past it.
        Selectable* first = all.front();
        for (Selectable* s : all) {
            glm::vec2 c = Centre(*s), f = Centre(*first);
            // Centres within one pixel vertically count as one row, where the leftmost wins: (100,
            // 500) beats (300, 500.4).
            if (c.y > f.y + 1.0f || (std::abs(c.y - f.y) <= 1.0f && c.x < f.x)) first = s;
        }
        EventSystem::SetSelected(&first->gameObject());
        return &first->gameObject();
    }
    const glm::vec2 from = Centre(*current);
    // The direction must not be zero, since normalizing divides by its length.
    const glm::vec2 dir = glm::normalize(direction);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : all) {
        if (s == current) continue;
        const glm::vec2 d = Centre(*s) - from;
        const float along = glm::dot(d, dir);
        // Drops widgets behind the current one or level with it.
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Straight ahead beats diagonally nearer, as a player expects from a d-pad.
        const float score = along + 2.0f * across;
        if (score < bestScore) bestScore = score, best = s;
    }
    // With nothing in that direction the focus stays where it is.
    if (!best) return &current->gameObject();
    EventSystem::SetSelected(&best->gameObject());
    return &best->gameObject();
}

void FocusNavigation::Submit() {
    Selectable* s = FocusedSelectable();
    if (!s) return;
    PointerEventData event;
    event.position = Centre(*s);
    event.pressPosition = event.position;
    event.pointerPress = &s->gameObject();
    // The click is called directly, with no OnPointerDown or OnPointerUp around it.
    if (auto* button = dynamic_cast<Button*>(s)) button->OnPointerClick(event);
    else if (auto* toggle = dynamic_cast<Toggle*>(s)) toggle->OnPointerClick(event);
}

void FocusNavigation::Process() {
    if (Input::TouchCount() > 0) navigating = false;  // a finger took over
    if (!Gamepad::Connected()) return;
    const struct {
        GamepadButton button;
        glm::vec2 dir;
    } moves[] = {{GamepadButton::DPadUp, {0, 1}}, {GamepadButton::DPadDown, {0, -1}},
                 {GamepadButton::DPadLeft, {-1, 0}}, {GamepadButton::DPadRight, {1, 0}}};
    for (const auto& m : moves)
        if (Gamepad::GetButtonDown(m.button)) Move(m.dir);
    // Tested after the moves, so South does nothing following a touch until the d-pad is used
    // again.
    if (Gamepad::GetButtonDown(GamepadButton::South) && navigating) Submit();
}

bool FocusNavigation::ShowsFocus(const GameObject& object) {
    return navigating && EventSystem::CurrentSelected() == &object;
}

bool FocusNavigation::Navigating() { return navigating; }

void FocusNavigation::Reset() { navigating = false; }

}  // namespace engine::ui
