// A one-line text entry: focused by a press, fed by the keyboard (or the phone's on-screen keyboard),
// optionally restricted to whole numbers.
#pragma once
#include <string>

#include "engine/reflect/Handlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFields.h"

namespace engine::ui {

enum class ContentType { Standard, IntegerNumber, DecimalNumber };

/// While focused it takes the frame's typed text, Backspace, and Return (ends editing); Escape ends editing
/// too. Typed characters that the content type rejects are dropped; text set from code is taken as it is (cut
/// to the character limit).
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IDrawable {
public:
    /// A caret in its text while it has the focus; the text draws itself.
    void Describe(WidgetPainter& painter, float alpha) const override;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;       ///< Characters (not bytes); 0 means no limit.
    Handlers onValueChanged;      ///< Raised with the new text whenever it changes.
    Handlers onEndEdit;           ///< Raised with the text when editing ends.
    Ref<Text> textComponent;      ///< Shows the text.
    Ref<GameObject> placeholder;  ///< Shown while the text is empty.

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const { return focused; }
    /// Set while focused: the platform shows the on-screen keyboard and sends text input.
    bool keyboardRequested() const { return focused; }
    void ActivateInputField();
    /// Ends editing (raises onEndEdit) if focused.
    void DeactivateInputField();

    /// Applies typed text as if it came from the keyboard, character by character through the content type.
    void Type(std::string_view utf8);
    /// Whether `c` may be typed at the end of `current` for this content type.
    bool Accepts(const std::string& current, char32_t c) const;

    void OnPointerClick(PointerEventData& event) override;
    void OnSelect() override {}
    void OnDeselect() override { DeactivateInputField(); }
    void Update() override;
    void Awake() override { Show(); }
    void OnDisable() override;

    static void Register(TypeBuilder<InputField>& t);

private:
    void Set(std::string text, bool notify);
    void Show();
    std::string text_;
    bool focused = false;
};

}  // namespace engine::ui

LONGSHOT_UI_ENUM_FIELD(engine::ui::ContentType, "Standard", "IntegerNumber", "DecimalNumber");
