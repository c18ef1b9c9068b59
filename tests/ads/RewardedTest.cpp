// Rewarded videos on both channels: only a video watched to the end pays, with the kind and amount of the
// pending request; a skipped one leaves the handler waiting; one pending Pelmar wait per request kind.
#if LONGSHOT_ADS
#include "AdsFixture.h"
#include "engine/core/Log.h"
#include "game/ads/CallAds.h"

namespace adstest {
namespace {

using game::RewardedVedioResult;
using game::RewardType;

// Each test starts the ad manager with a chosen set of filled networks, subscribes lambdas that
// store what they hear as Heard records, and moves time and taps forward through Run scripts.
// Requests go in through ads, while net reaches the networks behind it to change their fill or
// count their loads. Shown lists the adverts on screen, so a test can check both what is visible
// and what was paid. The last two tests play no video and hand a result straight to
// HandleShowResult. The defaulted equality compares whole vectors, which covers the number and
// order of reports too.
struct Heard {
    RewardedVedioResult result;
    RewardType type;
    int value;
    bool operator==(const Heard&) const = default;
};

TEST_F(AdsTest, ASkippedPelmarVideoPaysNothingAndTheNextCompletedOneReachesEveryHandler) {
    Start(Fill{.pelmar = true});
    std::vector<Heard> first, second;
    ads->onRewardedVedioCallBack.Subscribe([&](RewardedVedioResult r, RewardType t, int v) { first.push_back({r, t, v}); });
    ads->ShowPelmarAdsRewardedVedio(RewardType::Energy, 1);
    Run("frames 1");
    ASSERT_EQ(Shown(), std::vector<std::string>{"Pelmar rewardedVideo"});
    Run("tap HouseVideo/Panel/SkipButton\nframes 2");
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(ads->onRewardedVedioCallBack.Count(), 1u) << "the handler waits for a video that is watched";

    // A handler added twice is called twice; the video plays out its second.
    auto handler = [&](RewardedVedioResult r, RewardType t, int v) { second.push_back({r, t, v}); };
    ads->onRewardedVedioCallBack.Subscribe(handler);
    ads->onRewardedVedioCallBack.Subscribe(handler);
    ads->ShowPelmarAdsRewardedVedio(RewardType::Cash, 100);
    Run("frames 1");
    ASSERT_EQ(Shown(), std::vector<std::string>{"Pelmar rewardedVideo"});
    Run("wait 1.2");
    EXPECT_TRUE(Shown().empty());
    const Heard paid{RewardedVedioResult::Completed, RewardType::Cash, 100};
    // This handler was added for the Energy request but hears Cash 100: a report carries the kind
    // and amount of the latest request, not of the one during which the handler subscribed.
    EXPECT_EQ(first, std::vector<Heard>{paid});
    // Two equal entries, one per subscription, so Subscribe does not merge duplicates.
    EXPECT_EQ(second, (std::vector<Heard>{paid, paid}));
}

TEST_F(AdsTest, ManyPelmarRequestsWhileNothingIsReadyPlayOneVideoWithTheLastReward) {
    Start(Fill{});
    // Requests 0 and 1 ask for Energy and request 2 for Cash, all with 100. Each overwrites the
    // pending reward, so Cash is what must remain at the end.
    for (int i = 0; i < 3; ++i) ads->ShowPelmarAdsRewardedVedio(i < 2 ? RewardType::Energy : RewardType::Cash, 100);
    Run("frames 5");
    EXPECT_TRUE(ads->IsWaitingForAd());
    // The network fills: one video, however often the button was pressed.
    net->settings.pelmar.fillRate = 1.0f;
    net->pelmar->Placement("rewardedVideo")->Load();
    Run("frames 3");
    EXPECT_FALSE(ads->IsWaitingForAd());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Pelmar rewardedVideo"});
    // This Shown counts how often the placement has played, unlike the fixture's list of visible
    // adverts. It would catch a second video that the list alone could miss.
    EXPECT_EQ(net->pelmar->Placement("rewardedVideo")->Shown(), 1);
    EXPECT_EQ(ads->_rewardType, RewardType::Cash);
}

TEST_F(AdsTest, APelmarWaitGivesUpAfterItsLimit) {
    nlohmann::json settings = Settings(Fill{});
    // The limit has to be in the settings before Start. With 1 second, the check at 0.5 s still
    // finds the wait, and the one at 0.5 + 0.7 = 1.2 s finds it gone.
    settings["Pelmar"]["waitLimit"] = 1;
    Start(settings);
    ads->ShowPelmarAdsRewardedVedio(RewardType::Energy, 1);
    Run("wait 0.5");
    EXPECT_TRUE(ads->IsWaitingForAd());
    Run("wait 0.7");
    EXPECT_FALSE(ads->IsWaitingForAd());
    // A later press waits afresh.
    ads->ShowPelmarAdsRewardedVedio(RewardType::Energy, 1);
    // No frame runs between the press and this check, so the wait begins inside the call itself.
    EXPECT_TRUE(ads->IsWaitingForAd());
}

TEST_F(AdsTest, ManySkippableRequestsShowOneVideo) {
    Start(Fill{});
    // The skippable video has its own waiting flag, separate from the rewarded one. Four calls
    // must share a single wait, or the placement would have played more than once below.
    for (int i = 0; i < 4; ++i) ads->ShowPelmarSkipableVedio();
    EXPECT_TRUE(ads->IsWaitingForSkippable());
    net->settings.pelmar.fillRate = 1.0f;
    net->pelmar->Placement("video")->Load();
    Run("wait 0.6");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Pelmar video"});
    EXPECT_EQ(net->pelmar->Placement("video")->Shown(), 1);
}

TEST_F(AdsTest, ANorvikRewardReachesItsChannelOnlyWhenWatchedAndTheNextVideoLoads) {
    Start(Fill{.norvik = true});
    ASSERT_TRUE(ads->hasNorvikRewardedVedioAvailable());
    // Nobody listening: the reward is not raised into an empty channel, and the next video still loads.
    const int loads = net->norvik->rewarded.Slot().LoadsStarted();
    ads->ShowNorvikRewardedVedioAd(RewardType::Energy, 1);
    Run("frames 1\nwait 1.2");
    EXPECT_EQ(net->norvik->rewarded.Slot().LoadsStarted(), loads + 1);
    EXPECT_TRUE(ads->hasNorvikRewardedVedioAvailable());

    std::vector<Heard> heard;
    ads->onRewardedVedioCallBack.Subscribe([&](RewardedVedioResult r, RewardType t, int v) { heard.push_back({r, t, v}); });
    ads->ShowNorvikRewardedVedioAd(RewardType::Energy, 1);
    // The handler stays subscribed through the skip. An empty list here means the skip reported
    // nothing, and the single Cash entry at the end can come only from the second request.
    Run("frames 1\ntap HouseVideo/Panel/SkipButton\nframes 2");
    EXPECT_TRUE(heard.empty());
    ads->ShowNorvikRewardedVedioAd(RewardType::Cash, 100);
    Run("frames 1\nwait 1.2");
    EXPECT_EQ(heard, (std::vector<Heard>{{RewardedVedioResult::Completed, RewardType::Cash, 100}}));
}

TEST_F(AdsTest, ANorvikVideoThatIsNotLoadedIsRequestedAgainAndNothingShows) {
    Start(Fill{});
    engine::LogCapture log;
    const int loads = net->norvik->rewarded.Slot().LoadsStarted();
    ads->ShowNorvikRewardedVedioAd(RewardType::Energy, 1);
    Run("frames 1");
    EXPECT_TRUE(Shown().empty());
    // The refused request itself starts exactly one new load.
    EXPECT_EQ(net->norvik->rewarded.Slot().LoadsStarted(), loads + 1);
    EXPECT_TRUE(log.Contains("ShowNorvikRewardedVedioAd is not Loaded ----- Zembric"));
}

TEST_F(AdsTest, QuendaVideosReportOnTheirOwnChannelOnly) {
    Start(Fill{.quenda = true});
    // The splash has to be closed first, because the check below expects the Quenda video to be
    // the only advert shown.
    Run("tap HouseInterstitial/Panel/CloseButton\nframes 1");  // the launch splash
    std::vector<Heard> quenda, other;
    ads->onRewardedVedioCallBack_Quenda.Subscribe([&](RewardedVedioResult r, RewardType t, int v) { quenda.push_back({r, t, v}); });
    ads->onRewardedVedioCallBack.Subscribe([&](RewardedVedioResult r, RewardType t, int v) { other.push_back({r, t, v}); });
    ads->ShowRewardedVedioAd_Quenda(RewardType::Energy, 1);
    Run("frames 1");
    ASSERT_EQ(Shown(), std::vector<std::string>{"Quenda rewarded video"});
    Run("wait 1.2");
    EXPECT_EQ(quenda, (std::vector<Heard>{{RewardedVedioResult::Completed, RewardType::Energy, 1}}));
    EXPECT_TRUE(other.empty());
}

// The kinds are kept apart by the handlers: CallAds pays for Cash only.
TEST_F(AdsTest, ACashHandlerIgnoresAnEnergyCompletionAndPaysForCash) {
    Start(Fill{});
    auto* call = engine::GameObject::Create("CallAds")->AddComponent<game::CallAds>();
    struct Case {
        RewardType reported;
        bool pays;
    };
    for (Case c : {Case{RewardType::Energy, false}, Case{RewardType::Coins, false}, Case{RewardType::Cash, true}}) {
        call->ShowPelmarRewardedVedio();
        EXPECT_EQ(ads->_rewardType, RewardType::Cash);
        EXPECT_EQ(ads->_valueOfReward, 100);
        // The call above has just set Cash and 100. Overwriting the kind makes the next completion
        // look like one that belongs to another request.
        ads->_rewardType = c.reported;
        engine::LogCapture log;
        ads->HandleShowResult(game::AdsManager::ShowResult::Finished);
        EXPECT_EQ(log.Contains("CASH RECEIVED 100 ------Zembric"), c.pays) << static_cast<int>(c.reported);
        // Paying removes the handler, while an ignored completion keeps it. The count traces 1
        // after Energy, still 1 after Coins although the request was made again, then 0 after
        // Cash, so repeated requests do not stack handlers.
        EXPECT_EQ(ads->onRewardedVedioCallBack.Count(), c.pays ? 0u : 1u);
    }
}

TEST_F(AdsTest, PelmarResultsLogAndOnlyFinishedReports) {
    Start(Fill{});
    int heard = 0;
    // The counter is not reset between cases, so the expected values 0, 0, 1 are running totals
    // and depend on Finished coming last.
    ads->onRewardedVedioCallBack.Subscribe([&](RewardedVedioResult, RewardType, int) { ++heard; });
    const struct {
        game::AdsManager::ShowResult result;
        const char* line;
        int heard;
    } cases[] = {{game::AdsManager::ShowResult::Failed, "The ad failed to be shown.", 0},
                 {game::AdsManager::ShowResult::Skipped, "The ad was skipped before reaching the end.", 0},
                 {game::AdsManager::ShowResult::Finished, "Pelmar Rewarded Video Call Back ---- In Ads Manager", 1}};
    for (const auto& c : cases) {
        // A fresh capture for each case keeps a line logged by an earlier result from satisfying
        // this one.
        engine::LogCapture log;
        ads->HandleShowResult(c.result);
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
        EXPECT_EQ(heard, c.heard);
    }
}

}  // namespace
}  // namespace adstest
#endif
