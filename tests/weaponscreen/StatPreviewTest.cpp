// The stat display's preview of an upgrade step, on the screen's own sliders: the texts and the bar lengths of a
// rising stat, of a step that adds nothing, and of the falling reload time.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Culture.h"
#include "game/data/LanguageManager.h"
#include "tests/weaponscreen/WeaponScreenFixture.h"

namespace weaponscreen {
namespace {

TEST_F(WeaponScreenTest, UpgradePreviewShowsTheStepBesideTheCurrentValue) {
    Open();
    game::WeaponStatHudController* stats = Stats();
    ASSERT_NE(stats, nullptr);
    // A rifle of round numbers, shown on the real panel.
    auto rifle = std::make_shared<game::Weapon>();
    rifle->Name = "Test";
    rifle->BaseDamage = 50, rifle->BaseRange = 300, rifle->BaseStability = 40, rifle->BaseMaxZoom = 6;
    rifle->BaseClipSize = 5, rifle->BaseReloadTime = 2.5f;
    stats->ShownWeapon = rifle;

    struct Case {
        const char* what;
        game::WeaponUpgrade step;
        const char* row;
        const char* value;
        const char* preview;
        float barValue;  // the stat the preview bar reaches
        float sliderValue;
    };
    auto step = [](int damage, int range, float reload) {
        game::WeaponUpgrade u;
        u.Damage = damage, u.Range = range, u.ReloadTime = reload;
        return u;
    };
    const Case cases[] = {
        {"a range step of +50", step(0, 50, 0), "RangeRow", "300ft", "+50ft", 350, 300},
        {"a damage step of 0", step(0, 50, 0), "DamageRow", "50", "", 50, 50},
        {"a damage step of +7", step(7, 0, 0), "DamageRow", "50", "+7", 57, 50},
        {"a damage step that lowers it", step(-3, 0, 0), "DamageRow", "50", "", 47, 50},
        {"a reload step of -0.2", step(0, 0, -0.2f), "ReloadRow", "2.5s", "-0.2s", 2.5f, 2.3f},
        {"a reload step that slows it", step(0, 0, 0.3f), "ReloadRow", "2.5s", "", 2.5f, 2.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stats->ShowUpgradeInfo(c.step);
        std::string row = std::string("Canvas/StatPanel/") + c.row;
        EXPECT_EQ(TextAt(row + "/Value"), c.value);
        EXPECT_EQ(TextAt(row + "/UpgradeValue"), c.preview);
        std::string key = std::string(c.row).substr(0, std::string(c.row).size() - 3);
        auto* slider = At<engine::ui::Slider>(row + "/" + key + "Slider");
        ASSERT_NE(slider, nullptr);
        auto* bar = At<engine::ui::RectTransform>(row + "/" + key + "Slider/Fill Area/Upgrade");
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->sizeDelta.x, c.barValue / slider->maxValue * 190.0f, 1e-3f);
        EXPECT_FLOAT_EQ(bar->sizeDelta.y, 6.0f);
        EXPECT_NEAR(slider->value(), c.sliderValue, 1e-5f);
    }
    // Reset: the values stay, every preview text is empty and every bar is gone.
    stats->ResetWeaponData();
    for (const char* row : {"DamageRow", "RangeRow", "StabilityRow", "MaxZoomRow", "ClipSizeRow", "ReloadRow"}) {
        std::string key = std::string(row).substr(0, std::string(row).size() - 3);
        EXPECT_EQ(TextAt(std::string("Canvas/StatPanel/") + row + "/UpgradeValue"), "") << row;
        EXPECT_EQ(At<engine::ui::RectTransform>(std::string("Canvas/StatPanel/") + row + "/" + key + "Slider/Fill Area/Upgrade")
                      ->sizeDelta.x, 0.0f) << row;
    }
    EXPECT_NEAR(At<engine::ui::Slider>("Canvas/StatPanel/ReloadRow/ReloadSlider")->value(), 2.5f, 1e-5f);
}

TEST_F(WeaponScreenTest, ReloadTimesFollowTheDeviceCultureNumberFormat) {
    Launch("de-DE");
    Run("wait-scene MainMenu 6\nload WeaponScreen\nframes 2");
    game::WeaponStatHudController* stats = Stats();
    ASSERT_NE(stats, nullptr);
    game::WeaponUpgrade faster;
    faster.ReloadTime = -0.25f;
    stats->ShowUpgradeInfo(faster);
    EXPECT_EQ(TextAt("Canvas/StatPanel/ReloadRow/Value"), "3s");
    EXPECT_EQ(TextAt("Canvas/StatPanel/ReloadRow/UpgradeValue"), "-0,25s");
}

TEST_F(WeaponScreenTest, PickingAPartPreviewsItsNextStepAndFliesTheCameraToIt) {
    Open();
    Run("tap Canvas/BottomMenu/UpgradeButton\nframes 40");
    // The SVD's first scope step: +1 zoom for 60 coins.
    Run(std::string("tap ") + kUpgrades + "/ScopeButton\nframes 2");
    EXPECT_TRUE(Shown(std::string(kUpgrades) + "/ScopeButton/Picked"));
    EXPECT_FALSE(Shown(std::string(kUpgrades) + "/MuzzleButton/Picked"));
    const game::WeaponUpgrade& step = *Upgrades()->SelectedUpgrade;
    EXPECT_EQ(step.Type, game::Enums::Upgrade::Scope);
    EXPECT_EQ(step.Level, 1);
    EXPECT_EQ(TextAt(std::string(kUpgrades) + "/BuyButton/Text"), std::to_string(step.Price));
    EXPECT_EQ(TextAt("Canvas/StatPanel/MaxZoomRow/UpgradeValue"), "+" + std::to_string(step.MaxZoom) + "x");

    // 0.6 s later the camera looks at the scope from above and in front, tilted down.
    Run("wait 0.7");
    engine::GameObject* camera = engine::GameObject::FindPath("Main Camera");
    engine::GameObject* scope = Screen()->SelectedWeapon->FindChild("Scope");
    ASSERT_TRUE(camera && scope);
    glm::vec3 expected = scope->transform().position() + glm::vec3(-40, 110, -200);
    EXPECT_LT(glm::length(camera->transform().position() - expected), 0.5f);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 25.0f, 0.1f);

