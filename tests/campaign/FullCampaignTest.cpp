// The whole campaign played headless from a fresh install, as a player who reads the rifle warning would: before a
// mission the weapon screen sells the cheapest rifle and steps that kill its targets with one hit (a diamond rifle
// once the diamonds won pay for it), short coins are earned by replaying a won mission, and the autoplayer wins every
// open mission with what was bought.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "engine/core/GameObject.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/screens/MissionScreenController.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/EnergyManager.h"
#include "tests/campaign/ShopPlan.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

using FullCampaign = ScenarioTest;

// Object paths that the `call` script lines below join with a component, a method and its
// argument.
constexpr const char* kList = "Canvas/WeaponListPanel";
constexpr const char* kUpgrades = "Canvas/UpgradePanel";
/// Most replays a group may need from a player who never takes a headshot (the economy model's bound).
constexpr int kMaxGroupReplays = 2;
/// A mission the autoplayer loses for want of aim (not of damage) is played again, as a player would.
constexpr int kAttempts = 3;

// A mission is kept with its city and group because `play` must make all three active before each
// attempt, replays included.
struct Played {
    game::CityPtr city;
    game::MissionGroupPtr group;
    game::MissionPtr mission;
};

// Coins, diamonds, rifles and upgrades carry over from one mission to the next, so the order of
// the campaign matters. For each mission the test plans a purchase if the equipped rifle is too
// weak, replays won missions until the coins suffice, buys through the weapon screen and then
// plays. An ASSERT in this body ends the whole run, since later missions build on what was won and
// bought before.
TEST_F(FullCampaign, EveryOpenMissionIsWonWithTheRifleTheWinningsBuy) {
    Launch();
    Run("wait-scene MainMenu 10");
    game::LevelsManager* levels = game::LevelsManager::Instance;
    game::WeaponsManager* weapons = game::WeaponsManager::Instance;
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(weapons, nullptr);
    engine::GameObject* scripts = game::MainScripts();
    ASSERT_NE(scripts, nullptr);
    auto* coins = scripts->GetComponent<game::CoinManager>();
    auto* diamonds = scripts->GetComponent<game::DiamondManager>();
    auto* energy = scripts->GetComponent<game::EnergyManager>();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(diamonds, nullptr);
    ASSERT_NE(energy, nullptr);

    // Plays one mission to its end from the mission screen's start button; true when won. Failed attempts are
    // counted, not hidden. Out of energy, the player puts the phone away until it has refilled.
    int lostAttempts = 0, waits = 0;
    // The checks inside are EXPECTs because gtest's ASSERT macros return nothing and this lambda
    // returns a bool. Callers turn a false into the fatal failure.
    auto play = [&](const Played& p) {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            if (energy->Energy() <= 0) {
                ++waits;
                // The wait covers a refill from empty to full. The cast drops the fraction and the
                // added 1 makes up for it: an interval of 90.5 and a maximum of 5 give 452.5, cut
                // to 452, so the clock moves by 453.
                Run("pause\nclock +" + std::to_string(static_cast<int>(energy->EnergyAddInterval * energy->MaxEnergy) + 1) +
                    "\nresume\nframes 2");
                if (energy->Energy() <= 0) return false;
            }
            Run("load MissionScreen\nframes 2");
            levels->SetActiveCity(p.city);
            levels->SetActiveMissionGroup(p.group);
            levels->SetActiveMission(p.mission);
            // Read on each attempt, after any refill, so the cost of this start alone is compared
            // below.
            const int energyBefore = energy->Energy();
            Run("frames 2");
            engine::GameObject* warning = engine::GameObject::FindPath("Canvas/MissionDetail/DamageWarning");
            // A warning object that is missing fails the check too, instead of being taken for a
            // hidden one.
            EXPECT_TRUE(warning && !warning->activeInHierarchy()) << "the rifle warning agrees that one hit kills";
            Run("tap Canvas/MissionDetail/StartButton\nwait-scene PlayScene 20\nframes 2");
            EXPECT_EQ(energy->Energy(), energyBefore - 1) << "a start costs one unit";
            Printed();
            Run("autoplay 240");
            auto lines = Printed();
            // An autoplay that printed nothing gives up at once, without another attempt and
            // without counting as lost; `back()` below needs at least one line.
            if (lines.empty()) return false;
            const auto& outcome = lines.back()["autoplay"];
            if (outcome["outcome"] == "won") return true;
            // Counts losses in replays as well as in first plays, since both go through this
            // lambda.
            ++lostAttempts;
            std::cout << "  lost " << p.mission->Name << ": " << outcome.dump() << "\n";
        }
        return false;
    };

    // Holds each mission once, in the order of the first wins; a replay adds nothing.
    std::vector<Played> won;
    // Replays are charged to the group of the mission being saved for, not to the group of the
    // mission replayed.
    std::map<std::string, int> groupReplays;
    int missions = 0, totalReplays = 0;
    std::cout << "mission  health  damage  coins  spent  replays  bought\n";
    for (const game::CityPtr& city : levels->Cities) {
        if (city->Id == game::MissionScreenController::kComingSoonCityId) continue;
        for (const game::MissionGroupPtr& group : city->MissionGroups) {
            const std::string key = std::to_string(city->Id) + "/" + std::to_string(group->Id);
            for (const game::MissionPtr& mission : group->Missions) {
                SCOPED_TRACE(key + "/" + std::to_string(mission->Id) + " " + mission->Name);
                ++missions;
                const int coinsBefore = coins->Coin();
                int replays = 0, spent = 0;
                std::string bought = "-";
                // Damage equal to the health already kills with one hit, so a rifle of 100 against
                // a health of 100 skips the shop.
                if (weapons->SelectedWeapon->Damage() < mission->Health) {
                    // Worked out once, before any replay; the coins and diamonds that replays
                    // bring in do not change the plan.
                    auto plan = campaign::CheapestPlan(weapons->AllWeapons, weapons->SelectedWeapon->Name, mission->Health,
                                                       diamonds->Diamond());
                    ASSERT_TRUE(plan) << "no rifle the coins or the diamonds won buy reaches " << mission->Health;
                    // Short: replay the best-paying mission the equipped rifle still kills with one hit.
                    while (coins->Coin() < plan->cost) {
                        const Played* best = nullptr;
                        // With damage 120 and won missions of health 100 paying 50, health 120
                        // paying 80 and health 150 paying 200, the second is chosen. On equal pay
                        // the earlier win stays. The pointer into `won` remains valid because
                        // nothing is appended until this mission is won.
                        for (const Played& p : won)
                            if (p.mission->Health <= weapons->SelectedWeapon->Damage() &&
                                (!best || p.mission->ReplayReward.Coin > best->mission->ReplayReward.Coin))
                                best = &p;
                        ASSERT_NE(best, nullptr) << "nothing to replay";
                        const int before = coins->Coin();
                        ASSERT_TRUE(play(*best)) << "replay of " << best->mission->Name;
                        EXPECT_GE(coins->Coin() - before, best->mission->ReplayReward.Coin) << "a replay pays the replay reward";
                        ++replays;
                        // Ends a loop that would otherwise run on if replays earned too little:
                        // ten replays pass, the eleventh fails.
                        ASSERT_LE(replays, 10) << "the coins do not come in";
                    }
                    // Buy it through the weapon screen, as the buttons would.
                    Run("load WeaponScreen\nframes 2");
                    const game::WeaponPtr rifle = weapons->GetWeaponWithName(plan->rifle);
                    ASSERT_NE(rifle, nullptr);
                    bought.clear();
                    if (!rifle->Purchased) {
                        const int before = coins->Coin(), diamondsBefore = diamonds->Diamond();
                        // The purchase call names no rifle, so this selection has to come first.
                        Run(std::string("call ") + kList + " WeaponListController.WeaponSelected \"" + rifle->Name + "\"");
                        Run(std::string("call ") + kList + " WeaponListController.BuySelectedWeapon\nframes 2");
                        ASSERT_TRUE(rifle->Purchased);
                        // A rifle is paid for in one currency. With `diamonds` at 0 the coins drop
                        // by the price and the diamonds stay; with 20 the diamonds drop by 20 and
                        // the coins stay.
                        EXPECT_EQ(coins->Coin(), before - (plan->diamonds ? 0 : rifle->Price));
                        EXPECT_EQ(diamonds->Diamond(), diamondsBefore - plan->diamonds);
                        bought = rifle->Name + (plan->diamonds ? " (" + std::to_string(plan->diamonds) + " diamonds) " : " ");
                    }
                    // Covers a rifle that was owned but not equipped as well as one just bought
                    // and not yet in hand.
                    if (weapons->SelectedWeapon->Name != rifle->Name) {
                        Run(std::string("call ") + kList + " WeaponListController.WeaponSelected \"" + rifle->Name + "\"");
                        Run(std::string("call ") + kList + " WeaponListController.ChangeWeapon\nframes 2");
                    }
                    ASSERT_EQ(weapons->SelectedWeapon->Name, rifle->Name);
                    // Steps are bought in the plan's order, and each must leave its type at
                    // exactly the step's level before the next is tried.
                    for (const game::WeaponUpgradePtr& step : plan->steps) {
                        const int before = coins->Coin();
                        Run(std::string("call ") + kUpgrades + " UpgradeMenuControler.ShowUpgradeInfo " +
                            std::to_string(static_cast<int>(step->Type)));
                        Run(std::string("call ") + kUpgrades + " UpgradeMenuControler.BuyUpgrade\nframes 2");
                        ASSERT_EQ(rifle->LevelOf(step->Type), step->Level) << game::Enums::ToString(step->Type);
                        EXPECT_EQ(coins->Coin(), before - step->Price);
                        bought += game::Enums::ToString(step->Type) + std::to_string(step->Level) + " ";
                    }
                    // Ties the plan's arithmetic to the game's own damage figure, so a difference
                    // between them shows here and not as a lost mission.
                    ASSERT_EQ(weapons->SelectedWeapon->Damage(), plan->damage);
                    spent = plan->cost;
                }
                ASSERT_GE(weapons->SelectedWeapon->Damage(), mission->Health) << "one hit kills";
                // Taken after the shopping, so money spent on the rifle does not hide the reward.
                const int beforeWin = coins->Coin();
                ASSERT_TRUE(play({city, group, mission})) << "the mission is won with one-shot damage";
                EXPECT_TRUE(mission->Completed);
                EXPECT_GE(coins->Coin() - beforeWin, mission->FirstReward.Coin) << "the first win pays the first reward";
                // Added only after the win, which makes it a replay candidate from the next
                // mission on.
                won.push_back({city, group, mission});
                groupReplays[key] += replays;
                totalReplays += replays;
                std::cout << key << "/" << mission->Id << "  " << mission->Health << "  " << weapons->SelectedWeapon->Damage()
                          << "  " << coinsBefore << "  " << spent << "  " << replays << "  " << bought << "\n";
            }
        }
    }
    std::cout << missions << " missions won, " << totalReplays << " replays, " << lostAttempts << " attempts lost, "
              << waits << " waits for energy, " << coins->Coin() << " coins left\n";
    // Without this, a campaign with no open missions would pass, as the loops would check nothing.
    EXPECT_GT(missions, 0) << "the open campaign is played";
    // The bound is on the group's sum: missions needing 1, 0 and 1 replays make 2 and pass, one
    // more fails.
    for (const auto& [group, n] : groupReplays) EXPECT_LE(n, kMaxGroupReplays) << "group " << group;
}

}  // namespace
}  // namespace scenario
