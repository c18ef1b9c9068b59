// Coins for a rewarded video on the mission screen: only a completed video of the coin kind pays, one video pays
// once however often the button was pressed, a screen that is gone is never reached, and the coins are paid
// with or without a top bar in the scene.
#include "engine/core/Log.h"
#include "MissionScreenFixture.h"

namespace missionscreen {
namespace {

using MissionVideo = MissionScreenTest;
using game::RewardedVedioResult;
using game::RewardType;

TEST_F(MissionVideo, OnlyACompletedCoinVideoPays) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    Open();
    game::AdsManager& ads = Ads();
    Run("tap Canvas/Map/WatchVideo");
    // No network is wired in yet, so the request falls through to Quenda.
    ASSERT_EQ(ads.onRewardedVedioCallBack_Quenda.Count(), 1u);
    EXPECT_EQ(ads._rewardType, RewardType::Cash);
    EXPECT_EQ(ads._valueOfReward, 100);

    const struct {
        RewardedVedioResult result;
        RewardType type;
    } nothing[] = {{RewardedVedioResult::Completed, RewardType::Energy},
                   {RewardedVedioResult::Completed, RewardType::Coins},
                   {RewardedVedioResult::Completed, RewardType::Gold},
                   {RewardedVedioResult::Skipped, RewardType::Cash},
                   {RewardedVedioResult::Failed, RewardType::Cash}};
    for (const auto& c : nothing) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.result));
        ads.onRewardedVedioCallBack_Quenda.Raise(c.result, c.type, 100);
        EXPECT_EQ(Coins().Coin(), 1000);
        EXPECT_EQ(ads.onRewardedVedioCallBack_Quenda.Count(), 1u) << "the handler waits for its own video";
    }

    engine::LogCapture log;
    ads.onVideoCompleted();
    EXPECT_EQ(Coins().Coin(), 1100);
    EXPECT_EQ(ads.onRewardedVedioCallBack_Quenda.Count(), 0u);
    EXPECT_TRUE(log.Contains("Mission Screen Reward Video Called ::"));
    EXPECT_TRUE(log.Contains("Mission Completed    ::1100"));
    EXPECT_EQ(TextAt(kBar + "Coins/Value"), "1100");
}

TEST_F(MissionVideo, PressingThreeTimesStillPaysOneVideoOnce) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    Open();
    game::AdsManager& ads = Ads();
    Run("tap Canvas/Map/WatchVideo\ntap Canvas/Map/WatchVideo\ntap Canvas/Map/WatchVideo");
    EXPECT_EQ(ads.onRewardedVedioCallBack_Quenda.Count(), 1u);
    ads.onVideoCompleted();
    EXPECT_EQ(Coins().Coin(), 1100);
    ads.onVideoCompleted();  // nobody is waiting any more
    EXPECT_EQ(Coins().Coin(), 1100);
}

TEST_F(MissionVideo, AScreenThatIsGoneIsNotPaidThrough) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    Open();
    game::AdsManager& ads = Ads();
    Run("tap Canvas/Map/WatchVideo");
    ASSERT_EQ(ads.onRewardedVedioCallBack_Quenda.Count(), 1u);
    Run("load WeaponScreen\nframes 1");
    EXPECT_EQ(ads.onRewardedVedioCallBack_Quenda.Count(), 0u);
    EXPECT_EQ(ads.onRewardedVedioCallBack.Count(), 0u);
    ads.onRewardedVedioCallBack_Quenda.Raise(RewardedVedioResult::Completed, RewardType::Cash, 100);
    EXPECT_EQ(Coins().Coin(), 1000);

    // Back on a new mission screen, a new request is paid as usual.
    Run("load MissionScreen\nframes 2\ntap Canvas/Map/WatchVideo");
    ads.onVideoCompleted();
    EXPECT_EQ(Coins().Coin(), 1100);
}

TEST_F(MissionVideo, CoinsArePaidWithoutATopBarInTheScene) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    Open();
    game::AdsManager& ads = Ads();
    engine::Object::Destroy(At("Canvas/TopBar"));
    Run("frames 1\ntap Canvas/Map/WatchVideo");
    ASSERT_EQ(At("Canvas/TopBar"), nullptr);
    ads.onVideoCompleted();
    EXPECT_EQ(Coins().Coin(), 1100);
    Run("print pref UserCoin");
    EXPECT_EQ(Printed().back()["value"], 1100);
}

}  // namespace
}  // namespace missionscreen
