// Walking the widgets with a gamepad's d-pad: focus moves to the nearest pressable widget in the pushed
// direction, the South button (A) presses it, and the renderer rings the focused one.
#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

class Selectable;

class FocusNavigation {
public:
    /// Called by EventSystem::Process each frame: a d-pad press moves the focus (the first press only shows
    /// it), South presses the focused widget, and a finger on the screen hides the ring again.
    static void Process();
    /// Moves the focus one step; `direction` is a screen direction (+Y up). Returns the newly focused
    /// widget's object, or nullptr when there is nothing to walk to.
    static GameObject* Move(glm::vec2 direction);
    /// Presses the focused widget as a tap would (a button's click, a toggle's flip).
    static void Submit();
    /// The widgets the focus can reach: active and interactable, and each the top-most widget at its own
    /// centre, so the ones under an open popup are out of reach.
    static std::vector<Selectable*> Reachable();
    /// True for the object that holds the focus while the player walks with the d-pad.
    static bool ShowsFocus(const GameObject& object);
    static bool Navigating();
    static void Reset();
};

}  // namespace engine::ui
