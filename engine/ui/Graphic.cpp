// Registration of the drawable widgets, their state tints and the clamping of fill amounts.
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/reflect/FieldCodec.h"

namespace engine::ui {

void Graphic::Register(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::SetStateTint(glm::vec4 tint) {
    // The design must be read before color is overwritten, because DesignedColor() compares color
    // with the last tinted result. A channel designed at 0.8 and tinted by 0.5 shows 0.4; a later
    // tint of 1 starts from 0.8 again and does not compound.
    tintBase_ = DesignedColor();
    color = tintBase_ * tint;
    tintShown_ = color;
    tinted_ = true;
}

void Image::SetFillAmount(float amount) {
    // Clamping alone would let not-a-number through, since its comparisons are all false.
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
    t.Field("clearRadius", [](Image& image, const nlohmann::json& j, LoadContext& ctx) {
        float radius = 0.0f;
        FieldCodec<float>::Read(j, radius, ctx);
        image.clearRadius = radius >= 0.0f ? std::min(radius, 1.0f) : 0.0f;  // not-a-number reads as 0 too
    });
    // Goes through the setter so that loaded amounts get the same clamping as those set by code.
    t.Field("fillAmount", [](Image& image, const nlohmann::json& j, LoadContext& ctx) {
        float amount = 1.0f;
        FieldCodec<float>::Read(j, amount, ctx);
        image.SetFillAmount(amount);
    });
    t.Method("SetFillAmount", &Image::SetFillAmount);
}

namespace {
float globalTextScale = 1.0f;
}

void Text::SetGlobalScale(float scale) {
    // Infinities also become 1 here and do not reach the clamp, which would turn them into 0.5 or
    // 2.
    if (!std::isfinite(scale)) scale = 1.0f;
    globalTextScale = std::clamp(scale, 0.5f, 2.0f);
    for (Text* text : FindObjectsOfType<Text>(true)) text->ApplyGlobalScale();
}

float Text::GlobalScale() { return globalTextScale; }

// Sizes are computed from the stored design and not from the last scaled size, so repeated changes
// do not compound: 14 becomes 21 at 1.5, then 28 at 2. A designSize_ of 0 means no design is
// stored.
void Text::ApplyGlobalScale() {
    if (designSize_ != 0 && fontSize != appliedSize_) designSize_ = 0;  // code resized it: that is the design now
    // Must come after the resize check above, which clears designSize_ and so forces a
    // recalculation even at an unchanged scale.
    if (appliedScale_ == globalTextScale && designSize_ != 0) return;
    if (designSize_ == 0) {
        // A text that has only known scale 1 keeps its fields untouched.
        if (globalTextScale == 1.0f && appliedScale_ == 1.0f) return;
        designSize_ = fontSize, designMin_ = minSize, designMax_ = maxSize, designBestFit_ = bestFit;
    }
    appliedScale_ = globalTextScale;
    // Rounds to the nearest whole size and never goes below 1.
    auto scaled = [&](int size) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * globalTextScale))); };
    fontSize = scaled(designSize_);
    if (globalTextScale > 1.0f) {
        // Grow, but fall back toward the designed size where a long word would overflow its box.
        bestFit = true;
        maxSize = designBestFit_ ? scaled(designMax_) : fontSize;
        // A fixed size of 14 at scale 1.5 gets the range 14 to 21, while a best-fit range of 10 to
        // 40 becomes 10 to 60.
        minSize = designBestFit_ ? designMin_ : designSize_;
    } else {
        bestFit = designBestFit_;
        maxSize = designBestFit_ ? scaled(designMax_) : designMax_;
        // The lower bound shrinks along with the text: at 0.5 a best-fit range of 10 to 40 becomes
        // 5 to 20.
        minSize = designBestFit_ ? std::min(scaled(designMin_), designMin_) : designMin_;
    }
    // Remembered so that the next call can tell a size written by other code from the one set
    // here.
    appliedSize_ = fontSize;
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
