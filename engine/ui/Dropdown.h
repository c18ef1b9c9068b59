// A choice from a list of texts: pressing it opens the list, pressing an option picks it and closes the list.
#pragma once
#include <string>
#include <vector>

#include "engine/reflect/Handlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

/// The open list is laid out as rows under the dropdown (above it when they would leave the screen); the
/// renderer draws them from OptionScreenRect and the event system routes presses to them. One list is open at
/// a time, and while it is, a press anywhere outside it only closes it.
class Dropdown : public Selectable, public IPointerClickHandler, public IDrawable {
public:
    /// Its arrow, and its option list while it is open.
    void Describe(WidgetPainter& painter, float alpha) const override;
    std::vector<std::string> options;
    Handlers onValueChanged;  ///< Raised with the new index when the value changes.
    Ref<Text> captionText;    ///< Shows the selected option.
    float itemHeight = 0.0f;  ///< Row height in canvas units; 0 uses the dropdown's own height.

    /// The selected index, within [0, options - 1] (0 with no options).
    int value() const;
    /// Clamps; raises onValueChanged when the value changes; updates the caption either way.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// Replaces the options; the value is clamped into the new list without notification.
    void SetOptions(std::vector<std::string> newOptions);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    void RefreshShownValue();

    bool IsExpanded() const { return expanded; }
    void Show();
    void Hide();
    /// Picks option `index` (as a press on it does) and closes the list.
    void SelectOption(int index);
    /// Screen rectangle of option row `index` of the open list.
    Rect OptionScreenRect(int index) const;
    /// The option row under a screen point, or -1.
    int OptionAt(glm::vec2 screen) const;
    /// The dropdown whose list is open, or nullptr.
    static Dropdown* OpenList();

    void OnPointerClick(PointerEventData& event) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Register(TypeBuilder<Dropdown>& t);

private:
    void Set(int index, bool notify);
    int value_ = 0;
    bool expanded = false;
};

}  // namespace engine::ui
