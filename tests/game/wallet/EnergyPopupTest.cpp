// The energy popup: the 15-diamond refill, and one unit for a completed rewarded video.
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/PrivacyConsent.h"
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
        game::PrivacyConsent::Accept();  // adverts wait for it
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
    // 16 - 15 leaves 1 diamond, and the energy goes from 3 straight to the maximum of 5.
    Open(3, 16);
    controller->BuyEnergyClicked();
    EXPECT_EQ(diamonds->Diamond(), 1);
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_EQ(engine::PlayerPrefs::GetString("PrevDatee", "nope"), "nope");  // no refill runs
    EXPECT_FALSE(energy->IsInvoking(&EnergyManager::AddEnergy));
    EXPECT_TRUE(popup->IsDestroying());
}

// A refill pressed without its price buys nothing and starts no video the player did not ask for.
TEST_F(EnergyPopupTest, TooFewDiamondsBuysNothingAndSaysSo) {
    if (!AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    Open(3, 14);
    controller->BuyEnergyClicked();
    EXPECT_EQ(diamonds->Diamond(), 14);
    EXPECT_EQ(energy->Energy(), 3);
    EXPECT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 0u);
    EXPECT_EQ(ads->onRewardedVedioCallBack.Count(), 0u);
    EXPECT_FALSE(popup->IsDestroying());
    EXPECT_TRUE(popup->FindChild("Panel/ShortNote")->activeSelf());
}

// What the popup offers follows the balances while it is open: the refill needs its price and a unit to fill,
// the video a unit to fill; the refill's price is on its button.
TEST_F(EnergyPopupTest, TheRefillAndTheVideoAreOfferedOnlyWhenTheyCanBeHad) {
    struct Case {
        int energy, diamonds;
        bool refill, shortOfDiamonds, video;
    };
    const Case cases[] = {
        {3, 14, false, true, true}, {3, 15, true, false, true}, {5, 20, false, false, false}, {5, 3, false, true, false},
    };
    auto fresh = [&](int units, int gems) {  // a fresh run on a fresh store
        world.reset();
        world.emplace();
        engine::PlayerPrefs::Use(engine::PrefStore::OpenInMemory());
        Open(units, gems);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.energy) + " energy, " + std::to_string(c.diamonds) + " diamonds");
        fresh(c.energy, c.diamonds);
        auto shown = [&](const char* path) { return popup->FindChild(std::string("Panel/") + path)->activeSelf(); };
        auto interactable = [&](const char* path) {
            return popup->FindChild(std::string("Panel/") + path)->GetComponent<engine::ui::Button>()->interactable;
        };
        EXPECT_EQ(interactable("BuyButton"), c.refill);
        EXPECT_EQ(shown("ShortNote"), c.shortOfDiamonds);
        if (AdsManager::kBuilt) {  // without adverts there is no video to offer
            EXPECT_EQ(interactable("VideoButton"), c.video);
            EXPECT_EQ(shown("FullNote"), !c.video);
        }
        EXPECT_EQ(popup->FindChild("Panel/BuyButton/Price")->GetComponent<engine::ui::Text>()->text, "15");
    }
    // Spending a unit and earning diamonds while the popup is open bring both offers back.
    fresh(5, 3);
    energy->SetEnergy(4);
    diamonds->SetDiamond(15);
    EXPECT_TRUE(popup->FindChild("Panel/BuyButton")->GetComponent<engine::ui::Button>()->interactable);
    if (AdsManager::kBuilt) { EXPECT_TRUE(popup->FindChild("Panel/VideoButton")->GetComponent<engine::ui::Button>()->interactable); }
    EXPECT_FALSE(popup->FindChild("Panel/ShortNote")->activeSelf());
}

TEST_F(EnergyPopupTest, AtFullEnergyBuyingDoesNothing) {
    // 20 diamonds would cover the price, so it is the full energy that stops the purchase.
    Open(5, 20);
    controller->BuyEnergyClicked();
    EXPECT_EQ(diamonds->Diamond(), 20);
    EXPECT_FALSE(popup->IsDestroying());
}

