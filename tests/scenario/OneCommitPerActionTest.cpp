// Each player action reaches the store in one commit: the game is played in a child process, which is killed
// (SIGKILL) at every change event the action raises, and the store it leaves must hold either the state before
// the action or the state after it, never a part: no purchase lost after its price was taken, no reward paid
// twice, no energy credited twice for the same time.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "game/data/MainScripts.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/SuccessHud.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/EnergyManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

using Rows = std::map<std::string, std::string>;

// Every stored key with its type and value, as the file holds them.
Rows ReadStore(const std::filesystem::path& file) {
    Rows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
        sqlite3_close(db);
        return rows;
    }
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type || ':' || quote(value) FROM prefs", -1, &all, nullptr);
    while (sqlite3_step(all) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(all, 0))] = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
    sqlite3_finalize(all);
    sqlite3_close(db);
    return rows;
}

int Int(const Rows& rows, const std::string& key) {
    auto it = rows.find(key);
    return it == rows.end() ? -1 : std::stoi(it->second.substr(it->second.find(':') + 1));
}

struct Action {
    const char* what;
    std::function<void()> setUp;  // brings the game to the moment before the action; its writes are committed
    std::function<void()> act;
    std::function<void(const Rows& before, const Rows& after)> expectDone;  // what the whole action stored
};

class OneCommitPerAction : public ScenarioTest {
protected:
    static constexpr int kBeforeTheAction = -1, kNoKill = 0;

    /// Plays the action in a child process on a data folder of its own: stopped (exit 0) before the action, or
    /// killed at the `killAt`-th change event it raises, or left to finish (exit 0). Returns how it ended.
    int Play(const Action& a, int killAt, const std::filesystem::path& folder) {
        pid_t child = fork();
        if (child < 0) return ADD_FAILURE() << "fork failed", -1;
        if (child == 0) {
            // The child inherits the test's record: only failures added here count against it.
            const auto failed = [parts = Parts()] { return Parts() > parts; };
            dataDir = folder;
            std::filesystem::create_directories(dataDir);
            Launch();
            Run("wait-scene MainMenu 6");
            a.setUp();
            if (failed()) _exit(2);
            if (killAt == kBeforeTheAction) _exit(0);
            engine::GameObject* main = game::MainScripts();
            int events = 0;
            auto count = [&events, killAt](int) {
                if (++events == killAt) raise(SIGKILL);
            };
            main->GetComponent<game::CoinManager>()->CoinChanged.Subscribe(count);
            main->GetComponent<game::DiamondManager>()->DiamondChanged.Subscribe(count);
            main->GetComponent<game::EnergyManager>()->EnergyChanged.Subscribe(count);
            a.act();
            _exit(failed() ? 3 : 0);  // no save at exit: only what the action committed is in the file
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child) return ADD_FAILURE() << "waitpid failed", -1;
        return status;
    }

    void Check(const Action& a) {
        SCOPED_TRACE(a.what);
        const auto base = dataDir / a.what;
        ASSERT_EQ(Play(a, kBeforeTheAction, base / "before"), 0);
        const Rows before = ReadStore(base / "before" / "prefs.sqlite");
        // Killed at the first event, the second, ... until the action runs out of events and finishes.
        int kills = 0;
        for (int k = 1;; ++k) {
            const auto folder = base / ("kill-" + std::to_string(k));
            const int status = Play(a, k, folder);
            const Rows left = ReadStore(folder / "prefs.sqlite");
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
                ++kills;
                EXPECT_EQ(left, before) << "killed at event " << k << ": the action is half stored";
                continue;
            }
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            EXPECT_NE(left, before) << "the finished action stored nothing";
            a.expectDone(before, left);
            break;
        }
        EXPECT_GE(kills, 1) << "the action raised no event to be killed at";
    }

    static int Parts() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }
    static engine::GameObject* Main() { return game::MainScripts(); }
};

