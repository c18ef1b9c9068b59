// Pictures of every screen the player trips over in issue order, in English and Russian at a 16:9 and a 19.5:9
// phone size: the one settings dialog (main menu and weapon screen), the store short of diamonds and of coins,
// the rifle statistics with their unit words, the energy popup with its refill price (short of diamonds, and at
// full energy with the video disabled), a skippable and a rewarded house video, the briefing whose goal holds
// "№", the failure panel after two failures, and the controls help's touch page over the paused mission.
// Saved as build/screenshots/touched/SCREEN-LANG-WxH.png; each checks the words it is about. The house videos
// make it a test of a build with adverts.
#if LONGSHOT_ADS
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdsManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/MainScripts.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "tests/ads/AdsFixture.h"
#include "tests/render/RenderedGame.h"

namespace {

using render_testing::Picture;
using render_testing::ScreenRectOf;

std::string Word(const char* id) { return game::LanguageManager::Instance->GetWord(id); }

std::string TextAt(const std::string& path) {
    engine::GameObject* o = engine::GameObject::FindPath(path);
    auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    EXPECT_NE(text, nullptr) << path;
    return text ? text->text : "";
}

/// Pixels of the rectangle brighter than `level`: a drawn caption shows as some.
int Bright(const Picture& p, const std::string& path, int level = 150) {
    engine::ui::Rect r = ScreenRectOf(path);
    return p.CountBright(int(r.min.x), int(r.min.y), int(r.max().x), int(r.max().y), level);
}

class TouchedScreens : public ::testing::TestWithParam<std::tuple<glm::ivec2, int>> {
protected:
    void TearDown() override {
        game::ads::AdsSettings::Override(std::nullopt);
        game::ads::AdNetworks::Reset();
    }
};

TEST_P(TouchedScreens, EachScreenShowsItsWords) {
    auto [requested, language] = GetParam();
    const std::string lang = language == 4 ? "ru" : "en";
    // Pelmar fills at once, so the two house videos can be pictured.
    game::ads::AdNetworks::Reset();
    game::ads::AdsSettings::Override(adstest::Settings({.pelmar = true}));
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("touched-" + std::to_string(requested.x) + "-" + lang, requested.x, requested.y, false));
    run.drawsPerShot = 2;
    const std::string tag = lang + "-" + std::to_string(run.size.x) + "x" + std::to_string(run.size.y);
    std::filesystem::create_directories(render_testing::ScreenshotFolder() / "touched");
    auto shoot = [&](const std::string& name) { return run.Shoot("touched/" + name + "-" + tag + ".png"); };
    engine::PlayerPrefs::SetInt("PrivacyPolicy", 1);  // accepted at an earlier launch
    run.Run("wait-scene MainMenu 5\ndropdown Canvas/Language " + std::to_string(language) + "\nframes 2");
    engine::GameObject* main = game::MainScripts();
    ASSERT_NE(main, nullptr);
    auto* coins = main->GetComponent<game::CoinManager>();
    auto* diamonds = main->GetComponent<game::DiamondManager>();

    // The one settings dialog, over the menu (once the advert its opening brings is skipped).
    run.Run("tap Canvas/BottomBar/SettingsButton\nframes 3\ntap HouseVideo/Panel/SkipButton\nwait 0.6");
    Picture settings = shoot("settings");
    EXPECT_GT(Bright(settings, "Canvas/SettingPanel/Window/Rows/MusicRow/OnButton/Selected/Label"), 20);
    EXPECT_EQ(TextAt("Canvas/SettingPanel/Window/Rows/Help/InvertLookHelpOff"), Word("InvertLookHelpOff"));
    run.Run("tap Canvas/SettingPanel/Window/CloseButton\nwait 0.6");

    // The weapon screen: the same dialog, the store that says what is short, the statistics' unit words.
    run.Run("load WeaponScreen\nwait 1\ntap Canvas/BottomMenu/SettingsButton\nframes 2");
    shoot("weapon-settings");
    run.Run("tap Canvas/Overlay/SettingsPopup/Panel/CloseButton\nframes 2");
    coins->SetCoin(100);
    diamonds->SetDiamond(5);
    const std::string list = "Canvas/WeaponListPanel";
    run.Run("tap Canvas/BottomMenu/WeaponsButton\nframes 40\ntap " + list + "/Entry5\nframes 2\ntap " + list + "/BuyButton\nframes 30");
    shoot("store-short-diamonds");
    EXPECT_EQ(TextAt("Canvas/Overlay/StorePopup/Panel/ShortNote"), Word("NotEnoughDiamonds"));
    run.Run("tap Canvas/Overlay/StorePopup/Panel/CloseButton\nframes 2\ntap " + list + "/Entry1\nframes 2\ntap " + list + "/BuyButton\nframes 30");
    shoot("store-short-coins");
    EXPECT_EQ(TextAt("Canvas/Overlay/StorePopup/Panel/ShortNote"), Word("NotEnoughCoins"));
    run.Run("tap Canvas/Overlay/StorePopup/Panel/CloseButton\nframes 2\ncall Canvas WeaponsScreenController.BackClicked\nframes 40\n"
            "tap Canvas/BottomMenu/UpgradeButton\nframes 40\ntap Canvas/UpgradePanel/MuzzleButton\nframes 2");
    shoot("weapon-upgrade");
    const std::string range = TextAt("Canvas/StatPanel/RangeRow/Value");
    EXPECT_EQ(range.substr(range.size() - Word("UnitFeet").size()), Word("UnitFeet")) << range;

