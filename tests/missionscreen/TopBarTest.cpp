// The top bar on the mission screen: it follows the wallet's events, opens the store and (below full energy)
// the energy popup, keeps one countdown running at a time, and lets go of the managers when it is destroyed.
#include "game/wallet/EnergyManager.h"
#include "MissionScreenFixture.h"

namespace missionscreen {
namespace {

using MissionTopBar = MissionScreenTest;

TEST_F(MissionTopBar, FollowsTheWalletsEvents) {
    Open();
    EXPECT_EQ(TextAt(kBar + "Coins/Value"), "1000");
    EXPECT_EQ(TextAt(kBar + "Diamonds/Value"), "10");
    EXPECT_EQ(TextAt(kBar + "Energy/Value"), "5/5");
    auto* bar = At(kBar + "Energy/Bar")->GetComponent<engine::ui::Slider>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->value(), 5.0f);

    Coins().SetCoin(1234567);
    Diamonds().SetDiamond(0);
    Energy().SetEnergy(2);
    EXPECT_EQ(TextAt(kBar + "Coins/Value"), "1234567");  // plain decimal, no grouping
    EXPECT_EQ(TextAt(kBar + "Diamonds/Value"), "0");
    EXPECT_EQ(TextAt(kBar + "Energy/Value"), "2/5");
    EXPECT_FLOAT_EQ(bar->value(), 2.0f);
    Coins().SetCoin(-5);
    EXPECT_EQ(TextAt(kBar + "Coins/Value"), "-5");
}

TEST_F(MissionTopBar, EnergyPopupOnlyBelowFullAndTheStoreAlways) {
    Open();
    Run("tap Canvas/TopBar/Energy\nframes 1");
    EXPECT_EQ(At("Canvas/EnergyBuyPopup"), nullptr) << "full energy: nothing happens";
    Energy().PlayGame();
    Run("tap Canvas/TopBar/Energy\nframes 1");
    EXPECT_TRUE(Shown("Canvas/EnergyBuyPopup"));
    Run("tap Canvas/EnergyBuyPopup/Panel/CloseButton\nframes 1\ntap Canvas/TopBar/Coins\nframes 1");
    ASSERT_TRUE(Shown("Canvas/StorePopup"));
    Run("tap Canvas/StorePopup/Panel/CloseButton\nframes 1\ntap Canvas/TopBar/Diamonds\nframes 1");
    EXPECT_TRUE(Shown("Canvas/StorePopup"));
}

TEST_F(MissionTopBar, OneCountdownRunsAtATime) {
    Open();
    EXPECT_FALSE(Shown(kBar + "Energy/Countdown")) << "nothing to count at full energy";
    Energy().PlayGame();
    ASSERT_EQ(game::EnergyManager::RemainingTime, 600);
    Run("wait 10");
    EXPECT_TRUE(Shown(kBar + "Energy/Countdown"));
    EXPECT_NEAR(game::EnergyManager::RemainingTime, 590, 1);
    EXPECT_EQ(TextAt(kBar + "Energy/Countdown").substr(0, 3), "9:5");

    // The energy popup brings its own countdown: the bar's pauses, so the time left still falls once a second
    // (two countdowns would take two seconds off each second). The rate is read once the popup is settled.
    Run("tap Canvas/TopBar/Energy\nwait 2");
    EXPECT_FALSE(Shown(kBar + "Energy/Countdown"));
    int before = game::EnergyManager::RemainingTime;
    Run("wait 10");
    EXPECT_NEAR(before - game::EnergyManager::RemainingTime, 10, 1);
    Run("tap Canvas/EnergyBuyPopup/Panel/CloseButton\nwait 2");
    EXPECT_TRUE(Shown(kBar + "Energy/Countdown"));
    before = game::EnergyManager::RemainingTime;
    Run("wait 10");
    EXPECT_NEAR(before - game::EnergyManager::RemainingTime, 10, 1);
}

TEST_F(MissionTopBar, LetsGoOfTheManagersWhenDestroyed) {
    Open();
    const auto coins = Coins().CoinChanged.Count(), diamonds = Diamonds().DiamondChanged.Count(),
               energy = Energy().EnergyChanged.Count();
    engine::Object::Destroy(At("Canvas/TopBar"));
    Run("frames 1");
    EXPECT_EQ(Coins().CoinChanged.Count(), coins - 1);
    EXPECT_EQ(Diamonds().DiamondChanged.Count(), diamonds - 1);
    EXPECT_EQ(Energy().EnergyChanged.Count(), energy - 1);
    Coins().SetCoin(5);  // would reach a destroyed bar if it had stayed subscribed
    Diamonds().SetDiamond(5);
    Energy().SetEnergy(1);
    EXPECT_EQ(Coins().Coin(), 5);
}

}  // namespace
}  // namespace missionscreen
