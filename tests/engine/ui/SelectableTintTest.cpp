// A pressable widget shows its state on its graphics: darker while held, faded while it cannot be pressed, back
// to the designed colours after, and a widget nested inside it keeps its own state.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine::ui::testing {
namespace {

// Checks the tint of a pressable widget by reading the colours back from its graphics after input
// or state changes. SetUp builds a blue button with a white caption as its child, then steps one
// frame so the untouched look has settled. The tests press, lock or recolour the button, step a
// frame where the helper has not done so, and compare. The expected colour is the designed one
// times the tint, channel by channel, so for the white caption it is the tint itself.
class SelectableTint : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* o = Widget("Button", {640, 360}, {200, 80});
        image = o->AddComponent<Image>();
        image->color = kBlue;
        button = o->AddComponent<Button>();
        GameObject* label = GameObject::Create("Label", o);
        label->AddComponent<RectTransform>();
        caption = label->AddComponent<Text>();
        caption->color = glm::vec4(1.0f);
        Frame();
    }
    static constexpr glm::vec4 kBlue{0.2f, 0.4f, 1.0f, 1.0f};
    Image* image = nullptr;
    Text* caption = nullptr;
    Button* button = nullptr;
};

// Compares with a tolerance because the expected colour may be a product of floats.
void ExpectColor(glm::vec4 actual, glm::vec4 expected, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " channel " << i;
}

TEST_F(SelectableTint, HoldingDarkensTheButtonAndItsCaptionUntilRelease) {
    Press({640, 360});
    ExpectColor(image->color, kBlue * button->pressedColor, "held image");
    ExpectColor(caption->color, button->pressedColor, "held caption");
    MoveTo({900, 600});
    ExpectColor(image->color, kBlue * button->pressedColor, "a finger dragged off is still down on it");
    Release({900, 600});
    ExpectColor(image->color, kBlue, "released image");
    ExpectColor(caption->color, glm::vec4(1.0f), "released caption");
}

TEST_F(SelectableTint, ANotInteractableButtonLooksDisabledAndTakesItsColoursBack) {
    // Calling `lock` with true makes the button not interactable, with false frees it again. The
    // canvas group is added on the first lock and found again on the unlock, so the canvas ends up
    // with one group.
    const struct { const char* how; std::function<void(bool)> lock; } ways[] = {
        {"its own flag", [&](bool on) { button->interactable = !on; }},
        {"a canvas group above it",
         [&](bool on) {
             auto* group = canvasObject->GetComponent<CanvasGroup>();
             if (!group) group = canvasObject->AddComponent<CanvasGroup>();
             group->interactable = !on;
         }},
    };
    for (const auto& way : ways) {
        way.lock(true);
        // The lock is a plain field write, so the colours are compared only after a frame has run.
        Frame();
        ExpectColor(image->color, kBlue * button->disabledColor, way.how);
        ExpectColor(caption->color, button->disabledColor, way.how);
        Press({640, 360});
        Release({640, 360});
        ExpectColor(image->color, kBlue * button->disabledColor, "a press on a locked button shows nothing");
        way.lock(false);
        Frame();
        ExpectColor(image->color, kBlue, way.how);
        ExpectColor(caption->color, glm::vec4(1.0f), way.how);
    }
}

TEST_F(SelectableTint, AColourSetWhileTintedIsKeptAsTheNewDesign) {
    button->interactable = false;
    Frame();
    const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
    image->color = red;  // game code recolouring the button while it is locked
    button->interactable = true;
    Frame();
    // Plain red is expected, neither red times the disabled tint nor the blue from SetUp: the
    // unlock must not bring back a colour remembered from before the write.
    ExpectColor(image->color, red, "the recolour survives the unlock");
    ExpectColor(image->DesignedColor(), red, "designed colour");
}

TEST_F(SelectableTint, AWidgetInsideAButtonKeepsItsOwnState) {
    GameObject* inner = Widget("Inner", {640, 360}, {40, 40}, &button->gameObject());
    auto* innerImage = inner->AddComponent<Image>();
    auto* innerToggle = inner->AddComponent<Toggle>();
    Frame();
    button->interactable = false;
    Frame();
    ExpectColor(innerImage->color, glm::vec4(1.0f), "the inner toggle is still interactable");
    // The outer button is still locked here. If its tint reached the inner image as well, the
    // result would be the product of both disabled colours.
    innerToggle->interactable = false;
    Frame();
    ExpectColor(innerImage->color, innerToggle->disabledColor, "its own disabled look");
}

}  // namespace
}  // namespace engine::ui::testing