    // The energy popup: the refill's price on its button; short of diamonds; at full energy no video.
    run.Run("load MissionScreen\nwait 1\ncall MainScripts EnergyManager.PlayGame\nwait 0.5\ntap Canvas/TopBar/Energy\nwait 0.6");
    shoot("energy-short-diamonds");
    EXPECT_EQ(TextAt("Canvas/EnergyBuyPopup/Panel/ShortNote"), Word("NotEnoughDiamonds"));
    EXPECT_EQ(TextAt("Canvas/EnergyBuyPopup/Panel/BuyButton/Price"), "15");
    diamonds->SetDiamond(20);
    run.Run("call MainScripts EnergyManager.AddEnergy\nframes 2");
    shoot("energy-full");
    EXPECT_EQ(TextAt("Canvas/EnergyBuyPopup/Panel/FullNote"), Word("EnergyFull"));
    run.Run("tap Canvas/EnergyBuyPopup/Panel/CloseButton\nframes 2");

    // A skippable video (the pause's) says when it ends; a rewarded one promises its reward.
    game::AdsManager* ads = game::AdsManager::Instance;
    ASSERT_NE(ads, nullptr);
    ads->OnGamePause();
    run.Run("frames 3");
    shoot("video-skippable");
    EXPECT_EQ(TextAt("HouseVideo/Panel/Countdown").rfind(Word("AdEndsIn").substr(0, 4), 0), 0u);
    run.Run("tap HouseVideo/Panel/SkipButton\nframes 3");
    ads->ShowPelmarAdsRewardedVedio(game::RewardType::Energy, 1);
    run.Run("frames 3");
    shoot("video-rewarded");
    EXPECT_EQ(TextAt("HouseVideo/Panel/Countdown").rfind(Word("AdRewardIn").substr(0, 4), 0), 0u);
    run.Run("tap HouseVideo/Panel/SkipButton\nframes 3");

    // The second mission of the first group: its Russian goal numbers the warehouse with "№".
    run.Run("call MainScripts LevelsManager.NextMission\nload PlayScene\nframes 90");
    shoot("briefing");
    if (language == 4) { EXPECT_NE(TextAt("Canvas/InfoPanel/Panel/GoalBox/Goal").find("№"), std::string::npos); }
    // The controls help from the pause panel: the touch page first.
    run.Run("tap Canvas/InfoPanel/Panel/PlayButton\nframes 2\ntap Canvas/Hud/PlayControls/PauseButton\nframes 2");
    run.Run("frames 3\ntap HouseVideo/Panel/SkipButton\nframes 2");  // the pause's advert
    run.Run("tap Canvas/InfoPanel/Panel/ControlsButton\nframes 2");
    shoot("help-touch");
    EXPECT_TRUE(engine::GameObject::FindPath("Canvas/HelpPanel/Panel/TouchPage")->activeInHierarchy());
    run.Run("tap Canvas/HelpPanel/Panel/CloseButton\nframes 1\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 2");
    // A civilian, then an escape: one panel, with the escape's reason.
    auto* play = engine::FindObjectOfType<game::PlayScreenController>();
    ASSERT_NE(play, nullptr);
    play->FailedMission(game::Enums::GameOverType::CitizenDead);
    run.Run("wait 1");
    play->FailedMission(game::Enums::GameOverType::Escaped);
    run.Run("wait 3\ntap HouseVideo/Panel/SkipButton\nframes 2");  // the one advert of the failure
    Picture failed = shoot("failed");
    EXPECT_EQ(TextAt("Canvas/FailedPanel/Panel/ReasonBox/Reason"), Word("Escaped"));
    EXPECT_GT(Bright(failed, "Canvas/FailedPanel/Panel/ReasonBox/Reason", 200), 50);
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchedScreens,
                         ::testing::Combine(::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2340, 1080)), ::testing::Values(0, 4)),
                         [](const auto& info) {
                             const glm::ivec2 size = std::get<0>(info.param);
                             return std::to_string(size.x) + "x" + std::to_string(size.y) +
                                    (std::get<1>(info.param) == 4 ? "Russian" : "English");
                         });

}  // namespace
#endif
