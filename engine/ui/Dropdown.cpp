// Dropdown selection, caption and the open list's geometry.
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"

namespace engine::ui {
namespace {
// One slot shared by all dropdowns, which is what limits them to a single open list. Show() fills
// it and Hide() empties it.
Ref<Dropdown>& Open() {
    static Ref<Dropdown> open;
    return open;
}
}  // namespace

// Clamps on every read because options is public and can shrink without SetOptions: a stored 4
// with three options left reads as 2.
int Dropdown::value() const {
    if (options.empty()) return 0;
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::Describe(WidgetPainter& painter, float alpha) const {
    painter.PaintDropdownArrow(*this, alpha);
    if (expanded) painter.PaintOptionList(*this, alpha);
}

void Dropdown::SetValue(int index) {
    Set(index, true);
}
void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

void Dropdown::Set(int index, bool notify) {
    // Takes the clamped value, not the raw value_, so bringing a stale index back into range does
    // not count as a change.
    int before = value();
    value_ = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    // The caption is updated before the handlers run, so they already see the new text.
    RefreshShownValue();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Dropdown::SetOptions(std::vector<std::string> newOptions) {
    options = std::move(newOptions);
    // Must follow the assignment, since value() clamps against the new list.
    value_ = value();
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    // Building a separate list lets `more` be this dropdown's own options.
    auto all = options;
    all.insert(all.end(), more.begin(), more.end());
    SetOptions(std::move(all));
}

void Dropdown::ClearOptions() {
    SetOptions({});
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.Get()) caption->text = options.empty() ? std::string() : options[value()];
}

void Dropdown::Show() {
    if (!IsInteractable() || options.empty()) return;
    // The other list closes before this one takes the slot, because its Hide() empties the slot
    // only while it still holds that dropdown.
    if (Dropdown* other = OpenList(); other && other != this) other->Hide();
    expanded = true;
    Open() = this;
}

void Dropdown::Hide() {
    expanded = false;
    // Hide() also runs on dropdowns that are disabled or destroyed while closed; the check keeps
    // them from clearing another's open list.
    if (Open() == this) Open().Reset();
}

void Dropdown::SelectOption(int index) {
    // Closes first, so a value handler finds the list shut and can open one again.
    Hide();
    SetValue(index);
}

Dropdown* Dropdown::OpenList() {
    Dropdown* d = Open().Get();
    return d && d->expanded && d->isActiveAndEnabled() ? d : nullptr;
}

Rect Dropdown::OptionScreenRect(int index) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return {};
    Rect own = rt->ScreenRect();
    // itemHeight is in canvas units and needs the canvas scale; the dropdown's own rectangle is
    // already in screen pixels.
    float row = itemHeight > 0 ? itemHeight * rt->CanvasScale() : own.size.y;
    int n = static_cast<int>(options.size());
    // Y grows upward. A dropdown spanning y 100 to 140 with four 40-pixel rows would reach -60
    // below, so the list goes above if 300 fits the screen. When neither side fits, it stays
    // below.
    bool above = own.min.y - n * row < 0 && own.max().y + n * row <= Input::ScreenSize().y;
    // Option 0 is the top row either way: in that example it starts at y 260 and option 3 at 140,
    // touching the dropdown.
    float y = above ? own.max().y + (n - 1 - index) * row : own.min.y - (index + 1) * row;
    return Rect{{own.min.x, y}, {own.size.x, row}};
}

int Dropdown::OptionAt(glm::vec2 screen) const {
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (OptionScreenRect(i).Contains(screen)) return i;
    return -1;
}

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (expanded)
        Hide();
    else
        Show();
}

void Dropdown::Awake() {
    // The registered "value" field writes value_ directly, so the index is clamped here, without
    // notifying.
    value_ = value();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() {
    Hide();
}

void Dropdown::Register(TypeBuilder<Dropdown>& t) {
    t.Base<Selectable>();
    t.Field("options", &Dropdown::options);
    t.Field("value", &Dropdown::value_);
    t.Field("onValueChanged", &Dropdown::onValueChanged);
    t.Field("captionText", &Dropdown::captionText);
    t.Field("itemHeight", &Dropdown::itemHeight);
    t.Method("SetValue", &Dropdown::SetValue);
}

}  // namespace engine::ui
