// Coins for a watched video: only a completed video of the cash kind pays, one video pays once however often
// the button was pressed, the coins are paid with no top bar in the scene, and a left screen hears no more.
#include <gtest/gtest.h>

#include "tests/weaponscreen/WeaponScreenFixture.h"

namespace weaponscreen {
namespace {

using game::RewardedVedioResult;
using game::RewardType;

TEST_F(WeaponScreenTest, OnlyACompletedCashVideoPaysItsCoins) {
#if !LONGSHOT_ADS
    GTEST_SKIP() << "adverts are left out of this build";
#endif
    struct Case {
        const char* what;
        RewardedVedioResult result;
        RewardType type;
        int paid;
    };
    const Case cases[] = {
        {"completed, cash", RewardedVedioResult::Completed, RewardType::Cash, 100},
        {"completed, but energy", RewardedVedioResult::Completed, RewardType::Energy, 0},
        {"completed, but gold", RewardedVedioResult::Completed, RewardType::Gold, 0},
        {"skipped", RewardedVedioResult::Skipped, RewardType::Cash, 0},
        {"failed", RewardedVedioResult::Failed, RewardType::Cash, 0},
    };
    Open(/*ads=*/true);
    game::AdsManager* ads = game::AdsManager::Instance;
    ASSERT_NE(ads, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetWallet(500, 0);
        Run("tap Canvas/BottomMenu/VideoButton");
        // No network has a video ready here, so the request goes to Quenda.
        ASSERT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 1u);
        ads->onRewardedVedioCallBack_Quenda.Raise(c.result, c.type, 100);
        EXPECT_EQ(Coins().Coin(), 500 + c.paid);
        // A payment ends the request; anything else leaves it waiting for its video.
        EXPECT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), c.paid ? 0u : 1u);
    }
    // The Pelmar and Norvik channel's handler follows the same rule.
    SetWallet(500, 0);
    ads->onRewardedVedioCallBack.Subscribe(Screen(), &game::WeaponsScreenController::OnRewardedVedioCompletedEnergy);
    ads->onRewardedVedioCallBack.Raise(RewardedVedioResult::Completed, RewardType::Energy, 1);
    EXPECT_EQ(Coins().Coin(), 500);
    ads->onRewardedVedioCallBack.Raise(RewardedVedioResult::Completed, RewardType::Cash, 100);
    EXPECT_EQ(Coins().Coin(), 600);
    EXPECT_EQ(ads->onRewardedVedioCallBack.Count(), 0u);
}

TEST_F(WeaponScreenTest, PressingTheVideoButtonAgainDoesNotPayTwiceForOneVideo) {
#if !LONGSHOT_ADS
    GTEST_SKIP() << "adverts are left out of this build";
#endif
    Open(/*ads=*/true);
    game::AdsManager* ads = game::AdsManager::Instance;
    SetWallet(0, 0);
    Run("tap Canvas/BottomMenu/VideoButton\ntap Canvas/BottomMenu/VideoButton\ntap Canvas/BottomMenu/VideoButton");
    EXPECT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 1u);
    EXPECT_EQ(ads->_rewardType, RewardType::Cash);
    EXPECT_EQ(ads->_valueOfReward, 100);
    ads->onVideoCompleted();  // the network reports the one video it showed
    EXPECT_EQ(Coins().Coin(), 100);
    ads->onVideoCompleted();  // nobody is waiting any more
    EXPECT_EQ(Coins().Coin(), 100);
    Run("print pref UserCoin");
    EXPECT_EQ(Printed().back()["value"], 100);
}

TEST_F(WeaponScreenTest, TheVideoPaysWithoutATopBarAndTheLeftScreenUnsubscribes) {
#if !LONGSHOT_ADS
    GTEST_SKIP() << "adverts are left out of this build";
#endif
    Open(/*ads=*/true);
    game::AdsManager* ads = game::AdsManager::Instance;
    // The screen brings the shared top bar; this case takes it away, so the payment cannot lean on it.
    if (auto* bar = engine::FindObjectOfType<game::TopBarController>(true)) engine::Object::Destroy(&bar->gameObject());
    Run("frames 1");
    ASSERT_EQ(engine::FindObjectOfType<game::TopBarController>(true), nullptr) << "this case needs a scene without a top bar";
    SetWallet(10, 0);
    Run("tap Canvas/BottomMenu/VideoButton");
    ads->onVideoCompleted();
    EXPECT_EQ(Coins().Coin(), 110);

    // A request still open when the screen goes is dropped with it.
    Run("tap Canvas/BottomMenu/VideoButton");
    ASSERT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 1u);
    Run("load MainMenu\nframes 2");
    EXPECT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 0u);
    EXPECT_EQ(ads->onRewardedVedioCallBack.Count(), 0u);
    ads->onVideoCompleted();
    EXPECT_EQ(Coins().Coin(), 110);
}

TEST_F(WeaponScreenTest, WithoutAnAdManagerTheVideoButtonDoesNothing) {
    Open(/*ads=*/false);
    ASSERT_EQ(game::AdsManager::Instance, nullptr);
#if !LONGSHOT_ADS
    // Without adverts in the build the button hides itself.
    engine::GameObject* button = engine::GameObject::FindPath("Canvas/BottomMenu/VideoButton");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeInHierarchy());
    return;
#endif
    SetWallet(10, 0);
    Run("tap Canvas/BottomMenu/VideoButton\nframes 2");
    EXPECT_EQ(Coins().Coin(), 10);
}

}  // namespace
}  // namespace weaponscreen
