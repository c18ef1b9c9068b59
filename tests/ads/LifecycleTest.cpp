// The manager's life and its mended faults: one instance, reloads that back off, the splash asked once per launch,
// the Quenda banner reload on rotation, the back key, and broken settings.
#if LONGSHOT_ADS
#include "AdsFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/data/MainScripts.h"
#include "game/wallet/EnergyManager.h"

namespace adstest {
namespace {

TEST_F(AdsTest, ASecondManagerDestroysOnlyItsOwnObjectAndChangesNothing) {
    Start(Fill{.norvik = true, .quenda = true});
    Run("tap HouseInterstitial/Panel/CloseButton\nframes 1");  // the launch splash
    const auto units = net->norvik->unitIdsUsed;
    const int splashes = net->quenda->splashRequests;
    // An unrelated object that must survive, which shows that the second manager removes its own
    // object and nothing else.
    engine::GameObject* keep = engine::GameObject::Create("Bystander");
    // Capturing begins after the launch, so lines logged by the first manager's start cannot fail
    // the check below.
    engine::LogCapture log;
    engine::GameObject* doomed = engine::GameObject::Create("SecondAds");
    doomed->AddComponent<game::AdsManager>();
    Run("frames 3");
    EXPECT_EQ(game::AdsManager::Instance, ads);
    EXPECT_EQ(engine::GameObject::Find("SecondAds"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Bystander"), keep);
    // None of the initialisation ran again: no banner nobody can hide, no second Pelmar start.
    EXPECT_EQ(net->norvik->unitIdsUsed, units);
    EXPECT_EQ(net->quenda->splashRequests, splashes);
    EXPECT_FALSE(log.Contains("PELMAR GAME ID::"));
    EXPECT_EQ(Shown(true), std::vector<std::string>{}) << "no banner went up";
    // The Quenda listener is still the live manager's: its subscribers are paid.
    int paid = 0;
    ads->onRewardedVedioCallBack_Quenda.Subscribe([&](game::RewardedVedioResult, game::RewardType, int) { ++paid; });
    ads->ShowRewardedVedioAd_Quenda(game::RewardType::Energy, 1);
    Run("frames 1\nwait 1.2");
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsTest, FailedNorvikInterstitialLoadsBackOffExponentiallyUpToTheCap) {
    nlohmann::json settings = Settings(Fill{.norvik = true});
    settings["Norvik"]["standIn"]["failureRate"] = 1;  // the network is down
    Start(settings);
    // A reference to the slot of the current launch; another Start would replace the networks and
    // leave it dangling.
    game::ads::StandInSlot& slot = NorvikInterstitial().Slot();
    Run("wait 0.5");  // samples half-way between the retries
    // Loads started by the end of each second: the first try, then waits of 1, 2, 4 and 4 (capped) seconds.
    std::vector<int> loads;
    std::vector<float> delays;
    for (int second = 0; second < 12; ++second) {
        loads.push_back(slot.LoadsStarted());
        delays.push_back(ads->InterstitialRetryDelay());
        Run("wait 1");
    }
    // Loads start at about 0, 1, 3, 7 and 11 seconds, and the samples fall at 0.5, 1.5, 2.5 and so
    // on: the sample at 2.5 still counts 2 loads, the one at 3.5 counts 3.
    EXPECT_EQ(loads, (std::vector<int>{1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5}));
    // Each entry is the wait running at that sample: 1 until the second load, 2 until the third,
    // then 4, where doubling stops at retryMaxDelay.
    EXPECT_EQ(delays, (std::vector<float>{1, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
    // The network comes back: the next load succeeds and the back-off starts over.
    net->settings.norvikStandIn.failureRate = 0.0f;
    // Longer than the 4 second cap, so a retry falls inside this wait wherever the current delay
    // stands.
    Run("wait 4.1");
    EXPECT_TRUE(ads->hasNorvik_Interstitial());
    EXPECT_EQ(ads->InterstitialRetryDelay(), 0.0f);
}

TEST_F(AdsTest, TheSplashIsAskedForOncePerLaunch) {
    Start(Fill{.quenda = true});
    Run("wait 2");
    EXPECT_EQ(net->quenda->splashRequests, 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Quenda splash"});
    // Closing the splash and changing scene are the moments at which a second request could slip
    // in.
    Run("tap HouseInterstitial/Panel/CloseButton\nwait-scene MainMenu 5\nwait 1");
    EXPECT_EQ(net->quenda->splashRequests, 1);
    EXPECT_EQ(net->quenda->splash.Shown(), 1);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(AdsTest, TheQuendaBannersReloadOnlyBetweenTheTwoOrientationNames) {
    Start(Fill{.quenda = true});
    Run("tap HouseInterstitial/Panel/CloseButton\nframes 1");
    ads->ShowTopBanner();
    ads->ShowBottomBanner();
    // Set before the plugin is created, because the plugin takes its first orientation name when
    // it starts. The override is static and is reset in TearDown.
    game::QuendaBannerPlugin::orientationOverride = "Landscape";
    auto* plugin = engine::GameObject::Create("Banners")->AddComponent<game::QuendaBannerPlugin>();
    Run("frames 1");
    EXPECT_EQ(plugin->currentOrientation, "Landscape");
    // The steps build on one another: each starts from the name kept by the step before. Only the
    // exact names Landscape and Portrait count, and a real change reloads both banners, hence 2.
    const struct {
        const char* now;
        const char* kept;
        int reloads;  ///< banners removed and added again
    } steps[] = {{"LandscapeRight", "Landscape", 0}, {"FaceUp", "Landscape", 0},   {"Portrait", "Portrait", 2},
                 {"Portrait", "Portrait", 0},        {"PortraitUpsideDown", "Portrait", 0}, {"Landscape", "Landscape", 2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.now);
        const int added = net->quenda->bannersAdded, removed = net->quenda->bannersRemoved;
        game::QuendaBannerPlugin::orientationOverride = step.now;
        Run("frames 2");
        EXPECT_EQ(plugin->currentOrientation, step.kept);
        EXPECT_EQ(net->quenda->bannersAdded - added, step.reloads);
        EXPECT_EQ(net->quenda->bannersRemoved - removed, step.reloads);
        EXPECT_TRUE(net->quenda->BannerExists(game::ads::AdPosition::Top));
        EXPECT_TRUE(net->quenda->BannerExists(game::ads::AdPosition::Bottom));
    }
    // An unknown start orientation leaves the plugin without a name; nothing turns it.
    game::QuendaBannerPlugin::orientationOverride = "FaceDown";
    auto* lost = engine::GameObject::Create("Banners2")->AddComponent<game::QuendaBannerPlugin>();
    Run("frames 1");
    EXPECT_EQ(lost->currentOrientation, "");
}

TEST_F(AdsTest, TheBackPluginLetsQuendaCloseItsAdvertOrQuitsAndStaysOutOfScenesWithTheirOwnBackKey) {
    Start(Fill{.quenda = true});
    // The quit request is static and outlives a game, so one left by an earlier test would spoil
    // the checks below.
    engine::Application::ResetQuit();
    auto* back = engine::GameObject::Create("Back")->AddComponent<game::QuendaBackPlugin>();
    Run("frames 1");
    ASSERT_FALSE(back->Idle());
    ASSERT_EQ(Shown(), std::vector<std::string>{"Quenda splash"});
    Run("key down Escape\nframes 1\nkey up Escape\nframes 2");
    EXPECT_TRUE(Shown().empty()) << "the network took the press and closed its advert";
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_EQ(net->quenda->backPressesFrom, std::vector<std::string>{"Back"});
    // With no advert left to close, the same key now asks the application to quit.
    Run("key down Escape\nframes 1\nkey up Escape\nframes 1");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    engine::Application::ResetQuit();

    // The main menu answers the back key itself (its exit panel): a plugin there stays idle.
    Start(Fill{});
    engine::PlayerPrefs::SetInt("PrivacyPolicy", 1);
    // The plugin is added only once the menu is loaded, since the scene it starts in is what this
    // half tests.
    Run("wait-scene MainMenu 5");
    back = engine::GameObject::Create("Back")->AddComponent<game::QuendaBackPlugin>();
    Run("frames 1");
    EXPECT_TRUE(back->Idle());
    Run("key down Escape\nframes 1\nkey up Escape\nframes 1");
    EXPECT_TRUE(net->quenda->backPressesFrom.empty());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_TRUE(engine::GameObject::FindPath("Canvas/ExitPanel")->activeInHierarchy()) << "the menu's own answer";
}

TEST_F(AdsTest, TheStandAloneQuendaManagerShowsABannerAndItsVideosPayNobody) {
    Start(Fill{.quenda = true});
    Run("tap HouseInterstitial/Panel/CloseButton\nframes 1");
    // Counts payments to the live manager's subscribers, which a video shown by the stand-alone
    // manager must not reach.
    int paid = 0;
    ads->onRewardedVedioCallBack_Quenda.Subscribe([&](game::RewardedVedioResult, game::RewardType, int) { ++paid; });
    auto* alone = engine::GameObject::Create("QuendaOnly")->AddComponent<game::QuendaAdsManager>();
    Run("frames 2");
    EXPECT_TRUE(net->quenda->BannerExists(game::ads::AdPosition::Bottom));
    alone->ShowRewardedVedioAd_Quenda();
    Run("frames 1\nwait 1.2");
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(game::AdsManager::Instance, ads);
}

// A rewarded video from the main menu, through the real buttons: one energy unit when watched, none when skipped.
TEST_F(AdsTest, TheMainMenuVideoGrantsOneEnergyWhenWatchedAndNoneWhenSkipped) {
    Start(Fill{.norvik = true});
    engine::PlayerPrefs::SetInt("PrivacyPolicy", 1);
    Run("wait-scene MainMenu 5");
    auto* energy = game::MainScripts()->GetComponent<game::EnergyManager>();
    // A known starting balance: skipping must leave 2, and watching must make it 3.
    energy->SetEnergy(2);
    const char* press = "tap Canvas/BottomBar/VideoButton\nwait 0.5\ntap Canvas/WatchVideoPanel/Window/WatchButton\nframes 1";
    Run(press);
    ASSERT_EQ(Shown(), std::vector<std::string>{"Norvik rewarded video"});
    Run("tap HouseVideo/Panel/SkipButton\nframes 2");
    EXPECT_EQ(energy->Energy(), 2);
    Run("frames 2");  // the next video loads after the close
    // The panel is still open after the skipped video, so only its watch button is pressed this
    // time.
    Run("tap Canvas/WatchVideoPanel/Window/WatchButton\nframes 1");
    ASSERT_EQ(Shown(), std::vector<std::string>{"Norvik rewarded video"});
    Run("wait 1.2");
    EXPECT_EQ(energy->Energy(), 3);
}

TEST(AdsSettingsTest, StrayValuesAreLoggedAndKeptAtTheirDefaults) {
    // The capture must exist before the settings are parsed, or the warnings checked below would
    // be missed.
    engine::LogCapture log;
    auto s = game::ads::AdsSettings::FromJson(
        {{"testMode", "yes"},
         {"seed", -3},
         {"Pelmar", {{"gameId", 12}, {"standIn", {{"fillRate", 2}, {"loadDelay", -1}, {"videoSeconds", 4}}}}},
         {"Norvik", {{"retryFirstDelay", 0}, {"retryMaxDelay", 10}}},
         {"headless", {{"fillRate", 0}}}},
        false);
    const game::ads::StandInSettings defaults;
    EXPECT_FALSE(s.testMode);
    EXPECT_EQ(s.seed, 1u);
    EXPECT_EQ(s.pelmarGameId, "");
    EXPECT_EQ(s.pelmar.fillRate, defaults.fillRate);
    EXPECT_EQ(s.pelmar.loadDelay, defaults.loadDelay);
    // A stray value spoils only its own field: the valid 4 beside the refused fillRate and
    // loadDelay is kept.
    EXPECT_EQ(s.pelmar.videoSeconds, 4.0f);
    EXPECT_EQ(s.retryFirstDelay, 1.0f);
    EXPECT_EQ(s.retryMaxDelay, 10.0f);
    EXPECT_EQ(s.quenda.fillRate, defaults.fillRate) << "the headless block applies to headless runs only";
    for (const char* field : {"testMode", "seed", "Pelmar.gameId", "Pelmar.standIn.fillRate", "Pelmar.standIn.loadDelay",
                              "Norvik.retryFirstDelay"})
        EXPECT_TRUE(log.Contains(field)) << field;
    EXPECT_EQ(game::ads::AdsSettings::FromJson({{"headless", {{"fillRate", 0}}}}, true).norvikStandIn.fillRate, 0.0f);
    // A root that is not an object gives the defaults as well.
    EXPECT_EQ(game::ads::AdsSettings::FromJson(nlohmann::json::array(), false).retryMaxDelay, 64.0f);
}

TEST(AdsSettingsTest, TextIsReadByTheBoundedReader) {
    engine::LogCapture log;
    EXPECT_EQ(game::ads::AdsSettings::FromText(R"({"seed": 9})", false).seed, 9u);
    // Nesting deeper than any loader accepts is refused before it is parsed, as everywhere else.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    EXPECT_EQ(game::ads::AdsSettings::FromText(deep, false).seed, 1u);
    // An array root would leave the seed at 1 too, so this line is what shows that the text was
    // refused.
    EXPECT_TRUE(log.Contains("not valid JSON")) << "the refusal is logged";
    // Text cut off in the middle also falls back to the default seed.
    EXPECT_EQ(game::ads::AdsSettings::FromText("{\"seed\": ", false).seed, 1u);
}

}  // namespace
}  // namespace adstest
#endif
