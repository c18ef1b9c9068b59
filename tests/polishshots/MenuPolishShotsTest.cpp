// Pictures of what the player touches and reads around the menus, at a 16:9 and a 19.5:9 phone size: a held
// button (drawn darker, so a press shows at once), the wallet popups and the settings dialog in German, the weapon
// screen, and the play screen's ammunition row in German at the largest text size.
// Saved under build/screenshots/polish/.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LanguageManager.h"
#include "game/wallet/EnergyManager.h"
#include "game/wallet/SettingsManager.h"
#include "tests/render/RenderedGame.h"

// Mesa's driver keeps allocations that LeakSanitizer can only report from an unknown module.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using render_testing::Picture;
using render_testing::ScreenRectOf;

/// Mean brightness of the rectangle, 0..255.
double Brightness(const Picture& p, const engine::ui::Rect& r) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(p.height, int(r.max().y)); ++y)
        for (int x = std::max(0, int(r.min.x)); x < std::min(p.width, int(r.max().x)); ++x, ++n) {
            const auto* c = p.At(x, y);
            sum += (c[0] + c[1] + c[2]) / 3.0;
        }
    return n ? sum / n : 0.0;
}

class PolishShots : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        glm::ivec2 size = GetParam();
        tag = std::to_string(size.x) + "x" + std::to_string(size.y);
        ASSERT_TRUE(run.Start("polishshots-" + tag, size.x, size.y, false));
        run.drawsPerShot = 2;
        std::filesystem::create_directories(render_testing::ScreenshotFolder() / "polish");
        run.Run("wait-scene MainMenu 5\ntap Canvas/PrivacyPolicy/Window/AcceptButton\nframes 2");
    }
    void TearDown() override { game::SettingsManager::SetTextSize(100); }
    Picture Shoot(const std::string& name) { return run.Shoot("polish/" + name + "-" + tag + ".png"); }
    /// A touch in the middle of the widget, in the driver's screen pixels.
    std::string Centre(const std::string& path) {
        glm::vec2 c = ScreenRectOf(path).center();
        return std::to_string(c.x) + " " + std::to_string(c.y);
    }

    render_testing::RenderedGame run;
    std::string tag;
};

TEST_P(PolishShots, AHeldButtonIsDrawnDarkerUntilReleased) {
    const std::string play = "Canvas/Menu/PlayButton";
    Picture up = Shoot("menu-button-up");
    run.Run("touch begin 0 " + Centre(play) + "\nframes 1");
    Picture held = Shoot("menu-button-held");
    run.Run("touch end 0 " + Centre(play) + "\nframes 1");
    // Released on the button it leaves for the next screen; the picture is taken before it goes.
    Picture released = Shoot("menu-button-released");
    engine::ui::Rect r = ScreenRectOf(play);
    EXPECT_LT(Brightness(held, r), Brightness(up, r) * 0.9) << "held";
    EXPECT_NEAR(Brightness(released, r), Brightness(up, r), 1.0) << "released";
}

TEST_P(PolishShots, WalletAndOptionsPopupsInGerman) {
    run.Run("dropdown Canvas/Language 2\nframes 2");
    run.Run("tap Canvas/BottomBar/SettingsButton\nwait 0.6");
    Shoot("settings-de");
    run.Run("tap Canvas/SettingPanel/Window/CloseButton\nwait 0.6");
    run.Run("load MissionScreen\nframes 5\ncall MainScripts EnergyManager.PlayGame\nwait 1.2\ntap Canvas/TopBar/Energy\nwait 0.6");
    Shoot("energy-popup-de");
    run.Run("tap Canvas/EnergyBuyPopup/Panel/CloseButton\nwait 0.6\ntap Canvas/TopBar/Coins\nwait 0.6");
    Shoot("store-popup-de");
    run.Run("tap Canvas/StorePopup/Panel/ExchangeButton\nwait 0.6");
    Shoot("exchange-popup-de");
    run.Run("tap Canvas/ExchangePopup/Panel/CloseButton\nwait 0.6\nload WeaponScreen\nwait 1");
    Shoot("weapons-de");
}

TEST_P(PolishShots, TheAmmunitionRowInGermanAtTheLargestText) {
    run.Run("dropdown Canvas/Language 2\nframes 2");
    game::SettingsManager::SetTextSize(150);
    run.Run("load PlayScene\nframes 90\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 30");
    Shoot("play-ammo-de-150");
    ScreenRectOf("Canvas/Hud/BulletBaseContainer/Title");
}

INSTANTIATE_TEST_SUITE_P(Screens, PolishShots, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2340, 1080)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
