// What the app and the automation driver need from the widgets: registering their types by name, and where a
// widget is and whether a tap on it would do anything.
#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace engine::ui {

/// Registers Canvas, CanvasGroup, RectTransform, Image, Text, Button, Toggle, ToggleGroup, Slider, InputField
/// and Dropdown under those names. Safe to call more than once.
void RegisterUiTypes();

/// The pixel centre of the widget's rectangle; nullopt (and a logged warning) when it has no RectTransform.
std::optional<glm::vec2> ScreenCenter(GameObject& widget);
/// Active in the hierarchy, under no CanvasGroup that locks it or lets pointers through, and, when it is a
/// button, slider or other selectable, interactable itself.
bool IsInteractable(GameObject& widget);

}  // namespace engine::ui
