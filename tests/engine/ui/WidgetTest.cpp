// Tests of the widgets' own logic: slider values and drags, number-only input fields, dropdowns, toggles, and
// handlers bound by name in a scene-format tree.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine::ui::testing {
namespace {

// Drives widgets both through their setters and through simulated touches and keys, then checks
// their values and the events they send. The touch helpers step the world once per phase, so a
// result can be read right after the call. Listeners append to local vectors, and comparing a
// whole vector checks the number of notifications as well as their values: an extra or a missing
// call fails the test. The last test builds its widgets from JSON instead and lets them call a
// registered component by name.
class WidgetTest : public UiFixture {
protected:
    /// A big button under everything else, to see what presses leak through.
    void MakeBehind() {
        GameObject* o = Widget("Behind", {640, 360}, {1280, 720});
        o->AddComponent<Image>();
        o->AddComponent<Button>()->onClick.AddListener([this](const Value&) { ++behindClicks; });
    }
    // Stays 0 as long as no press gets through to the button that fills the screen.
    int behindClicks = 0;
};

TEST_F(WidgetTest, SliderClampsRoundsAndNotifiesOnChange) {
    auto* slider = Widget("Zoom", {640, 360}, {200, 20})->AddComponent<Slider>();
    slider->minValue = 0.05f;
    slider->maxValue = 1.0f;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](const Value& v) { seen.push_back(std::get<float>(v)); });

    // 2.0 is clamped to 1.0 and -3.0 to 0.05, and the listener gets the clamped values. The 0.5
    // set without notifying must not show up in `seen`.
    slider->SetValue(2.0f);
    slider->SetValue(1.0f);  // unchanged: no second call
    slider->SetValue(-3.0f);
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.05f}));
    EXPECT_EQ(slider->value(), 0.5f);

    // Only the limit is written here, with no new SetValue: the 0.5 set before now reads as 0.3.
    slider->maxValue = 0.3f;
    EXPECT_EQ(slider->value(), 0.3f) << "reads within the range as it is now";
    slider->wholeNumbers = true;
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->SetValue(3.6f);
    EXPECT_EQ(slider->value(), 4.0f);
    // NaN compares false with everything, so an ordinary clamp would let it through. It must come
    // out as a usable number, here 0, which is also the low end of the range.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->value(), 0.0f);
}

TEST_F(WidgetTest, PressingAndDraggingASliderSetsItsValue) {
    GameObject* root = Widget("Slider", {640, 360}, {200, 20});  // spans x 540..740
    auto* slider = root->AddComponent<Slider>();
    GameObject* fillArea = Widget("Fill Area", {100, 10}, {200, 20}, root);
    auto* fill = Widget("Fill", {0, 0}, {0, 0}, fillArea)->GetComponent<RectTransform>();
    slider->fillRect = fill;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](const Value& v) { seen.push_back(std::get<float>(v)); });

    // 20 units into a bar 200 wide gives 20 / 200 = 0.1.
    Press({560, 360});
    EXPECT_NEAR(slider->value(), 0.1f, 1e-4f) << "a press jumps to the finger";
    MoveTo({600, 362});
    MoveTo({700, 380});  // off the bar vertically: only the position along it counts
    EXPECT_NEAR(slider->value(), 0.8f, 1e-4f);
    MoveTo({900, 360});
    EXPECT_EQ(slider->value(), 1.0f);
    Release({900, 360});
    // One call per changed value: 0.1, 0.3, 0.8 and 1.0. The release comes at the position of the
    // last move and adds none.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[1], 0.3f, 1e-4f);
    EXPECT_EQ(fill->anchorMax.x, 1.0f);
    EXPECT_EQ(fill->anchorMin.x, 0.0f);

    // The value now counts from the right edge: x 590 is 50 / 200 = 0.25 from the left, so the
    // value is 0.75 and the fill starts at anchor 0.25.
    slider->direction = SliderDirection::RightToLeft;
    Press({590, 360});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(fill->anchorMin.x, 0.25f, 1e-4f);
    Release({590, 360});

    // At the right edge this direction would give 0, so an unchanged 0.75 shows that the press was
    // ignored.
    slider->interactable = false;
    Press({740, 360});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
}