    // Picked while the rifle is still turning back to face front: the camera goes where the part comes to rest.
    Run("tap Canvas/BackButton\nwait 0.8");
    Run("touch begin 1 900 400\nframes 1\ntouch move 1 600 400\nframes 1\ntouch end 1 600 400\nframes 60");
    Run("tap Canvas/BottomMenu/UpgradeButton\nframes 40");
    Run(std::string("tap ") + kUpgrades + "/ScopeButton\nwait 3");
    EXPECT_LT(glm::length(camera->transform().position() - (scope->transform().position() + glm::vec3(-40, 110, -200))), 0.5f);

    // Back: the camera goes home, the preview goes, the state is the bottom menu's.
    Run("tap Canvas/BackButton\nwait 0.7");
    EXPECT_LT(glm::length(camera->transform().position() - glm::vec3(0, 0, -1000)), 0.5f);
    EXPECT_NEAR(std::abs(camera->transform().rotation().w), 1.0f, 1e-4f);
    EXPECT_EQ(TextAt("Canvas/StatPanel/MaxZoomRow/UpgradeValue"), "");
    EXPECT_EQ(Screens().ActiveScreen, game::Enums::Screen::Weapon);
    EXPECT_FALSE(Shown(std::string(kUpgrades) + "/BuyButton"));
}

}  // namespace
}  // namespace weaponscreen

namespace weaponscreen {
namespace {

// The unit words after the range and the reload time come from the active language, as every other word does.
TEST_F(WeaponScreenTest, StatUnitsAreWordsOfTheActiveLanguage) {
    Open();
    game::WeaponStatHudController* stats = Stats();
    ASSERT_NE(stats, nullptr);
    auto rifle = std::make_shared<game::Weapon>();
    rifle->Name = "Test";
    rifle->BaseRange = 300, rifle->BaseReloadTime = 3.0f;
    stats->ShownWeapon = rifle;
    game::WeaponUpgrade step;
    step.Range = 50;
    // Each row: a language id, then the range, its preview and the reload time as that language writes them.
    const struct {
        int language;
        const char *range, *preview, *reload;
    } cases[] = {
        {0, "300ft", "+50ft", "3s"}, {2, "300ft", "+50ft", "3s"}, {3, "300pi", "+50pi", "3s"}, {4, "300фт", "+50фт", "3с"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        game::LanguageManager::Instance->ChangeLanguage(c.language);
        stats->ShowUpgradeInfo(step);
        EXPECT_EQ(TextAt("Canvas/StatPanel/RangeRow/Value"), c.range);
        EXPECT_EQ(TextAt("Canvas/StatPanel/RangeRow/UpgradeValue"), c.preview);
        EXPECT_EQ(TextAt("Canvas/StatPanel/ReloadRow/Value"), c.reload);
    }
    game::LanguageManager::Instance->ChangeLanguage(0);
}

}  // namespace
}  // namespace weaponscreen
