// The energy popup: the 15-diamond refill, and one unit for a completed rewarded video.
#include "game/wallet/EnergyBuyPopupController.h"
#include "WalletFixture.h"

namespace game::test {
namespace {

class EnergyPopupTest : public WalletTest {
protected:
    void Open(int units, int diamondCount, bool withAds = true) {
        engine::PlayerPrefs::SetInt("UserEnergy", units);
        engine::PlayerPrefs::SetInt("UserDiamond", diamondCount);
        Launch();
        if (withAds) ads = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        popup = engine::Instantiate(*engine::Resources::LoadTemplate("Popups/EnergyBuyPopup"));
        Frame();
        controller = popup->GetComponent<EnergyBuyPopupController>();
        ASSERT_TRUE(controller);
    }
    AdsManager* ads = nullptr;
    engine::GameObject* popup = nullptr;
    EnergyBuyPopupController* controller = nullptr;
};

TEST_F(EnergyPopupTest, RefillCostsExactlyFifteenDiamonds) {
    Open(3, 16);
    controller->BuyEnergyClicked();
    EXPECT_EQ(diamonds->Diamond(), 1);
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PrevDatee", "nope"), "nope");  // no refill runs
    EXPECT_FALSE(energy->IsInvoking(&EnergyManager::AddEnergy));
    EXPECT_TRUE(popup->IsDestroying());
}

TEST_F(EnergyPopupTest, TooFewDiamondsStartsAVideoAndCloses) {
    Open(3, 14);
    controller->BuyEnergyClicked();
    EXPECT_EQ(diamonds->Diamond(), 14);
    EXPECT_EQ(energy->Energy(), 3);
    EXPECT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 1u);
    EXPECT_EQ(ads->_rewardType, RewardType::Energy);
    EXPECT_EQ(ads->_valueOfReward, 1);
    EXPECT_TRUE(popup->IsDestroying());
}

TEST_F(EnergyPopupTest, AtFullEnergyBuyingDoesNothing) {
    Open(5, 20);
    controller->BuyEnergyClicked();
    EXPECT_EQ(diamonds->Diamond(), 20);
    EXPECT_FALSE(popup->IsDestroying());
}

TEST_F(EnergyPopupTest, OnlyACompletedEnergyVideoPaysAndThenUnsubscribes) {
    Open(2, 0);
    controller->WatchVideoClicked();
    RewardVedio& channel = ads->onRewardedVedioCallBack_Quenda;
    ASSERT_EQ(channel.Count(), 1u);
    channel.Raise(RewardedVedioResult::Skipped, RewardType::Energy, 1);
    channel.Raise(RewardedVedioResult::Completed, RewardType::Cash, 100);
    EXPECT_EQ(energy->Energy(), 2);
    EXPECT_EQ(channel.Count(), 1u);

    // The reward outlives the popup.
    controller->DisposePopup();
    Frame();
    channel.Raise(RewardedVedioResult::Completed, RewardType::Energy, 1);
    EXPECT_EQ(energy->Energy(), 3);
    EXPECT_EQ(channel.Count(), 0u);
    channel.Raise(RewardedVedioResult::Completed, RewardType::Energy, 1);
    EXPECT_EQ(energy->Energy(), 3);
}

TEST_F(EnergyPopupTest, WithoutAnAdManagerTheVideoButtonIsHarmless) {
    Open(2, 0, false);
    controller->WatchVideoClicked();
    controller->BuyEnergyClicked();
    EXPECT_EQ(energy->Energy(), 2);
    EXPECT_TRUE(popup->IsDestroying());
}

TEST_F(EnergyPopupTest, ASecondAdManagerDestroysItselfAndTheFirstStays) {
    Open(2, 0);
    auto* second = engine::GameObject::Create("Ads2")->AddComponent<AdsManager>();
    Frame();
    EXPECT_EQ(AdsManager::Instance, ads);
    EXPECT_EQ(engine::GameObject::Find("Ads2"), nullptr);
    (void)second;
}

}  // namespace
}  // namespace game::test