TEST_F(WidgetTest, IntegerInputFieldTakesOnlyDigitsAndALeadingMinus) {
    GameObject* o = Widget("Diamonds", {640, 360}, {200, 40});
    o->AddComponent<Image>();
    auto* field = o->AddComponent<InputField>();
    field->contentType = ContentType::IntegerNumber;
    auto* shown = Widget("Text", {100, 20}, {200, 40}, o)->AddComponent<Text>();
    field->textComponent = shown;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const Value& v) { changes.push_back(std::get<std::string>(v)); });
    field->onEndEdit.AddListener([&](const Value& v) { ends.push_back(std::get<std::string>(v)); });

    struct Case {
        const char* typed;
        const char* result;
    };
    // Rejected characters are dropped one by one and the rest is kept: "4.5" becomes "45", and
    // "5-" loses its minus because that is valid only in front.
    for (const Case& c : std::vector<Case>{
             {"12a3", "123"}, {"-5", "-5"}, {"5-", "5"}, {"abc", ""}, {"4.5", "45"}, {" 7 ", "7"}}) {
        field->SetTextWithoutNotify("");
        field->Type(c.typed);
        EXPECT_EQ(field->text(), c.result) << c.typed;
    }
    field->SetTextWithoutNotify("");
    field->Type("-12-");
    EXPECT_EQ(field->text(), "-12");
    // The minus counts towards the limit: "-12" already uses three of the four places, so only the
    // 3 of "3456" fits.
    field->characterLimit = 4;
    field->Type("3456");
    EXPECT_EQ(field->text(), "-123");

    // Through the keyboard: a tap focuses it and asks for the on-screen keyboard; Return ends the edit.
    field->characterLimit = 0;
    // The limit of 0 set just above does not block typing: the "42" below is still accepted.
    field->SetText("");
    // Drops what the typing and SetText above may have recorded, so that the later comparison
    // covers keyboard input only.
    changes.clear();
    EXPECT_FALSE(field->keyboardRequested());
    Tap(*o);
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(field->keyboardRequested());
    // The text arrives within one frame and gives a single change, "42", not one call per
    // character.
    Input::PushText("4x2");
    Frame();
    EXPECT_EQ(field->text(), "42");
    EXPECT_EQ(shown->text, "42");
    Input::PushKey(KeyCode::Backspace, true);
    Frame();
    EXPECT_EQ(field->text(), "4");
    Input::PushKey(KeyCode::Backspace, false);
    Input::PushKey(KeyCode::Return, true);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changes, (std::vector<std::string>{"42", "4"}));
    EXPECT_EQ(ends, std::vector<std::string>{"4"});

    // Pressing elsewhere ends the edit too.
    Tap(*o);
    ASSERT_TRUE(field->isFocused());
    Tap({50, 50});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(WidgetTest, DropdownOpensOnATapAndPicksTheTappedOption) {
    MakeBehind();
    GameObject* o = Widget("Language", {640, 500}, {200, 40});
    o->AddComponent<Image>();
    auto* dropdown = o->AddComponent<Dropdown>();
    auto* caption = Widget("Label", {100, 20}, {200, 40}, o)->AddComponent<Text>();
    dropdown->captionText = caption;
    dropdown->SetOptions({"English", "Русский", "Deutsch"});
    std::vector<int> seen;
    dropdown->onValueChanged.AddListener([&](const Value& v) { seen.push_back(std::get<int>(v)); });
    EXPECT_EQ(caption->text, "English");

    Tap(*o);
    ASSERT_TRUE(dropdown->IsExpanded());
    // The dropdown is centred at y 500 and 40 high, so its bottom edge is at 480. The third row
    // ends three row heights lower, at 360.
    Rect row = dropdown->OptionScreenRect(2);
    EXPECT_EQ(row.min, glm::vec2(540, 480 - 3 * 40)) << "rows hang below the dropdown";
    Tap(row.center());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "Deutsch");
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(behindClicks, 0) << "the open list covers what lies below it";

    // A tap outside the open list only closes it.
    Tap(*o);
    // This point lies over the button behind, yet the tap is used up by closing the list.
    Tap({100, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(behindClicks, 0);
    EXPECT_EQ(seen, std::vector<int>{2});

    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2) << "clamped; unchanged, so no call";
    // The selected index 2 no longer exists, so the value falls back to 0 and the caption follows,
    // but the listener is not called.
    dropdown->SetOptions({"English"});
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "English");
    EXPECT_EQ(seen, std::vector<int>{2});
}

