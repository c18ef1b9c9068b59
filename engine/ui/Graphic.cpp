// Registration of the drawable widgets and the clamping of fill amounts.
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void Graphic::Register(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Register(TypeBuilder<Image>& t) {
    t.Base<Graphic>();
    t.Field("sprite", &Image::sprite);
    t.Field("imageType", &Image::type);  // "type" names the component itself
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    t.Field("fillAmount", [](Image& image, const nlohmann::json& j, LoadContext& ctx) {
        float amount = 1.0f;
        FieldCodec<float>::Read(j, amount, ctx);
        image.SetFillAmount(amount);
    });
    t.Method("SetFillAmount", &Image::SetFillAmount);
}

void Text::Register(TypeBuilder<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("bold", &Text::bold);
    t.Field("wrap", &Text::wrap);
    t.Field("bestFit", &Text::bestFit);
    t.Field("minSize", &Text::minSize);
    t.Field("maxSize", &Text::maxSize);
    t.Field("lineSpacing", &Text::lineSpacing);
}

}  // namespace engine::ui
