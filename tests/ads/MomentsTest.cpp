// The ten moments of play: which network each one shows, in its preference order, and what happens when
// nothing is ready.
#if LONGSHOT_ADS
#include "AdsFixture.h"
#include "engine/core/Log.h"

namespace adstest {
namespace {

using Moment = void (game::AdsManager::*)();

// One row of the table below; call is a pointer to member, so it is run on the live manager as
// (ads->*c.call)().
struct MomentCase {
    const char* name;
    Moment call;
    const char* first;  ///< the label shown when the first choice and Pelmar are both ready
};

// Two tests loop over this table. The name is also the start of the line expected in the log, so
// it must match that text and not just the method.
const MomentCase kMoments[] = {
    {"OnGamePause", &game::AdsManager::OnGamePause, "Pelmar video"},
    {"OnGameComplete", &game::AdsManager::OnGameComplete, "Norvik interstitial"},
    {"OnGameFail", &game::AdsManager::OnGameFail, "Norvik interstitial"},
    {"OnMoreGames", &game::AdsManager::OnMoreGames, "Chastor interstitial"},
    {"OnSettings", &game::AdsManager::OnSettings, "Chastor interstitial"},
    {"OnReplay", &game::AdsManager::OnReplay, "Chastor interstitial"},
    {"OnMainMenu", &game::AdsManager::OnMainMenu, "Chastor interstitial"},
    {"OnNextButton", &game::AdsManager::OnNextButton, "Norvik interstitial"},
    {"OnLoadingGameplay", &game::AdsManager::OnLoadingGameplay, "Norvik interstitial"},
    {"OnExit", &game::AdsManager::OnExit, "Chastor interstitial"},
};

TEST_F(AdsTest, WithNothingReadyPauseSuccessAndFailureShowNothingAndAPauseStartsANorvikLoad) {
    Start(Fill{});
    ASSERT_FALSE(ads->hasNorvik_Interstitial());
    for (Moment moment : {&game::AdsManager::OnGamePause, &game::AdsManager::OnGameComplete, &game::AdsManager::OnGameFail}) {
        // Taken again for each moment, because the slot's count keeps growing through the loop.
        const int loadsBefore = NorvikInterstitial().Slot().LoadsStarted();
        (ads->*moment)();
        Run("frames 2");
        // Banners are included here, so the screen must be free of adverts altogether.
        EXPECT_TRUE(Shown(true).empty());
        const int started = NorvikInterstitial().Slot().LoadsStarted() - loadsBefore;
        // Only the pause asks for a new interstitial when none is ready; the other two leave the
        // count alone.
        EXPECT_EQ(started, moment == &game::AdsManager::OnGamePause ? 1 : 0);
    }
}

// Every row gets a fresh Start, since the advert shown for one moment would otherwise still be up,
// and used, when the next is tried.
TEST_F(AdsTest, EachMomentShowsItsFirstChoiceAloneAndLogsAfterTheChoice) {
    for (const MomentCase& c : kMoments) {
        SCOPED_TRACE(c.name);
        Start(Fill{.pelmar = true, .norvik = true, .chastor = true});
        // With all three ready, the advert that appears is decided by preference and not by what
        // happened to load.
        ASSERT_TRUE(ads->hasPelmarSkipableVedio() && ads->hasNorvik_Interstitial() && ads->hasChastorInterstitial());
        engine::LogCapture log;
        (ads->*c.call)();
        Run("frames 1");
        // Comparing the whole list also proves that no second advert went up with the first
        // choice.
        EXPECT_EQ(Shown(), std::vector<std::string>{c.first});
        EXPECT_TRUE(log.Contains(std::string(c.name) + " called ---- Zembric"));
    }
}

// Only Pelmar fills. For OnGamePause that is the first choice anyway; the other rows have to pass
// over a network with nothing ready.
TEST_F(AdsTest, EachMomentFallsBackToAPelmarVideoWhenOnlyThatIsReady) {
    for (const MomentCase& c : kMoments) {
        SCOPED_TRACE(c.name);
        Start(Fill{.pelmar = true});
        (ads->*c.call)();
        Run("frames 1");
        EXPECT_EQ(Shown(), std::vector<std::string>{"Pelmar video"});
    }
}

TEST_F(AdsTest, AShownNorvikInterstitialLoadsTheNextWithTheStoredRequest) {
    Start(Fill{.norvik = true});
    engine::LogCapture log;
    // Counted after Start, so the load made at launch is already in the figure.
    const int loads = NorvikInterstitial().Slot().LoadsStarted();
    ads->OnGameComplete();
    Run("frames 1");
    EXPECT_TRUE(log.Contains("Norvik Interstitial  Ad called ----- Zembric"));
    EXPECT_TRUE(log.Contains("HandleAdOpened event received"));
    // Showing the advert uses it up, and nothing is ready again until the next load has answered.
    EXPECT_FALSE(ads->hasNorvik_Interstitial());
    // The next load, asked for while the advert is up, starts when it closes.
    EXPECT_EQ(NorvikInterstitial().Slot().LoadsStarted(), loads);
    Run("tap HouseInterstitial/Panel/CloseButton\nframes 2");
    EXPECT_TRUE(log.Contains("HandleAdClosed event received"));
    EXPECT_EQ(NorvikInterstitial().Slot().LoadsStarted(), loads + 1);
    EXPECT_TRUE(ads->hasNorvik_Interstitial());
}

TEST_F(AdsTest, TheBottomBannerWaitsForOnMainMenuAndHideBannerTakesItDown) {
    Start(Fill{.norvik = true});
    // Asks Shown for banners explicitly, as it otherwise drops labels containing "banner" and the
    // count would stay 0.
    auto banners = [] {
        int n = 0;
        for (const std::string& label : Shown(true)) n += label == "Norvik banner";
        return n;
    };
    EXPECT_EQ(banners(), 0) << "loaded, but kept off the menus until asked for";
    engine::LogCapture log;
    ads->OnMainMenu();
    Run("frames 1");
    EXPECT_EQ(banners(), 1);
    EXPECT_TRUE(log.Contains("Norvik banner  Ad called ------ Zembric"));
    ads->HideBanner();
    Run("frames 1");
    EXPECT_EQ(banners(), 0);
    EXPECT_TRUE(log.Contains("Hide banner  Ad called ------ Zembric"));
}

// Test mode is switched on before Start, because the ids are taken while the manager initialises.
TEST_F(AdsTest, TestModeUsesTheNetworksTestIdsFromTheSettings) {
    nlohmann::json settings = Settings(Fill{});
    settings["testMode"] = true;
    // Opened before Start, unlike in the tests above, because the lines looked for are written
    // during initialisation.
    engine::LogCapture log;
    Start(settings);
    EXPECT_EQ(net->norvik->appId, "nvk-test~0");
    // The order counts too: the banner's unit comes before the interstitial's. The rewarded
    // video's id is not in the list; only its log line is checked. Pelmar logs the same game id as
    // in normal mode, as its settings hold just one.
    EXPECT_EQ(net->norvik->unitIdsUsed, (std::vector<std::string>{"nvk-test/banner", "nvk-test/inter"}));
    for (const char* line : {"Norvik Test---- App Id---- Done", "Norvik Test Banner Id Done", "Norvik Test Interstitial Id Done",
                             "Norvik Test RewardedVedio  Id Done", "PELMAR GAME ID with Test Ads ::pelmar-game"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST_F(AdsTest, InitialisationReadsTheIdsAndSignatureFromTheSettings) {
    engine::LogCapture log;
    Start(Fill{});
    EXPECT_EQ(net->norvik->appId, "nvk-app~1");
    // The same two units in the same order as in test mode, now with the normal ids.
    EXPECT_EQ(net->norvik->unitIdsUsed, (std::vector<std::string>{"nvk/banner", "nvk/inter"}));
    EXPECT_EQ(net->chastor->appId, "chastor-app");
    EXPECT_EQ(net->chastor->appSignature, "chastor-signature");
    EXPECT_TRUE(net->chastor->autoCache);
    // Two separate lines are meant: the text of the next one does not contain this one, so neither
    // check can pass on the other's line.
    EXPECT_TRUE(log.Contains("PELMAR GAME ID::pelmar-game"));
    EXPECT_TRUE(log.Contains("PELMAR GAME ID with Real Ads ::pelmar-game"));
    EXPECT_TRUE(net->quenda->HasListener());
}

TEST_F(AdsTest, AMissingPelmarIdDisablesThatNetworkWithAnError) {
    // Pelmar is set to fill, so a video that is not ready can only be due to the missing id.
    nlohmann::json settings = Settings(Fill{.pelmar = true});
    settings["Pelmar"].erase("gameId");
    engine::LogCapture log;
    Start(settings);
    EXPECT_TRUE(log.Contains("Pelmar Id is null or empty"));
    EXPECT_FALSE(net->pelmar->Initialized());
    EXPECT_FALSE(ads->hasPelmarSkipableVedio());
}

}  // namespace
}  // namespace adstest
#endif
