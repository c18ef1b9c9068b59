// The main menu's energy video: only a completed Energy video pays, one unit, once per video, and a menu that
// is gone neither receives nor pays for a later video.
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "MenuFixture.h"

namespace mainmenu {
namespace {

using game::RewardedVedioResult;
using game::RewardType;

TEST_F(MenuTest, WithoutAnAdManagerTheVideoButtonDoesNothing) {
    OpenMenu();
    if (!game::AdsManager::kBuilt) {
        EXPECT_FALSE(Shown("Canvas/BottomBar/VideoButton")) << "a build without adverts hides the button";
        return;
    }
    RemoveAds();
    ASSERT_EQ(game::AdsManager::Instance, nullptr);
    energy->SetEnergy(2);
    Run("tap Canvas/BottomBar/VideoButton\nwait 0.5\ntap Canvas/WatchVideoPanel/Window/WatchButton");
    EXPECT_EQ(energy->Energy(), 2);
}

TEST_F(MenuTest, OnlyACompletedEnergyVideoPaysAndTheHandlerStaysUntilThen) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    OpenMenu();
    AddAds();
    energy->SetEnergy(2);
    Run("tap Canvas/BottomBar/VideoButton\nwait 0.5\ntap Canvas/WatchVideoPanel/Window/WatchButton");
    // No network is ready, so the request falls through to Quenda for one energy unit.
    EXPECT_EQ(ads->_rewardType, RewardType::Energy);
    EXPECT_EQ(ads->_valueOfReward, 1);
    game::RewardVedio& channel = ads->onRewardedVedioCallBack_Quenda;
    ASSERT_EQ(channel.Count(), 1u);

    struct Case {
        RewardedVedioResult result;
        RewardType type;
    };
    for (Case c : {Case{RewardedVedioResult::Completed, RewardType::Cash},
                   Case{RewardedVedioResult::Completed, RewardType::Coins},
                   Case{RewardedVedioResult::Completed, RewardType::Gold},
                   Case{RewardedVedioResult::Completed, RewardType::Grenades},
                   Case{RewardedVedioResult::Skipped, RewardType::Energy},
                   Case{RewardedVedioResult::Failed, RewardType::Energy}}) {
        channel.Raise(c.result, c.type, 1);
        EXPECT_EQ(energy->Energy(), 2) << static_cast<int>(c.result) << "/" << static_cast<int>(c.type);
        EXPECT_EQ(channel.Count(), 1u);
    }

    // One unit whatever the amount says, then the handler is gone.
    channel.Raise(RewardedVedioResult::Completed, RewardType::Energy, 7);
    EXPECT_EQ(energy->Energy(), 3);
    EXPECT_EQ(channel.Count(), 0u);
    ads->onVideoCompleted();  // nobody listens now
    EXPECT_EQ(energy->Energy(), 3);
    Run("print pref UserEnergy");
    EXPECT_EQ(Printed().back()["value"], 3);
    // Both readouts, the header's and the panel's, followed.
    for (const char* path : {"Canvas/Energy/Value", "Canvas/WatchVideoPanel/Window/Energy"})
        EXPECT_EQ(engine::GameObject::FindPath(path)->GetComponent<engine::ui::Text>()->text, "3 / 5") << path;
}

TEST_F(MenuTest, ManyPressesBeforeOneVideoPayOnce) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    OpenMenu();
    AddAds();
    energy->SetEnergy(1);
    for (int i = 0; i < 3; ++i) menu->WatchVideoClicked();
    EXPECT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 1u);
    ads->onVideoCompleted();
    EXPECT_EQ(energy->Energy(), 2);

    // The Pelmar and Norvik channel behaves the same way: subscribed once, paid once, gone.
    for (int i = 0; i < 2; ++i) {
        ads->onRewardedVedioCallBack.Unsubscribe(menu, &game::MainMenuController::OnRewardedVedioCompletedEnergy);
        ads->onRewardedVedioCallBack.Subscribe(menu, &game::MainMenuController::OnRewardedVedioCompletedEnergy);
    }
    ads->_rewardType = RewardType::Energy;
    ads->_valueOfReward = 1;
    ads->HandleShowResult(game::AdsManager::ShowResult::Skipped);
    EXPECT_EQ(energy->Energy(), 2);
    ads->HandleShowResult(game::AdsManager::ShowResult::Finished);
    EXPECT_EQ(energy->Energy(), 3);
    EXPECT_EQ(ads->onRewardedVedioCallBack.Count(), 0u);
}

TEST_F(MenuTest, EnergyVideoKeepsToTheCap) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    OpenMenu();
    AddAds();
    energy->SetEnergy(energy->MaxEnergy);
    menu->WatchVideoClicked();
    ads->onVideoCompleted();
    EXPECT_EQ(energy->Energy(), energy->MaxEnergy);
}

TEST_F(MenuTest, AMenuThatIsGoneNeitherHearsNorPaysALaterVideo) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    OpenMenu();
    AddAds();
    energy->SetEnergy(1);
    menu->WatchVideoClicked();
    ASSERT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 1u);

    // Off to the weapon screen and back: the old menu is destroyed and has taken its handler with it.
    Run("load WeaponScreen\nframes 1");
    EXPECT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 0u);
    ads->onVideoCompleted();
    EXPECT_EQ(energy->Energy(), 1);

    Run("load MainMenu\nframes 1");
    Bind();
    menu->WatchVideoClicked();
    ads->_rewardType = RewardType::Energy;
    ads->onVideoCompleted();
    EXPECT_EQ(energy->Energy(), 2);  // one unit, not one per menu that ever asked
}

}  // namespace
}  // namespace mainmenu
