// Energy on the wall clock: the refill check at start-up, after a mission and on resume, the refill call,
// stamps that cannot be trusted, and the countdown.
#include <vector>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "game/wallet/EnergyTimerController.h"
#include "WalletFixture.h"

namespace game::test {
namespace {

using engine::PlayerPrefs;

class EnergyTest : public WalletTest {
protected:
    /// A previous run left `units` and a stamp `minutesAgo` old.
    void Stored(int units, double minutesAgo) {
        PlayerPrefs::SetInt("UserEnergy", units);
        OldStamp(Stamp(kStart.AddMinutes(-minutesAgo)));
    }
    /// A store from before the culture-neutral stamp: "PrevDatee" alone.
    static void OldStamp(const std::string& text) {
        PlayerPrefs::SetString("PrevDatee", text);
        PlayerPrefs::DeleteKey("PrevDateeUtc");
    }
    bool Pending() const { return energy->IsInvoking(&EnergyManager::AddEnergy); }
};

TEST_F(EnergyTest, FreshInstallIsFullWithNoStampAndNothingPending) {
    Launch();
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("PrevDatee"));
    EXPECT_FALSE(Pending());
    EXPECT_EQ(EnergyManager::RemainingTime, 0);
}

TEST_F(EnergyTest, MissionAtFullEnergyStartsAnIntervalOfTenMinutes) {
    Launch();
    engine::WallClock::Advance(0.7);  // the stamp drops this fraction of a second
    energy->PlayGame();
    EXPECT_EQ(energy->Energy(), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("UserEnergy"), 4);
    EXPECT_EQ(PlayerPrefs::GetString("PrevDatee"), Stamp(kStart));
    EXPECT_EQ(EnergyManager::RemainingTime, 599);
    EXPECT_TRUE(Pending());
    Wait(599.0);
    EXPECT_EQ(energy->Energy(), 4);
    Wait(0.5);
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("PrevDatee"));
}

TEST_F(EnergyTest, StartUpCreditsTheTimeSpentAway) {
    Stored(2, 25);
    Launch();
    EXPECT_EQ(energy->Energy(), 4);
    EXPECT_EQ(PlayerPrefs::GetString("PrevDatee"), Stamp(kStart.AddMinutes(-5)));
    EXPECT_EQ(EnergyManager::RemainingTime, 300);
    Wait(299.5);
    EXPECT_EQ(energy->Energy(), 4);
    Wait(1.0);
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_FALSE(Pending());
}

TEST_F(EnergyTest, StartUpWithMoreDueThanRoomClampsAndEndsTheRefill) {
    Stored(1, 95);
    Launch();
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("PrevDatee"));
    EXPECT_FALSE(Pending());
    EXPECT_EQ(EnergyManager::RemainingTime, 0);
}

TEST_F(EnergyTest, StoredValueAboveTheMaximumIsClamped) {
    PlayerPrefs::SetInt("UserEnergy", 9);
    Launch();
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("UserEnergy"), 5);
}

TEST_F(EnergyTest, RefillCallMovesTheStampAndSchedulesTheNext) {
    Stored(3, 0);
    Launch();
    Wait(600.0);
    EXPECT_EQ(energy->Energy(), 4);
    EXPECT_EQ(PlayerPrefs::GetString("PrevDatee"), Stamp(kStart.AddMinutes(10)));
    EXPECT_EQ(EnergyManager::RemainingTime, 600);
    EXPECT_TRUE(Pending());
}

TEST_F(EnergyTest, RefillCallThatReachesTheMaximumRemovesTheStamp) {
    Stored(4, 9);
    Launch();
    EXPECT_EQ(EnergyManager::RemainingTime, 60);
    Wait(60.25);
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("PrevDatee"));
    EXPECT_FALSE(Pending());
    EXPECT_EQ(EnergyManager::RemainingTime, 0);
}

TEST_F(EnergyTest, ResumeCreditsTimeAwayAndReschedules) {
    Stored(2, 0);
    Launch();
    engine::WallClock::MoveMinutes(25);
    world->SetPaused(true);
    EXPECT_EQ(energy->Energy(), 2);  // nothing happens on pause
    world->SetPaused(false);
    EXPECT_EQ(energy->Energy(), 4);
    EXPECT_EQ(EnergyManager::RemainingTime, 300);
    Wait(300.25);
    EXPECT_EQ(energy->Energy(), 5);
}

TEST_F(EnergyTest, CreditAndRefillWriteTheirDebugLines) {
    Stored(2, 25);
    engine::LogCapture log;
    Launch();
    auto has = [&](const std::string& line) {
        return std::find(log.Lines().begin(), log.Lines().end(), line) != log.Lines().end();
    };
    EXPECT_TRUE(has("last 5"));
    EXPECT_TRUE(has("new last 5"));
    Wait(300.25);
    EXPECT_TRUE(has("added on: " + Stamp(engine::WallClock::Now())));
}

