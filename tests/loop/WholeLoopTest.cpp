// The whole loop a new player goes through, headless from a fresh data folder: launch, the menus, a rifle bought
// and equipped, an upgrade, a mission started and won by the autoplayer, the reward, and a restart that keeps it all.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/data/Enums.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/screens/MissionScreenController.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/EnergyManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

class WholeLoop : public ScenarioTest {
protected:
    static engine::GameObject* Main() { return game::MainScripts(); }
    static game::CoinManager& Coins() { return *Main()->GetComponent<game::CoinManager>(); }
    static game::EnergyManager& Energy() { return *Main()->GetComponent<game::EnergyManager>(); }
    static game::WeaponsManager& Weapons() { return *Main()->GetComponent<game::WeaponsManager>(); }
    static game::LevelsManager& Levels() { return *game::LevelsManager::Instance; }
    static game::MissionScreenController* MissionScreen() {
        engine::GameObject* canvas = engine::GameObject::FindPath("Canvas");
        return canvas ? canvas->GetComponent<game::MissionScreenController>() : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        return o && o->activeInHierarchy();
    }
    static game::MissionPtr Mission(int city, int group, int mission) {
        return Levels().Cities.at(city)->MissionGroups.at(group)->Missions.at(mission);
    }

    static constexpr const char* kRifle = "Remington M24";
    static constexpr const char* kList = "Canvas/WeaponListPanel";
};

TEST_F(WholeLoop, FromLaunchToAWonMissionAndBackAfterARestart) {
    Launch();
    EXPECT_EQ(State()["scene"], "Splash");
    Run("wait-scene MainMenu 10");
    ASSERT_TRUE(Shown("Canvas/PrivacyPolicy")) << "the privacy consent comes at the first launch";
    Run("tap Canvas/PrivacyPolicy/Window/AcceptButton\nwait 0.6");

    // A player who has saved up for the first rifle that costs coins, and one upgrade step on it.
    const game::WeaponPtr rifle = Weapons().GetWeaponWithName(kRifle);
    ASSERT_NE(rifle, nullptr);
    ASSERT_FALSE(rifle->Purchased);
    const game::WeaponUpgradePtr step = rifle->StepAt(game::Enums::Upgrade::Muzzle, 1);
    ASSERT_NE(step, nullptr);
    const int savings = rifle->Price + step->Price + 100;
    Coins().SetCoin(savings);

    // The weapon screen: buy the rifle, equip it, buy its first muzzle step.
    Run("tap Canvas/Menu/WeaponsButton\nwait-scene WeaponScreen 10\nframes 2");
    Run("tap Canvas/BottomMenu/WeaponsButton\nframes 40");
    Run(std::string("tap ") + kList + "/Entry1\nframes 2\ntap " + kList + "/BuyButton\nframes 30");
    EXPECT_TRUE(rifle->Purchased);
    EXPECT_EQ(Coins().Coin(), savings - rifle->Price);
    Run(std::string("tap ") + kList + "/Entry1\nframes 2\ntap " + kList + "/SelectButton\nframes 2");
    ASSERT_NE(Weapons().SelectedWeapon, nullptr);
    EXPECT_EQ(Weapons().SelectedWeapon->Name, kRifle);
    Run("tap Canvas/BackButton\nframes 40\ntap Canvas/BottomMenu/UpgradeButton\nframes 40");
    Run("tap Canvas/UpgradePanel/MuzzleButton\nframes 2\ntap Canvas/UpgradePanel/BuyButton\nframes 30");
    EXPECT_EQ(rifle->LevelOf(game::Enums::Upgrade::Muzzle), 1);
    const int afterShopping = savings - rifle->Price - step->Price;
    EXPECT_EQ(Coins().Coin(), afterShopping);

    // The mission screen: the first mission is open, the second waits for it.
    Run("tap Canvas/BackButton\nframes 40\ntap Canvas/BottomMenu/PlayButton\nwait-scene MissionScreen 10\nframes 2");
    ASSERT_NE(MissionScreen(), nullptr);
    const game::MissionPtr first = Mission(0, 0, 0);
    const game::MissionPtr second = Mission(0, 0, 1);
    EXPECT_EQ(Levels().ActiveMission(), first);
    EXPECT_FALSE(first->Completed);
    Run("tap Canvas/MissionDetail/LevelNext\nframes 2");
    EXPECT_EQ(Levels().ActiveMission(), second);
    EXPECT_FALSE(MissionScreen()->CanStartActiveMission());
    Run("tap Canvas/MissionDetail/LevelBack\nframes 2");
    EXPECT_TRUE(MissionScreen()->CanStartActiveMission());

    const int energy = Energy().Energy();
    ASSERT_GE(energy, 1);
    Run("tap Canvas/MissionDetail/StartButton\nwait-scene PlayScene 20\nframes 2");
    EXPECT_EQ(Energy().Energy(), energy - 1) << "a start spends one energy";
    EXPECT_EQ(State()["weapon"], kRifle) << "the equipped rifle is the one in the hands";

    // The autoplayer plays it out, through the briefing's play button, the look, the zoom and the fire button.
    Run("autoplay 240");
    const auto lines = Printed();
    ASSERT_FALSE(lines.empty());
    const auto& outcome = lines.back()["autoplay"];
    ASSERT_EQ(outcome["outcome"], "won") << lines.back().dump();
    EXPECT_TRUE(Shown("Canvas/SuccessPanel"));
    EXPECT_TRUE(first->Completed);
    const int paid = Coins().Coin();
    EXPECT_GT(paid, afterShopping) << "the success panel pays";

    // Back to the mission screen: the reward is kept and the next mission is open.
    Run("tap Canvas/SuccessPanel/Panel/MissionsButton\nwait-scene MissionScreen 10\nframes 2");
    ASSERT_NE(MissionScreen(), nullptr);
    EXPECT_EQ(Coins().Coin(), paid);
    EXPECT_EQ(Levels().ActiveMission(), second) << "the screen opens on the first mission not yet won";
    EXPECT_TRUE(MissionScreen()->CanStartActiveMission()) << "the win opens the next mission";
    const int energyLeft = Energy().Energy();
    Run("quit");

    // A restart with the same data folder: everything is where the player left it.
    Launch();
    Run("wait-scene MainMenu 10");
    EXPECT_FALSE(Shown("Canvas/PrivacyPolicy")) << "the consent is asked once";
    EXPECT_EQ(Coins().Coin(), paid);
    EXPECT_GE(Energy().Energy(), energyLeft);
    const game::WeaponPtr kept = Weapons().GetWeaponWithName(kRifle);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->Purchased);
    EXPECT_EQ(kept->LevelOf(game::Enums::Upgrade::Muzzle), 1);
    ASSERT_NE(Weapons().SelectedWeapon, nullptr);
    EXPECT_EQ(Weapons().SelectedWeapon->Name, kRifle);
    EXPECT_TRUE(Mission(0, 0, 0)->Completed);
    EXPECT_FALSE(Mission(0, 0, 1)->Completed);
    Run("tap Canvas/Menu/MissionsButton\nwait-scene MissionScreen 10\nframes 2");
    ASSERT_NE(MissionScreen(), nullptr);
    EXPECT_EQ(Levels().ActiveMission(), Mission(0, 0, 1));
    EXPECT_TRUE(MissionScreen()->CanStartActiveMission());
}

}  // namespace
}  // namespace scenario
