// A value between a minimum and a maximum, set from code or by pressing and dragging along the widget.
#pragma once
#include "engine/reflect/Handlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFields.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// The fill rectangle's anchors grow with the value and the handle's anchors follow it, so the renderer just
/// draws rectangles. A press or drag sets the value from where the finger is along the handle's slide area
/// (the handle's parent), else the fill's area, else the slider's own rectangle.
class Slider : public Selectable, public IDragHandler, public IBeginDragHandler, public IDrawable {
public:
    void Describe(WidgetPainter& painter, float alpha) const override { painter.PaintSlider(*this, alpha); }
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;  ///< Values are rounded to whole numbers.
    SliderDirection direction = SliderDirection::LeftToRight;
    Handlers onValueChanged;  ///< Raised with the new float value when it changes.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    /// Always within [minValue, maxValue] (the range as it is now), rounded with wholeNumbers.
    float value() const;
    /// Clamps and rounds; raises onValueChanged when the stored value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// 0 at minValue, 1 at maxValue (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override {}
    void OnDrag(PointerEventData& event) override;
    void Awake() override;

    static void Register(TypeBuilder<Slider>& t);

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screen);
    float value_ = 0.0f;
};

}  // namespace engine::ui

LONGSHOT_UI_ENUM_FIELD(engine::ui::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop",
                       "TopToBottom");
