// Slider values: clamping, rounding, notification, and pointer positions turned into values.
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

// Holds a number and limits it to the range both when it is written and when it is read, so a
// range changed later still applies to value(). A pointer position becomes a fraction along the
// slide area, then a value, and then passes through Set like a value from code. Set stores it,
// moves the anchors of fill and handle, and raises the event last. Only Set and Awake move the
// anchors, so a range edited directly shows after the next Set.
float Slider::Clamped(float v) const {
    // NaN fails every comparison and would slip through the clamp.
    if (std::isnan(v)) v = minValue;
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const {
    return Clamped(value_);
}
void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    float next = Clamped(v);
    // Must run before the store, and compares with the limited old value: if 8 is stored and
    // maxValue drops to 5, SetValue(5) raises no event because value() already gave 5.
    bool changed = next != value();
    value_ = next;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero below.
    if (maxValue == minValue) return 0.0f;
    // Reversed ranges work too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Awake() {
    // Limits the loaded number once, without raising an event.
    value_ = value();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        // Reversed directions grow from the far end: at 0.25 the fill spans 0.75 to 1. Anchors on
        // the other axis are left alone.
        fill->anchorMin[axis] = reverse ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reverse ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = reverse ? 1.0f - t : t;
        // Equal anchors keep the handle's length fixed by its sizeDelta, so it slides without
        // stretching.
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    const RectTransform* area = nullptr;
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (!part) continue;
        // A part whose parent has no RectTransform leaves `area` null, and the search goes on to
        // the next part.
        if (GameObject* parent = part->gameObject().parent()) area = parent->GetComponent<RectTransform>();
        if (area) break;
    }
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Rect rect = area->LocalRect();
    glm::vec2 local = area->ScreenToLocal(screen);
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    // Rejects an area without length, which would divide by zero, and the infinity that
    // ScreenToLocal gives for a collapsed one.
    if (!(rect.size[axis] > 0) || !std::isfinite(local[axis])) return;
    // The minimum is negative for a centred pivot: in an area 200 wide, local -50 gives (-50 +
    // 100) / 200 = 0.25, or 0.75 after the right-to-left flip. Dragging past an end holds that
    // end.
    float t = std::clamp((local[axis] - rect.min[axis]) / rect.size[axis], 0.0f, 1.0f);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& event) {
    // Counts the press even when the slider is locked, so the later release has its match.
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(PointerEventData& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::Register(TypeBuilder<Slider>& t) {
    t.Base<Selectable>();
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    // A second name for the same member, as is "max" below.
    t.Field("min", &Slider::minValue);
    t.Field("max", &Slider::maxValue);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("direction", &Slider::direction);
    // Stored as read and clamped when read back, so it does not matter whether "min"/"max" come first.
    t.Field("value", &Slider::value_);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Method("SetValue", &Slider::SetValue);
}

}  // namespace engine::ui
