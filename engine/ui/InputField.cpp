// Text entry: focus, typing through the content type, character limits, change and end-of-edit notifications.
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"

namespace engine::ui {
namespace {

// Splits UTF-8 into code points; a broken sequence becomes U+FFFD so nothing reads past the end.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    // Each pass yields exactly one code point, so non-empty input gives a non-empty result.
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a sequence.
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        bool ok = extra >= 0 && i + extra < s.size();
        // The mask keeps the payload bits of the lead byte. For C3 A9, extra is 1 and C3 & 1F
        // gives 3; the loop then makes (3 << 6) | 29 hex, which is E9 hex, "é".
        char32_t cp = ok ? (extra == 0 ? c : c & (0x3F >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence skips only its first byte, so a good character right after it
        // survives: C3 41 gives U+FFFD and then "A".
        i += ok ? extra + 1 : 1;
    }
    return out;
}

// The inverse of Decode for one code point, using the shortest form. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void Append(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(const std::u32string& cps) {
    std::string out;
    for (char32_t cp : cps) Append(out, cp);
    return out;
}

}  // namespace

void InputField::Describe(WidgetPainter& painter, float alpha) const {
    if (!focused) return;
    if (const Text* shown = textComponent.Get()) painter.PaintCaret(*shown);
}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}
void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

// Both setters and typing end here. The limit is applied to code points, so a cut never splits a
// multi-byte character, and broken input is stored as encoded U+FFFD.
void InputField::Set(std::string text, bool notify) {
    std::u32string cps = Decode(text);
    if (characterLimit > 0 && cps.size() > static_cast<std::size_t>(characterLimit))
        cps.resize(characterLimit);
    std::string next = Encode(cps);
    // The comparison comes after the cut, so text that differs only beyond the limit counts as no
    // change and raises nothing.
    if (next == text_) return;
    text_ = std::move(next);
    Show();
    // Raised last, so a handler reading text() or the text component already finds the new text.
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = text_;
    // SetActive is called only when the state really changes, not on every edit.
    if (GameObject* p = placeholder.Get(); p && p->activeSelf() != text_.empty()) p->SetActive(text_.empty());
}

// Judges one character against the text before it, which is enough because typing only appends. A
// minus passes only as the first character, and a second decimal point is refused: "-1.5" can be
// typed, "1-" and "1.5." cannot.
bool InputField::Accepts(const std::string& current, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;  // control characters never go into the text
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return (c >= '0' && c <= '9') || (c == '-' && current.empty());
        case ContentType::DecimalNumber:
            if (c >= '0' && c <= '9') return true;
            if (c == '-') return current.empty();
            return c == '.' && current.find('.') == std::string::npos;
    }
    return false;
}

// The typed characters are gathered first and stored by one Set, so a batch raises onValueChanged
// at most once.
void InputField::Type(std::string_view utf8) {
    std::u32string cps = Decode(text_);
    std::string next = text_;
    for (char32_t c : Decode(utf8)) {
        // Rejected characters do not use up the limit. With limit 3, whole numbers and "12"
        // present, typing "a34" drops "a", adds "3" and stops at "4".
        if (characterLimit > 0 && cps.size() >= static_cast<std::size_t>(characterLimit)) break;
        if (!Accepts(next, c)) continue;
        cps.push_back(c);
        Append(next, c);
    }
    Set(std::move(next), true);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused = true;
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event, so a handler that calls this method again does not raise onEndEdit
    // twice.
    focused = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
    if (focused) EventSystem::SetSelected(&gameObject());
}

// Disabling the field in the middle of an edit still reports the end of editing.
void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused) return;
    // A field that is locked while being edited gives up its focus before it takes any more keys.
    if (!IsInteractable()) return DeactivateInputField();
    if (!Input::InputString().empty()) Type(Input::InputString());
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        // Works on code points, so Backspace removes all bytes of "é" at once. The check for empty
        // text above is needed because pop_back on an empty string is undefined.
        std::u32string cps = Decode(text_);
        cps.pop_back();
        SetText(Encode(cps));
    }
    // Tested last, so characters typed in the same frame as Return are part of the text passed to
    // onEndEdit.
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape)) DeactivateInputField();
}

void InputField::Register(TypeBuilder<InputField>& t) {
    t.Base<Selectable>();
    t.Field("contentType", &InputField::contentType);
    t.Field("characterLimit", &InputField::characterLimit);
    // Bound to the member itself, so loading does not go through Set and raises no change event;
    // Awake then shows the loaded text.
    t.Field("text", &InputField::text_);
    t.Field("onValueChanged", &InputField::onValueChanged);
    t.Field("onEndEdit", &InputField::onEndEdit);
    t.Field("textComponent", &InputField::textComponent);
    t.Field("placeholder", &InputField::placeholder);
    t.Method("SetText", &InputField::SetText);
}

}  // namespace engine::ui
