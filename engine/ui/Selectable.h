// Widgets the player presses: the shared interactable state, buttons, and toggles with optional groups.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/reflect/Handlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/WidgetPainter.h"

namespace engine::ui {

/// A widget that can be pressed. It takes pointers on its own rectangle even without an Image. Its state shows
/// on its graphics (those on its object and below it, up to the next widget down): darker while a finger or
/// mouse button is held on it, faded while it cannot be pressed.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    // Tints multiplied into the widget's graphics by state.
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Its own flag, enabled on an active object, and no CanvasGroup above it locking it.
    bool IsInteractable() const;
    /// A finger that went down on it is still down.
    bool IsPressed() const { return pressedBy > 0; }
    glm::vec4 CurrentTint() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnDisable() override { pressedBy = 0; }
    /// After the frame's handlers and updates, so a state set by any of them shows in the same frame.
    void LateUpdate() override;

    static void Register(TypeBuilder<Selectable>& t);

protected:
    Selectable() = default;

private:
    void TintGraphics(GameObject& object, glm::vec4 tint, bool own);
    int pressedBy = 0;
    glm::vec4 shownTint{1.0f};
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Handlers onClick;  ///< Raised with no value.
    /// Raised by every button that is pressed, just before its own onClick: one place to follow all presses
    /// (a tap sound for every button) without touching each button.
    static inline Event<Button&> Clicked;

    void OnPointerClick(PointerEventData& event) override;

    static void Register(TypeBuilder<Button>& t);
};

class Toggle;

/// At most one toggle of a group is on; with allowSwitchOff false, pressing the one that is on keeps it on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void NotifyToggleOn(Toggle& toggle);
    bool AnyTogglesOn() const;
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles; }

    static void Register(TypeBuilder<ToggleGroup>& t);

private:
    friend class Toggle;
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    std::vector<Ref<Toggle>> toggles;
};

class Toggle : public Selectable, public IPointerClickHandler, public IDrawable {
public:
    void Describe(WidgetPainter& painter, float alpha) const override { painter.PaintToggle(*this, alpha); }
    Handlers onValueChanged;  ///< Raised with the new bool when isOn changes.
    Ref<GameObject> graphic;  ///< The check mark: active exactly while the toggle is on.
    Ref<ToggleGroup> group;

    bool isOn() const { return isOn_; }
    /// Raises onValueChanged when the value changes; turns the rest of its group off.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void SetGroup(ToggleGroup* newGroup);

    void OnPointerClick(PointerEventData& event) override;
    void Awake() override { ShowGraphic(); }
    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeBuilder<Toggle>& t);

private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
};

}  // namespace engine::ui
