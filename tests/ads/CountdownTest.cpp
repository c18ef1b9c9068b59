// Only a rewarded video promises a reward in its countdown: the skippable video of the pause, the success and
// the failure says when it ends and nothing more. A build without adverts shows none.
#if LONGSHOT_ADS
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "tests/ads/AdsFixture.h"

namespace adstest {
namespace {

TEST_F(AdsTest, OnlyARewardedVideoShowsARewardCountdown) {
    struct Case {
        const char* name;
        Fill fill;
        void (*ask)(game::AdsManager&);
        const char* label;
        bool rewarded;
    };
    const Case cases[] = {
        {"pause: Pelmar's skippable video", {.pelmar = true}, [](game::AdsManager& a) { a.OnGamePause(); },
         "Pelmar video", false},
        {"failure: Pelmar's skippable video", {.pelmar = true}, [](game::AdsManager& a) { a.OnGameFail(); },
         "Pelmar video", false},
        {"Pelmar rewarded", {.pelmar = true},
         [](game::AdsManager& a) { a.ShowPelmarAdsRewardedVedio(game::RewardType::Energy, 1); }, "Pelmar rewardedVideo", true},
        {"Norvik rewarded", {.norvik = true},
         [](game::AdsManager& a) { a.ShowNorvikRewardedVedioAd(game::RewardType::Cash, 100); }, "Norvik rewarded video", true},
        {"Quenda rewarded", {.quenda = true},
         [](game::AdsManager& a) { a.ShowRewardedVedioAd_Quenda(game::RewardType::Energy, 1); }, "Quenda rewarded video", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.fill);
        Run("frames 2");
        // Closes each splash shown so far, as a player would, before the advert under test is asked for.
        for (std::size_t splashes = Shown().size(); splashes > 0; --splashes) Run("tap HouseInterstitial/Panel/CloseButton\nframes 1");
        c.ask(*ads);
        Run("frames 3");
        game::ads::HouseAdView* view = View(c.label);
        ASSERT_NE(view, nullptr) << "shown: " << (Shown().empty() ? "nothing" : Shown().front());
        EXPECT_EQ(view->IsRewarded(), c.rewarded);
        ASSERT_TRUE(view->Countdown);
        const std::string caption = view->Countdown->text;
        EXPECT_EQ(caption.find("Reward") != std::string::npos, c.rewarded) << caption;
        EXPECT_EQ(caption, c.rewarded ? "Reward in 1 s" : "Ends in 1 s");
    }
}

}  // namespace
}  // namespace adstest
#endif
