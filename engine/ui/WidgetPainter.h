// How a widget tells the UI pass what to draw: every drawn widget describes itself to a WidgetPainter, which
// the renderer implements. The widgets know nothing of GL, and the pass asks no widget what type it is.
#pragma once

namespace engine::ui {

class Dropdown;
class Image;
class InputField;
class Slider;
class Text;
class Toggle;

/// What the UI pass can draw, one call per part a widget shows; `alpha` is the opacity the widget is drawn at.
class WidgetPainter {
public:
    virtual ~WidgetPainter() = default;
    virtual void PaintImage(const Image& image, float alpha) = 0;
    virtual void PaintText(const Text& text, float alpha) = 0;
    virtual void PaintSlider(const Slider& slider, float alpha) = 0;
    virtual void PaintToggle(const Toggle& toggle, float alpha) = 0;
    virtual void PaintDropdownArrow(const Dropdown& dropdown, float alpha) = 0;
    /// The option list of an open dropdown, drawn over everything else once the tree is done.
    virtual void PaintOptionList(const Dropdown& dropdown, float alpha) = 0;
    /// The text that shows a focused field's words gets a caret where it is drawn.
    virtual void PaintCaret(const Text& shown) = 0;
};

/// A component the UI pass draws. The pass walks the tree and lets each enabled drawable describe itself.
class IDrawable {
public:
    virtual ~IDrawable() = default;
    virtual void Describe(WidgetPainter& painter, float alpha) const = 0;
};

}  // namespace engine::ui
