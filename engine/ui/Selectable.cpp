// Pressable widgets: interactable state and its tints, click handling of buttons and toggles, toggle groups.
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Runs the shared press state of widgets, along with buttons, toggles and toggle groups. Pointer
// down and up keep a count, and LateUpdate turns that count and the interactable state into a tint
// pushed onto the graphics. Clicks go to the derived widgets, which ask IsInteractable again
// before acting. A toggle switched on tells its group, which switches the others off through
// SetIsOn; those calls do not come back to the group, because only switching on notifies it.
bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

glm::vec4 Selectable::CurrentTint() const {
    // Checked first, so a widget locked while held looks disabled, not pressed.
    if (!IsInteractable()) return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

void Selectable::LateUpdate() {
    glm::vec4 tint = CurrentTint();
    // The walk over the object tree happens only in frames where the tint differs from the one
    // last pushed.
    if (tint == shownTint) return;
    shownTint = tint;
    TintGraphics(gameObject(), tint, true);
}

// `own` is true only for the starting object, whose Selectable is this one and must not stop the
// walk; the recursive calls pass false.
void Selectable::TintGraphics(GameObject& object, glm::vec4 tint, bool own) {
    if (!own && object.GetComponent<Selectable>()) return;  // a widget inside this one shows its own state
    for (const auto& c : object.components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get())) graphic->SetStateTint(tint);
    for (const auto& child : object.children()) TintGraphics(*child, tint, false);
}

void Selectable::OnPointerDown(PointerEventData&) {
    // A count and not a flag: with two fingers down, lifting one leaves 1 and the widget stays
    // pressed.
    ++pressedBy;
}
void Selectable::OnPointerUp(PointerEventData&) {
    // OnDisable resets the count, so a release may arrive afterwards. Without the floor it would
    // reach -1 and the next press would only bring it to 0, showing as not pressed.
    pressedBy = std::max(0, pressedBy - 1);
}

void Selectable::Register(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    Clicked.Raise(*this);
    onClick.Invoke();
}

void Button::Register(TypeBuilder<Button>& t) {
    t.Base<Selectable>();
    t.Field("onClick", &Button::onClick);
}

void ToggleGroup::Add(Toggle& toggle) {
    // A toggle can arrive from both SetGroup and OnEnable, so duplicates are refused.
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end()) toggles.push_back(&toggle);
}

void ToggleGroup::Remove(Toggle& toggle) {
    // Also sweeps out references that no longer lead to a toggle.
    std::erase_if(toggles, [&](const Ref<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // SetIsOn raises handlers that may enable, disable or regroup toggles and so change the list;
    // looping over a copy keeps the iterators valid.
    auto snapshot = toggles;
    for (const Ref<Toggle>& t : snapshot)
        if (t && t.Get() != &on) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles.begin(), toggles.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::Register(TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

// The state is stored and shown before anyone is told. If A is on and B is switched on, A's off
// event comes first, then B's on event. With `notify` false only this toggle's own event is held
// back; the others in the group still raise theirs.
void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    if (on && group && isActiveAndEnabled()) group->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (GameObject* g = graphic.Get(); g && g->activeSelf() != isOn_) g->SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    // Leaves the old group first. A toggle that is not active joins the new one later, in
    // OnEnable; one that joins while on switches the others off.
    if (group) group->Remove(*this);
    group = newGroup;
    if (newGroup && isActiveAndEnabled()) {
        newGroup->Add(*this);
        if (isOn_) newGroup->NotifyToggleOn(*this);
    }
}

void Toggle::OnEnable() {
    if (group) group->Add(*this);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // While disabled, the toggle is off the group's list and is not switched off by it.
    if (group) group->Remove(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // Only presses are held back here; code can still switch the last toggle off with SetIsOn.
    if (isOn_ && group && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::Register(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>();
    t.Field("isOn", [](Toggle& toggle, const nlohmann::json& j, LoadContext& ctx) {
        // Writes the field directly, so loading raises no event and leaves the group alone; Awake
        // then matches the graphic to it.
        FieldCodec<bool>::Read(j, toggle.isOn_, ctx);
    });
    t.Field("graphic", &Toggle::graphic);
    t.Field("group", &Toggle::group);
    t.Field("onValueChanged", &Toggle::onValueChanged);
    t.Method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace engine::ui
