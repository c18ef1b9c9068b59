// Each option is stored by the settings popup and read back after a restart; stray stored values read as
// the defaults; the text size grows every text and lets it fall back to its designed size.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"
#include "game/wallet/SettingsManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace {

using game::SettingsManager;

// Drives the settings popup with scripted taps and compares the static fields of SettingsManager,
// the stored preferences and the widgets on screen. A tap has to reach the store, and LoadOptions
// has to carry the stored value back into the fields, either at launch or when a test calls it
// directly. The fields outlive a launch within one process, so a restart proves something only
// after they have been cleared by hand. The last two tests need no running game and exercise the
// renderer check and the text scaling directly.
class OptionsStore : public scenario::ScenarioTest {
protected:
    void TearDown() override {
        // The options are process-wide; the next test starts from the defaults.
        SettingsManager::INVERT_LOOK = SettingsManager::LEFT_HANDED = SettingsManager::COLOUR_SAFE_PEOPLE = false;
        SettingsManager::LOOK_SPEED = 1.0f;
        SettingsManager::TEXT_SIZE = 100;
        // The scale is held by Text apart from TEXT_SIZE, so resetting the number alone would
        // leave later tests with enlarged texts.
        engine::ui::Text::SetGlobalScale(1.0f);
        ScenarioTest::TearDown();
    }
    // The popup is placed under the scene's Canvas, so a scene must be up first; the paths in Tap
    // and Shown rely on that place.
    void OpenPopup() { Run("spawn Popups/SettingsPopup Canvas\nframes 1"); }
    void Tap(const std::string& button) { Run("tap Canvas/SettingsPopup/Panel/Rows/" + button + "\nframes 1"); }
    // Takes the last printed record, since earlier prints may precede it. A key that was never
    // stored comes back as null.
    nlohmann::json Pref(const std::string& key) {
        Run("print pref " + key);
        return Printed().back()["value"];
    }
    // A path that finds nothing counts as not shown, so false means either hidden or absent. A
    // mark under an inactive parent is not shown either.
    bool Shown(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath("Canvas/SettingsPopup/Panel/Rows/" + path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(OptionsStore, AFreshInstallKeepsTheDesignedPlay) {
    Launch();
    Run("wait-scene MainMenu 5");
    EXPECT_FALSE(SettingsManager::INVERT_LOOK);
    EXPECT_EQ(SettingsManager::LOOK_SPEED, 1.0f);
    EXPECT_FALSE(SettingsManager::LEFT_HANDED);
    EXPECT_EQ(SettingsManager::TEXT_SIZE, 100);
    EXPECT_FALSE(SettingsManager::COLOUR_SAFE_PEOPLE);
    OpenPopup();
    EXPECT_TRUE(Shown("InvertLookRow/OffButton/Selected"));
    EXPECT_FALSE(Shown("InvertLookRow/OnButton/Selected"));
    EXPECT_EQ(engine::GameObject::FindPath("Canvas/SettingsPopup/Panel/Rows/LookSpeedRow/Value")->GetComponent<engine::ui::Text>()->text, "1x");
}

TEST_F(OptionsStore, EachOptionIsStoredAndReadBackAfterARestart) {
    Launch();
    Run("wait-scene MainMenu 5");
    OpenPopup();
    Tap("InvertLookRow/OnButton");
    // Three taps take the speed from 1.0 to 1.75, a quarter at a time.
    Tap("LookSpeedRow/UpButton");
    Tap("LookSpeedRow/UpButton");
    Tap("LookSpeedRow/UpButton");  // 1.75x
    Tap("LeftHandedRow/OnButton");
    Tap("TextSizeRow/Size150");
    Tap("ColourSafeRow/OnButton");
    // Each row: the key, what it holds now.
    const std::pair<const char*, double> stored[] = {
        {"InvertLook", 1}, {"LookSpeed", 1.75}, {"LeftHanded", 1}, {"TextSize", 150}, {"ColourSafePeople", 1}};
    // Switches are stored as numbers, so one numeric read serves every row. 1.75 is exact in
    // binary, so it survives float storage and still equals the double here.
    for (const auto& [key, value] : stored) EXPECT_DOUBLE_EQ(Pref(key).get<double>(), value) << key;
    EXPECT_TRUE(Shown("Help/ColourSafePeopleHelp")) << "the help of the option last changed";
    EXPECT_FALSE(Shown("Help/InvertLookHelp"));
    Run("quit");

    // Forget what this process holds, so only the store can bring it back.
    SettingsManager::INVERT_LOOK = SettingsManager::LEFT_HANDED = SettingsManager::COLOUR_SAFE_PEOPLE = false;
    SettingsManager::LOOK_SPEED = 1.0f;
    SettingsManager::TEXT_SIZE = 100;
    Launch();
    Run("wait-scene MainMenu 5");
    EXPECT_TRUE(SettingsManager::INVERT_LOOK);
    EXPECT_FLOAT_EQ(SettingsManager::LOOK_SPEED, 1.75f);
    EXPECT_TRUE(SettingsManager::LEFT_HANDED);
    EXPECT_EQ(SettingsManager::TEXT_SIZE, 150);
    EXPECT_TRUE(SettingsManager::COLOUR_SAFE_PEOPLE);
    // Loading must also put the size in force, not just hold it: 150 percent becomes a scale of
    // 1.5.
    EXPECT_FLOAT_EQ(engine::ui::Text::GlobalScale(), 1.5f);
    OpenPopup();
    EXPECT_TRUE(Shown("InvertLookRow/OnButton/Selected"));
    EXPECT_TRUE(Shown("LeftHandedRow/OnButton/Selected"));
    EXPECT_TRUE(Shown("TextSizeRow/Size150/Selected"));
    EXPECT_FALSE(Shown("TextSizeRow/Size100/Selected"));

    // The look speed stops at its ends; the text size comes round to 100%.
    for (int i = 0; i < 4; ++i) Tap("LookSpeedRow/UpButton");
    // The first of the four taps goes from 1.75 to 2.0; the other three must change nothing.
    EXPECT_DOUBLE_EQ(Pref("LookSpeed").get<double>(), 2.0);
    // Six steps of 0.25 lead from 2.0 down to 0.5, so the last two taps press against the lower
    // end.
    for (int i = 0; i < 8; ++i) Tap("LookSpeedRow/DownButton");
    EXPECT_DOUBLE_EQ(Pref("LookSpeed").get<double>(), 0.5);
    Tap("TextSizeRow/Size100");
    EXPECT_EQ(Pref("TextSize").get<int>(), 100);
}

TEST_F(OptionsStore, StrayStoredValuesReadAsTheDefaults) {
    Launch();
    Run("wait-scene MainMenu 5");
    // Each row: a key, a value this game never writes, and what the option reads as.
    engine::PlayerPrefs::SetInt("InvertLook", 7);
    // Far above the upper end of 2.0, and expected to read as 1.0 rather than be clamped to that
    // end.
    engine::PlayerPrefs::SetFloat("LookSpeed", 40.0f);
    // Lies between the valid sizes 100 and 150, so a plain range check would accept it; the sizes
    // are separate choices.
    engine::PlayerPrefs::SetInt("TextSize", 130);
    // Not zero, yet not the stored form of "on" either; only a 1 may switch the option on.
    engine::PlayerPrefs::SetInt("LeftHanded", -1);
    SettingsManager::LoadOptions();
    EXPECT_FALSE(SettingsManager::INVERT_LOOK);
    EXPECT_EQ(SettingsManager::LOOK_SPEED, 1.0f);
    EXPECT_EQ(SettingsManager::TEXT_SIZE, 100);
    EXPECT_FALSE(SettingsManager::LEFT_HANDED);
    // NaN makes every ordered comparison false, so a test for "below the minimum or above the
    // maximum" would let it through. It therefore gets a load of its own.
    engine::PlayerPrefs::SetFloat("LookSpeed", std::numeric_limits<float>::quiet_NaN());
    SettingsManager::LoadOptions();
    EXPECT_EQ(SettingsManager::LOOK_SPEED, 1.0f);
}

// "Graphics": the device's default until the player picks; the pick is stored and put in force; a stray stored
// value is logged and the default used. A headless run knows no GL, so its default is Low.
TEST_F(OptionsStore, TheGraphicsQualityIsTheDevicesUntilPickedAndThenStored) {
    using engine::render::Graphics;
    using engine::render::GraphicsQuality;
    Launch();
    Run("wait-scene MainMenu 5");
    // Null shows that the default is used without being written to the store.
    EXPECT_TRUE(Pref("Graphics").is_null());
    EXPECT_EQ(Graphics::Quality(), Graphics::DeviceDefault());
    OpenPopup();
    EXPECT_TRUE(engine::GameObject::FindPath("Canvas/SettingsPopup/Panel/Rows/GraphicsRow/LowButton/Selected")->activeSelf())
        << "the dialog shows the default in force";
    Tap("GraphicsRow/HighButton");
    EXPECT_EQ(Pref("Graphics"), 1);
    EXPECT_EQ(Graphics::Quality(), GraphicsQuality::High);
    EXPECT_TRUE(engine::GameObject::FindPath("Canvas/SettingsPopup/Panel/Rows/GraphicsRow/HighButton/Selected")->activeSelf());
    EXPECT_TRUE(engine::GameObject::FindPath("Canvas/SettingsPopup/Panel/Rows/Help/GraphicsHelpHigh")->activeSelf())
        << "the help line says what High does";
    SettingsManager::LoadOptions();
    EXPECT_EQ(Graphics::Quality(), GraphicsQuality::High) << "read back as stored";
    // Must exist before the load, or the message about the stray value would not be captured.
    engine::LogCapture log;
    engine::PlayerPrefs::SetInt("Graphics", 7);
    SettingsManager::LoadOptions();
    // High was in force until this load, so the stray value has to replace it and not merely be
    // ignored.
    EXPECT_EQ(Graphics::Quality(), Graphics::DeviceDefault());
    EXPECT_TRUE(log.Contains("\"Graphics\" holds 7"));
    SettingsManager::SetHighGraphics(false);
    EXPECT_EQ(Graphics::Quality(), GraphicsQuality::Low);
    // TearDown does not touch the graphics quality, so the test gives it back itself.
    Graphics::UseDeviceDefault();
}

TEST(GraphicsDefault, LowOnASoftwareRendererHighOnAGraphicsCard) {
    using engine::render::Graphics;
    using engine::render::GraphicsQuality;
    // The first and last rows both contain "LLVM" but expect different answers, so that word alone
    // cannot mark a software renderer.
    const struct { const char* renderer; GraphicsQuality quality; } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", GraphicsQuality::Low},
        {"softpipe", GraphicsQuality::Low},
        {"Google SwiftShader", GraphicsQuality::Low},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", GraphicsQuality::High},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", GraphicsQuality::High},
    };
    for (const auto& c : cases) {
        Graphics::NoteRenderer(c.renderer);
        EXPECT_EQ(Graphics::DeviceDefault(), c.quality) << c.renderer;
    }
    // The last row left High as the default, so Low afterwards shows that the renderer was
    // forgotten.
    Graphics::Reset();
    EXPECT_EQ(Graphics::DeviceDefault(), GraphicsQuality::Low) << "no GL known yet";
}

TEST(TextSize, EveryTextGrowsAndMayFallBackToItsDesignedSizeButNoSmaller) {
    engine::World world;
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<engine::ui::Text>();
    plain->fontSize = 20;
    auto* fitted = engine::GameObject::Create("Fitted")->AddComponent<engine::ui::Text>();
    fitted->bestFit = true, fitted->minSize = 12, fitted->maxSize = 40;

    engine::ui::Text::SetGlobalScale(1.5f);
    EXPECT_EQ(plain->fontSize, 30);
    // A text of fixed size is switched to best fit, with a range from its designed 20 to the
    // scaled 30.
    EXPECT_TRUE(plain->bestFit);
    EXPECT_EQ(plain->maxSize, 30);
    EXPECT_EQ(plain->minSize, 20) << "a long word may shrink back to the designed size, not below it";
    EXPECT_EQ(fitted->maxSize, 60);
    // A text that already had best fit keeps its own minimum; only the maximum grows, from 40 to
    // 60.
    EXPECT_EQ(fitted->minSize, 12);

    // A text made later (a popup) takes the scale when it wakes.
    auto* later = engine::GameObject::Create("Later")->AddComponent<engine::ui::Text>();
    EXPECT_EQ(later->fontSize, 21);  // 14 * 1.5 rounded

    engine::ui::Text::SetGlobalScale(1.25f);
    // 20 * 1.25 gives 25; scaling the current 30 again would give 37.5.
    EXPECT_EQ(plain->fontSize, 25) << "scales from the design, not from the last scale";
    engine::ui::Text::SetGlobalScale(1.0f);
    EXPECT_EQ(plain->fontSize, 20);
    // The best fit lent to this text is taken back at scale 1, while the other text keeps the one
    // it was designed with.
    EXPECT_FALSE(plain->bestFit);
    EXPECT_EQ(fitted->maxSize, 40);
    EXPECT_EQ(fitted->minSize, 12);
    EXPECT_TRUE(fitted->bestFit);
}

}  // namespace