// RemainingTime rounds the delay to the nearest second, halves to the even one: 598.5 s shows as 598.
TEST_F(EnergyTest, RemainingTimeRoundsHalvesToEven) {
    PlayerPrefs::SetInt("UserEnergy", 3);
    OldStamp(Stamp(kStart.AddSeconds(-1)));
    engine::WallClock::Advance(0.5);
    Launch();
    EXPECT_EQ(EnergyManager::RemainingTime, 598);
}

// A negative energy (a damaged save, or a caller that skipped its check) still fills up with time: the credit
// is bounded by the room left, not by the maximum.
TEST_F(EnergyTest, NegativeEnergyIsNeverStuckBelowTheMaximum) {
    Stored(-3, 25);
    engine::LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("UserEnergy -3"));
    EXPECT_EQ(energy->Energy(), 2);  // read as 0, then two units credited

    energy->SetEnergy(-3);
    OldStamp(Stamp(kStart.AddMinutes(-95)));
    world->SetPaused(true);
    world->SetPaused(false);
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("PrevDatee"));
}

TEST_F(EnergyTest, NoEnergyLeftSpendsNothing) {
    Stored(0, 0);
    Launch();
    energy->PlayGame();
    EXPECT_EQ(energy->Energy(), 0);
}

// A stamp that cannot be read (other culture, damage) or that lies ahead of a clock set back must neither
// lower the energy nor stop the refill: a new interval starts now.
TEST_F(EnergyTest, UntrustedStampsStartANewInterval) {
    struct Case {
        const char* name;
        std::string stamp;
    };
    const Case cases[] = {
        {"garbage", "yesterday-ish"},
        {"future", Stamp(kStart.AddMinutes(30))},
        {"no culture's pattern", "2026/03/14 11:35:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt("UserEnergy", 2);
        OldStamp(c.stamp);
        engine::LogCapture log;
        Restart();
        EXPECT_EQ(energy->Energy(), 2);
        EXPECT_EQ(PlayerPrefs::GetString("PrevDatee"), Stamp(engine::WallClock::Now()));
        EXPECT_EQ(EnergyManager::RemainingTime, 600);
        EXPECT_TRUE(Pending());
        EXPECT_TRUE(log.Contains("PrevDatee"));
    }
}

// The phone's language changes between two runs: the time away is still credited, from the neutral stamp
// or, in a store written before it, from another culture's pattern.
TEST_F(EnergyTest, TheTimeAwaySurvivesACultureChange) {
    engine::Culture::SetDevice("en-US");
    Launch();
    for (int i = 0; i < 5; ++i) energy->PlayGame();
    EXPECT_EQ(PlayerPrefs::GetString("PrevDateeUtc"), kStart.ToIso());
    engine::WallClock::MoveMinutes(25);
    engine::Culture::SetDevice("de-DE");
    Restart();
    EXPECT_EQ(energy->Energy(), 2);
    EXPECT_EQ(EnergyManager::RemainingTime, 300);
    // The stamp moved on is written in the new culture beside the neutral one.
    EXPECT_EQ(PlayerPrefs::GetString("PrevDatee"), engine::Culture::Find("de-DE")->FormatDateTime(kStart.AddMinutes(20)));
    engine::WallClock::MoveMinutes(30);
    engine::Culture::SetDevice("ru-RU");
    Restart();
    EXPECT_EQ(energy->Energy(), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("PrevDateeUtc"));

    // An old store: only "PrevDatee", written in en-US, read on a phone now set to de-DE.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("UserEnergy", 1);
    PlayerPrefs::SetString("PrevDatee", engine::Culture::Find("en-US")->FormatDateTime(engine::WallClock::Now().AddMinutes(-35)));
    engine::Culture::SetDevice("de-DE");
    engine::LogCapture log;
    Restart();
    EXPECT_EQ(energy->Energy(), 4);
    EXPECT_TRUE(log.Contains("read in culture en-US"));
    engine::Culture::ResetDevice();
}

TEST_F(EnergyTest, EnergySpentInEnUsIsCreditedAfterARestartFiftyFiveMinutesLaterInDeDe) {
    engine::Culture::SetDevice("en-US");
    Launch();
    for (int i = 0; i < 5; ++i) energy->PlayGame();
    EXPECT_EQ(energy->Energy(), 0);
    world.reset();
    engine::WallClock::MoveMinutes(55);
    engine::Culture::SetDevice("de-DE");
    world.emplace();
    Launch();
    EXPECT_EQ(energy->Energy(), 5);
    engine::Culture::ResetDevice();
}

TEST_F(EnergyTest, NoStampIsWrittenForAYearOutsideItsFourDigits) {
    engine::WallClock::UseVirtualClock(engine::DateTime{10000, 1, 1, 0, 0, 0});
    engine::LogCapture log;
    Launch();
    energy->PlayGame();
    EXPECT_EQ(energy->Energy(), 4);
    EXPECT_TRUE(log.Contains("the clock reads the year 10000; no refill stamp is written"));
    EXPECT_FALSE(PlayerPrefs::HasKey("PrevDateeUtc"));
}

TEST_F(EnergyTest, StampWrittenInOneCultureIsReadBackInTheSame) {
    engine::Culture::SetDevice("ru-RU");
    Stored(1, 35);  // written in ru-RU
    Launch();
    EXPECT_EQ(energy->Energy(), 4);
    EXPECT_EQ(PlayerPrefs::GetString("PrevDatee"), engine::Culture::Find("ru-RU")->FormatDateTime(kStart.AddMinutes(-5)));
}

TEST_F(EnergyTest, RestartWithTheSameDataFolderKeepsTheRefill) {
    auto dir = std::filesystem::temp_directory_path() / ("longshot-energy-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    PlayerPrefs::Use(engine::PrefStore::Open(dir / "prefs.db"));
    Launch();
    energy->PlayGame();
    world.reset();
    PlayerPrefs::Use(engine::PrefStore::OpenInMemory());  // closes the file, as quitting does

    engine::WallClock::MoveMinutes(25);
    PlayerPrefs::Use(engine::PrefStore::Open(dir / "prefs.db"));
    world.emplace();
    Launch();
    EXPECT_EQ(energy->Energy(), 5);
    energy->PlayGame();
    energy->PlayGame();
    world.reset();
    engine::WallClock::MoveMinutes(12);
    world.emplace();
    Launch();
    EXPECT_EQ(energy->Energy(), 4);
    EXPECT_EQ(EnergyManager::RemainingTime, 480);
    world.reset();
    PlayerPrefs::Use(engine::PrefStore::OpenInMemory());
    std::filesystem::remove_all(dir);
}

TEST(EnergyTimerText, MinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{599, "9:59"}, {600, "10:00"}, {3600, "60:00"}, {59, "0:59"}, {61, "1:01"}, {1, "0:01"}};
    for (auto [t, text] : cases) EXPECT_EQ(EnergyTimerController::TimeText(t), text) << t;
}

// Shown, then counted: a display that appears shows the time left at once, and every whole second after it one less.
TEST_F(EnergyTest, CountdownShowsTheTimeThenCountsItDownOncePerWholeSecond) {
    Launch();
    Wait(0.4);  // the display appears between two whole seconds
    engine::GameObject* display = engine::GameObject::Create("Timer");
    auto* text = display->AddComponent<engine::ui::Text>();
    display->AddComponent<EnergyTimerController>();
    EnergyManager::RemainingTime = 3;
    // Each row: real seconds waited since the row before (0: one frame), the text then shown.
    const std::pair<double, const char*> rows[] = {
        {0.0, "0:03"}, {0.0, "0:03"},  // appearing, and the rest of that second
        {0.6, "0:02"}, {0.5, "0:02"}, {0.5, "0:01"}, {1.0, ""},
    };
    for (const auto& [seconds, shown] : rows) {
        if (seconds > 0) Wait(seconds);
        else Frame();
        EXPECT_EQ(text->text, shown) << "at " << engine::Time::RealTime();
    }
}

// The countdown keeps to the refill: it never shows more time than is left (the display that lagged a second
// showed "0:01" twice and still showed it when the unit came), and, appearing between two whole seconds, it may
// run ahead of it by less than a second.
TEST_F(EnergyTest, TheCountdownKeepsWithinASecondOfTheRefill) {
    for (double appear : {0.1, 0.5, 0.9}) {  // where in a second the unit is spent and the display appears
        SCOPED_TRACE(appear);
        world.reset();
        world.emplace();
        engine::PlayerPrefs::Use(engine::PrefStore::OpenInMemory());
        Launch();
        energy->EnergyAddInterval = 5.0f / 60.0f;  // five seconds a unit
        Wait(appear);
        energy->PlayGame();
        engine::GameObject* display = engine::GameObject::Create("Timer");
        auto* text = display->AddComponent<engine::ui::Text>();
        display->AddComponent<EnergyTimerController>();
        std::vector<std::pair<double, int>> samples;  // real time, seconds shown
        while (energy->Energy() < 5 && engine::Time::RealTime() < 20) {
            Wait(0.05);
            if (energy->Energy() < 5 && !text->text.empty())
                samples.emplace_back(engine::Time::RealTime(), std::stoi(text->text.substr(text->text.find(':') + 1)));
        }
        ASSERT_EQ(energy->Energy(), 5);
        const double arrived = engine::Time::RealTime();
        ASSERT_FALSE(samples.empty());
        for (const auto& [t, shown] : samples) {
            EXPECT_LE(shown, std::ceil(arrived - t)) << "behind the refill at " << t;
            EXPECT_GE(shown, arrived - t - 1.0 - 0.05) << "more than a second ahead at " << t;
        }
    }
}

}  // namespace
}  // namespace game::test
