// The wallet played through the driver: energy spent and refilled on the wall clock across a pause and a
// restart, balances that stop at their limits whatever pays into them, and the music setting taking effect at
// once and staying after a restart.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/data/MainScripts.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/screens/MissionScreenController.h"
#include "game/screens/WeaponsScreenController.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/ExchangePopup.h"
#include "game/wallet/SoundManager.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

using Wallet = ScenarioTest;

TEST_F(Wallet, EnergyRefillsOnTheWallClockAcrossPauseAndRestart) {
    Launch("en-US", "2026-12-22 18:00:00");
    Run("wait-scene MainMenu 5");
    EXPECT_EQ(State()["energy"], 5);
    Run("call MainScripts EnergyManager.PlayGame\ncall MainScripts EnergyManager.PlayGame\n"
        "call MainScripts EnergyManager.PlayGame");
    auto spent = State();
    EXPECT_EQ(spent["energy"], 2);
    EXPECT_EQ(spent["remainingTime"], 600);

    // 25 minutes away: two units are due and the third interval is half run.
    Run("pause\nclock +25\nresume\nframes 1");
    auto back = State();
    EXPECT_EQ(back["energy"], 4);
    EXPECT_NEAR(back["remainingTime"].get<double>(), 300, 2);
    Run("quit");

    // The running interval began at about 18:20; restarted at 18:26 with the same data folder, nothing more
    // is due and about four minutes are left.
    Launch("en-US", "2026-12-22 18:26:00");
    Run("wait-scene MainMenu 5");
    auto restarted = State();
    EXPECT_EQ(restarted["energy"], 4);
    EXPECT_GT(restarted["remainingTime"].get<double>(), 200);
    EXPECT_LT(restarted["remainingTime"].get<double>(), 300);
}

// 2,147,483,647 is the most a balance holds: a payout there stops at it (it once wrapped to -2,147,483,449 and
// showed 0 at the next start), and the balance reads back the same after a restart.
TEST_F(Wallet, BalancesStopAtTheirLimitWhateverPaysIntoThem) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    auto main = [] { return game::MainScripts(); };
    auto coins = [&] { return main()->GetComponent<game::CoinManager>(); };
    const struct {
        const char* what;
        std::int32_t coins;
        std::function<void()> pay;
    } cases[] = {
        {"a win at the limit", kMost,
         [&] {
             Run("load PlayScene\nframes 1\ntap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
             engine::FindObjectOfType<game::PlayScreenController>()->BulletCamActivated();
             Run("wait 4");
         }},
        {"a win just under it", kMost - 10,
         [&] {
             Run("load PlayScene\nframes 1\ntap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
             engine::FindObjectOfType<game::PlayScreenController>()->BulletCamActivated();
             Run("wait 4");
         }},
        {"the weapon screen's video", kMost,
         [&] {
             Run("load WeaponScreen\nframes 2");
             engine::FindObjectOfType<game::WeaponsScreenController>()->OnRewardedVedioCompletedEnergy(
                 game::RewardedVedioResult::Completed, game::RewardType::Cash, 100);
         }},
        {"the mission screen's video", kMost - 1,
         [&] {
             Run("load MissionScreen\nframes 2");
             engine::FindObjectOfType<game::MissionScreenController>()->OnRewardedVedioCompletedEnergy(
                 game::RewardedVedioResult::Completed, game::RewardType::Cash, 100);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Launch();
        Run("wait-scene MainMenu 6");
        coins()->SetCoin(c.coins);
        c.pay();
        EXPECT_EQ(coins()->Coin(), kMost);
        Run("print pref UserCoin");
        EXPECT_EQ(Printed().back()["value"], kMost);
        Launch();
        Run("wait-scene MainMenu 6");
        EXPECT_EQ(State()["coin"], kMost) << "read back as it was stored";
    }
}

// Near the coins' limit the exchange takes only the diamonds whose coins still fit; the others stay diamonds.
TEST_F(Wallet, TheExchangeTakesNoDiamondWhoseCoinsCannotBePaid) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kRate = game::ExchangePopup::kCoinsPerDiamond;
    const struct {
        std::int32_t coins, asked, taken;
    } cases[] = {{kMost - 3 * kRate - 5, 10, 3}, {kMost - 5, 10, 0}, {kMost, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.coins);
        TearDown();
        SetUp();
        Launch();
        Run("wait-scene MainMenu 6");
        auto* main = game::MainScripts();
        main->GetComponent<game::CoinManager>()->SetCoin(c.coins);
        main->GetComponent<game::DiamondManager>()->SetDiamond(20);
        Run("spawn Popups/ExchangePopup Canvas\nframes 1\ntext Canvas/ExchangePopup/Panel/DiamondInput " +
            std::to_string(c.asked) + "\ntap Canvas/ExchangePopup/Panel/ExchangeButton");
        EXPECT_EQ(main->GetComponent<game::DiamondManager>()->Diamond(), 20 - c.taken);
        EXPECT_EQ(main->GetComponent<game::CoinManager>()->Coin(), c.coins + c.taken * kRate);
    }
}

TEST_F(Wallet, MusicOffSilencesTheThemeAtOnceAndStaysOffAfterARestart) {
    Launch();
    Run("wait-scene MainMenu 5");
    auto* sound = game::SoundManager::Instance;
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->Theme);
    EXPECT_TRUE(sound->Theme->isPlaying());
    EXPECT_FLOAT_EQ(sound->Theme->volume(), 1.0f);

    Run("spawn Popups/SettingsPopup Canvas\nframes 1\ntap Canvas/SettingsPopup/Panel/Rows/MusicRow/OffButton");
    EXPECT_FLOAT_EQ(sound->Theme->volume(), 0.0f);
    Run("print pref MusicVolume");
    EXPECT_EQ(Printed().back()["value"], 0.0);
    Run("quit");

    Launch();
    Run("wait-scene MainMenu 5");
    ASSERT_NE(game::SoundManager::Instance, nullptr);
    EXPECT_FLOAT_EQ(game::SoundManager::Instance->Theme->volume(), 0.0f);
}

}  // namespace
}  // namespace scenario