TEST_F(WidgetTest, TogglesFlipAndGroupsKeepOneOn) {
    auto* group = Widget("Group", {640, 360}, {400, 100})->AddComponent<ToggleGroup>();
    auto* a = Widget("A", {100, 50}, {50, 50}, &group->gameObject())->AddComponent<Toggle>();
    auto* b = Widget("B", {300, 50}, {50, 50}, &group->gameObject())->AddComponent<Toggle>();
    GameObject* check = GameObject::Create("Check", &b->gameObject());
    b->graphic = check;
    a->SetGroup(group);
    b->SetGroup(group);
    std::vector<bool> seenB;
    b->onValueChanged.AddListener([&](const Value& v) { seenB.push_back(std::get<bool>(v)); });
    // Starting with A on makes the first tap on B show that the group switches the other toggle
    // off.
    a->SetIsOn(true);

    Tap(b->gameObject());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(check->activeSelf());
    Tap(b->gameObject());
    EXPECT_TRUE(b->isOn()) << "the group does not allow none";
    group->allowSwitchOff = true;
    Tap(b->gameObject());
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(check->activeSelf());
    // The refused second tap sends nothing; only the real changes, on and later off, are reported.
    EXPECT_EQ(seenB, (std::vector<bool>{true, false}));
}

/// A game-side component whose methods widgets call by name.
class ZoomReceiver : public Component {
public:
    std::vector<std::string> calls;
    // Keeps the first four characters, which cuts the number off instead of rounding it.
    void UpdateZoom(float v) { calls.push_back("UpdateZoom " + std::to_string(v).substr(0, 4)); }
    void ShowUpgradeInfo(int type) { calls.push_back("ShowUpgradeInfo " + std::to_string(type)); }
    // The names given here are the part after the dot in a scene's "call" entry; the part before
    // it is the name the type is registered under.
    static void Register(TypeBuilder<ZoomReceiver>& t) {
        t.Method("UpdateZoom", &ZoomReceiver::UpdateZoom);
        t.Method("ShowUpgradeInfo", &ZoomReceiver::ShowUpgradeInfo);
    }
};

TEST_F(WidgetTest, HandlersBoundByNameInASceneTreeReceiveTheirValues) {
    // Must come before Instantiate, which needs the name to create the component and to bind the
    // calls to it.
    TypeRegistry::Register<ZoomReceiver>("ZoomReceiver");
    auto doc = nlohmann::json::parse(R"({
      "name": "PlayScreen", "id": "play",
      "components": [ { "type": "Canvas", "match": 0.5 }, { "type": "ZoomReceiver" } ],
      "children": [
        { "name": "Zoom", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 360],
              "sizeDelta": [40, 400] },
            { "type": "Slider", "min": 0.05, "max": 1, "value": 3, "direction": "BottomToTop",
              "onValueChanged": [ { "target": "@play", "call": "ZoomReceiver.UpdateZoom" } ] } ] },
        { "name": "Muzzle", "components": [
            { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
              "sizeDelta": [100, 100] },
            { "type": "Image", "color": [1, 0, 0] },
            { "type": "Button", "onClick": [ { "target": "@play", "call": "ZoomReceiver.ShowUpgradeInfo", "arg": 1 } ] } ] }
      ] })");
    // Starts before the tree is built so that messages from loading it are caught.
    LogCapture log;
    GameObject* screen = Instantiate(Template("Test/PlayScreen", doc));
    ASSERT_NE(screen, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    auto* receiver = screen->GetComponent<ZoomReceiver>();
    auto* slider = screen->FindChild("Zoom")->GetComponent<Slider>();
    EXPECT_EQ(slider->value(), 1.0f) << "the stored value is clamped to the range read after it";
    EXPECT_EQ(slider->direction, SliderDirection::BottomToTop);
    EXPECT_EQ(screen->FindChild("Muzzle")->GetComponent<Image>()->color, glm::vec4(1, 0, 0, 1));

    Press({100, 200});  // the slider spans y 160..560
    Release({100, 200});
    // The button is 100 by 100 with its pivot in the top right corner of the screen, so it covers
    // x 1180..1280 and y 620..720.
    Tap({1250, 690});
    // The press is 40 / 400 = 0.1 up the slider: 0.05 + 0.1 * 0.95 = 0.145, cut to "0.14".
    // Clamping the stored value during loading made no call, or it would be listed first.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"UpdateZoom 0.14", "ShowUpgradeInfo 1"}));

    // A broken enumeration name is reported with the field, not guessed.
    doc["children"][0]["components"][1]["direction"] = "Sideways";
    // Emptied so that a match can come only from the second Instantiate.
    log.Clear();
    Instantiate(Template("Test/Broken", doc));
    EXPECT_TRUE(log.Contains("Sideways"));
}

}  // namespace
}  // namespace engine::ui::testing
