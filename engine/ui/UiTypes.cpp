// Registration of the widget types and the driver's view of a widget.
#include "engine/ui/UiTypes.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine::ui {

// Selectable is not in the list: its constructor is protected, so it exists only as a base, and
// its fields come in through t.Base in types such as Button and Slider.
void RegisterUiTypes() {
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<ToggleGroup>("ToggleGroup");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<InputField>("InputField");
    TypeRegistry::Register<Dropdown>("Dropdown");
}

std::optional<glm::vec2> ScreenCenter(GameObject& widget) {
    // This is the middle of the rectangle, not its pivot, in screen pixels. A widget without a
    // rectangle gives a warning and no value, so callers must check the result.
    if (RectTransform* rt = widget.GetComponent<RectTransform>()) return rt->ScreenCenter();
    Log::Warning(widget.Path() + " has no RectTransform, so it has no place on the screen");
    return std::nullopt;
}

bool IsInteractable(GameObject& widget) {
    if (!widget.activeInHierarchy()) return false;
    // Raycasts are tested here as well, which Selectable::IsInteractable doesn't do, so a widget
    // can pass that check and still fail this one.
    if (!CanvasGroup::AllowsInteraction(widget) || !CanvasGroup::AllowsRaycasts(widget)) return false;
    // A Selectable adds its own flag and enabled state. Without one, say on a plain Image, being
    // active and allowed by the groups is enough.
    if (Selectable* s = widget.GetComponent<Selectable>()) return s->IsInteractable();
    return true;
}

}  // namespace engine::ui