TEST_F(OneCommitPerAction, AKillAnywhereInAnActionLeavesAllOfItOrNone) {
    const std::string list = "Canvas/WeaponListPanel", upgrades = "Canvas/UpgradePanel";
    const Action actions[] = {
        {"a rifle bought with coins",
         [&] {
             Main()->GetComponent<game::CoinManager>()->SetCoin(5000);
             Run("load WeaponScreen\nframes 2\ncall " + list + " WeaponListController.WeaponSelected \"Remington M24\"");
         },
         [&] { Run("call " + list + " WeaponListController.BuySelectedWeapon"); },
         [](const Rows& before, const Rows& after) {
             EXPECT_EQ(Int(after, "UserCoin"), 5000 - 1800);
             EXPECT_NE(after.at("UserUpgrades"), before.at("UserUpgrades"));
         }},
        {"a rifle bought with diamonds",
         [&] {
             Main()->GetComponent<game::DiamondManager>()->SetDiamond(50);
             Run("load WeaponScreen\nframes 2\ncall " + list + " WeaponListController.WeaponSelected \"PGM Hecate II\"");
         },
         [&] { Run("call " + list + " WeaponListController.BuySelectedWeapon"); },
         [](const Rows& before, const Rows& after) {
             EXPECT_EQ(Int(after, "UserDiamond"), 50 - 40);
             EXPECT_NE(after.at("UserUpgrades"), before.at("UserUpgrades"));
         }},
        {"an upgrade step",
         [&] {
             Main()->GetComponent<game::CoinManager>()->SetCoin(500);
             Run("load WeaponScreen\nframes 2\ncall " + upgrades + " UpgradeMenuControler.ShowUpgradeInfo 0");
         },
         [&] { Run("call " + upgrades + " UpgradeMenuControler.BuyUpgrade"); },
         [](const Rows& before, const Rows& after) {
             EXPECT_EQ(Int(after, "UserCoin"), 500 - 50);
             EXPECT_NE(after.at("UserUpgrades"), before.at("UserUpgrades"));
         }},
        {"a first win with a headshot",
         [&] {
             Main()->GetComponent<game::DiamondManager>()->SetDiamond(10);
             Run("load PlayScene\nframes 1\ntap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
             auto* play = engine::FindObjectOfType<game::PlayScreenController>();
             play->SucceedPanel->GetComponent<game::SuccessHud>()->UpdateHeadshot(25);
             play->BulletCamActivated();
         },
         [&] { Run("wait 4"); },  // the kill shot's half second, then the success panel 3 s later pays
         [](const Rows& before, const Rows& after) {
             EXPECT_GT(Int(after, "UserCoin"), Int(before, "UserCoin"));
             EXPECT_GT(Int(after, "UserDiamond"), Int(before, "UserDiamond")) << "a first win's headshot pays a diamond";
             EXPECT_NE(after.at("LevelSaveData"), before.count("LevelSaveData") ? before.at("LevelSaveData") : "");
         }},
        {"the energy refill bought with diamonds",
         [&] {
             Main()->GetComponent<game::DiamondManager>()->SetDiamond(20);
             Run("call MainScripts EnergyManager.PlayGame\ncall MainScripts EnergyManager.PlayGame\n"
                 "spawn Popups/EnergyBuyPopup Canvas\nframes 1");
         },
         [&] { Run("call Canvas/EnergyBuyPopup EnergyBuyPopupController.BuyEnergyClicked"); },
         [](const Rows&, const Rows& after) {
             EXPECT_EQ(Int(after, "UserDiamond"), 5);
             EXPECT_EQ(Int(after, "UserEnergy"), 5);
             EXPECT_EQ(after.count("PrevDateeUtc"), 0u) << "a full refill ends the running interval";
         }},
        {"a mission started",
         [] {},
         [&] { Run("call MainScripts EnergyManager.PlayGame"); },
         [](const Rows&, const Rows& after) {
             EXPECT_EQ(Int(after, "UserEnergy"), 4);
             EXPECT_EQ(after.count("PrevDateeUtc"), 1u) << "the refill interval starts with the spent unit";
         }},
        {"the time away credited",
         [&] {
             Run("call MainScripts EnergyManager.PlayGame\ncall MainScripts EnergyManager.PlayGame\n"
                 "call MainScripts EnergyManager.PlayGame");
         },
         [&] { Run("pause\nclock +25\nresume\nframes 1"); },
         [](const Rows& before, const Rows& after) {
             EXPECT_EQ(Int(after, "UserEnergy"), 4);
             EXPECT_NE(after.at("PrevDateeUtc"), before.at("PrevDateeUtc")) << "the stamp moves with the units";
         }},
    };
    for (const Action& a : actions) Check(a);
}

}  // namespace
}  // namespace scenario