TEST_F(EnergyPopupTest, OnlyACompletedEnergyVideoPaysAndThenUnsubscribes) {
    if (!AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    Open(2, 0);
    controller->WatchVideoClicked();
    // The channel belongs to the adverts manager, so this reference stays valid after the popup is
    // gone.
    RewardVedio& channel = ads->onRewardedVedioCallBack_Quenda;
    ASSERT_EQ(channel.Count(), 1u);
    // Each of these two results breaks one condition: the first has the right kind but was
    // skipped, the second was completed but pays cash. Neither may use up the subscription.
    channel.Raise(RewardedVedioResult::Skipped, RewardType::Energy, 1);
    channel.Raise(RewardedVedioResult::Completed, RewardType::Cash, 100);
    EXPECT_EQ(energy->Energy(), 2);
    EXPECT_EQ(channel.Count(), 1u);

    // The reward outlives the popup.
    controller->DisposePopup();
    // The popup is destroyed in this frame, so the handler that pays below must not rely on the
    // popup or its controller.
    Frame();
    channel.Raise(RewardedVedioResult::Completed, RewardType::Energy, 1);
    EXPECT_EQ(energy->Energy(), 3);
    EXPECT_EQ(channel.Count(), 0u);
    // Nobody is subscribed any more, so one watched video cannot pay twice.
    channel.Raise(RewardedVedioResult::Completed, RewardType::Energy, 1);
    EXPECT_EQ(energy->Energy(), 3);
}

// The manager reports a completion with the kind and amount of the latest request, so a request for coins
// made elsewhere in between is not paid as energy.
TEST_F(EnergyPopupTest, QuendaCompletionReportsThePendingRequest) {
    if (!AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    Open(2, 0);
    controller->WatchVideoClicked();
    ads->onVideoCompleted();
    EXPECT_EQ(energy->Energy(), 3);
    EXPECT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 0u);

    controller->WatchVideoClicked();
    // Replaces the pending energy request, so the completion arrives as Cash with 100. The energy
    // handler ignores it and stays subscribed, which is why the count below is 1.
    ads->ShowRewardedVedioAd_Quenda(RewardType::Cash, 100);
    ads->onVideoCompleted();
    EXPECT_EQ(energy->Energy(), 3);
    EXPECT_EQ(ads->onRewardedVedioCallBack_Quenda.Count(), 1u);
}

TEST_F(EnergyPopupTest, PelmarReportsOnlyAFinishedVideo) {
    if (!AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    Open(2, 0);
    std::vector<std::tuple<RewardedVedioResult, RewardType, int>> heard;
    ads->onRewardedVedioCallBack.Subscribe(
        [&](RewardedVedioResult r, RewardType t, std::int32_t v) { heard.emplace_back(r, t, v); });
    ads->ShowPelmarAdsRewardedVedio(RewardType::Energy, 1);
    engine::LogCapture log;
    int errors = 0;  // a skip and a finished video are no errors
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string&) { errors += level == engine::LogLevel::Error; });
    ads->HandleShowResult(AdsManager::ShowResult::Skipped);
    ads->HandleShowResult(AdsManager::ShowResult::Failed);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(log.Contains("The ad was skipped before reaching the end."));
    EXPECT_TRUE(log.Contains("The ad failed to be shown."));
    ads->HandleShowResult(AdsManager::ShowResult::Finished);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_tuple(RewardedVedioResult::Completed, RewardType::Energy, 1));
    EXPECT_TRUE(log.Contains("Pelmar Rewarded Video Call Back ---- In Ads Manager"));
    engine::Log::RemoveListener(listener);
    EXPECT_EQ(errors, 0);
}

TEST_F(EnergyPopupTest, WithoutAnAdManagerTheVideoButtonIsHarmless) {
    Open(2, 0, false);
    controller->WatchVideoClicked();
    controller->BuyEnergyClicked();
    EXPECT_EQ(energy->Energy(), 2);
    EXPECT_FALSE(popup->IsDestroying());
}

TEST_F(EnergyPopupTest, ASecondAdManagerDestroysItselfAndTheFirstStays) {
    if (!AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    Open(2, 0);
    // The whole Ads2 object goes away, not just the component, so this pointer must not be
    // dereferenced after the next frame.
    auto* second = engine::GameObject::Create("Ads2")->AddComponent<AdsManager>();
    Frame();
    EXPECT_EQ(AdsManager::Instance, ads);
    EXPECT_EQ(engine::GameObject::Find("Ads2"), nullptr);
    (void)second;
}

}  // namespace
}  // namespace game::test
