// Success and failure: the reward paid and shown, the mission marked and saved, the failure reasons, and one
// outcome per mission however the reports arrive.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"
#include "game/screens/TopBarController.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "tests/playscreen/PlayScreenFixture.h"

namespace playscreen_testing {
namespace {

// In a build without adverts there is no ad manager to tell: every ad moment is reached zero times.
constexpr int kAdManager = LONGSHOT_ADS ? 1 : 0;

// Plays the mission through in the running scene and judges it from outside: wallet balances,
// panel texts, saved preferences and log lines. A test sets the two fields below, calls Enter(),
// and then reports a kill or a failure to the play screen. Enter() launches a fresh game when one
// is already running, so balances and mission pointers have to be read again after it.
class Outcome : public PlayScreenTest {
protected:
    // Enter() calls this after the main menu has loaded and before the play scene opens, so the
    // scene's displays read the changed mission.
    void BeforePlayScene() override {
        game::MissionPtr mission = game::LevelsManager::Instance->ActiveMission();
        ASSERT_NE(mission, nullptr);
        // The two coin rewards differ so that the total tells which one was paid: with the 25
        // bonus, a first win gives 525 and a replay 175.
        mission->FirstReward.Coin = 500;
        mission->ReplayReward.Coin = 150;
        mission->FirstReward.Diamond = missionDiamonds;
        // This flag decides between the first and the replay reward, and whether any diamonds are
        // paid.
        mission->Completed = completedBefore;
    }
    // Looked up on every call, because Enter() may have replaced the whole game since the last
    // one.
    game::MissionPtr Mission() const { return game::LevelsManager::Instance->ActiveMission(); }
    int Coins() const { return game::MainScripts()->GetComponent<game::CoinManager>()->Coin(); }
    game::SuccessHud* Hud() const { return play->SucceedPanel->GetComponent<game::SuccessHud>(); }
    /// The kill shot's reports without the flight: success 0.5 s after the bullet camera starts.
    void KillShot() { play->BulletCamActivated(); }

    int Diamonds() const {
        return game::MainScripts()->GetComponent<game::DiamondManager>()->Diamond();
    }

    // Both fields are read in BeforePlayScene(), so a new value has to be set before Enter() to
    // have an effect.
    bool completedBefore = false;
    int missionDiamonds = 0;
};

TEST_F(Outcome, SuccessPaysTheFirstOrReplayRewardPlusOneHeadshotBonusAndShowsWhatItPays) {
    // Diamonds: the mission's own and one for a headshot kill, on a first win only; the row shows only then.
    const struct {
        bool completed;
        int headshots, missionDiamonds;
        const char *reward, *bonus, *total;
        // The diamonds expected in total: a first win with two headshots on a mission worth 8
        // gives 8 + 1 = 9, while the same play as a replay gives 0.
        int diamonds;
    } cases[] = {
        {false, 1, 0, "500", "25", "525", 1},
        {false, 0, 0, "500", "0", "500", 0},
        {false, 2, 8, "500", "25", "525", 9},
        {false, 0, 8, "500", "0", "500", 8},
        {true, 2, 8, "150", "25", "175", 0},
        {true, 0, 0, "150", "0", "150", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " " + std::to_string(c.diamonds));
        completedBefore = c.completed;
        missionDiamonds = c.missionDiamonds;
        Enter();
        AddAds();
        engine::LogCapture log;
        // Taken after Enter(), since each case starts with its own game and data folder; the
        // checks below compare against these balances.
        const int before = Coins();
        const int diamondsBefore = Diamonds();
        const std::string savedBefore = engine::PlayerPrefs::GetString("LevelSaveData", "");
        Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
        // Two headshots report 25 twice, yet the panel has to show 25 and a total of 525, not 550:
        // the bonus does not add up.
        for (int i = 0; i < c.headshots; ++i) Hud()->UpdateHeadshot(25);
        KillShot();
        // The success comes 0.5 s after the kill shot and its panel 3 s later, so it is due at 3.5
        // s. The waits look at 3.4 s and 3.6 s, just before and just after.
        Run("wait 3.4");
        EXPECT_FALSE(Shown("Canvas/SuccessPanel")) << "3 s after the success, not before";
        EXPECT_EQ(Coins(), before);
        EXPECT_EQ(Diamonds(), diamondsBefore);
        Run("wait 0.2");
        ASSERT_TRUE(Shown("Canvas/SuccessPanel"));
        EXPECT_EQ(TextAt("Canvas/SuccessPanel/Panel/Reward/Value"), c.reward);
        EXPECT_EQ(TextAt("Canvas/SuccessPanel/Panel/Headshot/Value"), c.bonus);
        EXPECT_EQ(TextAt("Canvas/SuccessPanel/Panel/Total/Value"), c.total);
        // The expected sum is parsed from the same text the total label is compared with, so the
        // label and the wallet cannot drift apart unnoticed.
        EXPECT_EQ(Coins(), before + std::stoi(c.total)) << "paid what the panel shows";
        // Shown() also expects the path to exist, so the row must be in the scene even when
        // hidden; a renamed object fails here instead of passing as hidden.
        EXPECT_EQ(Shown("Canvas/SuccessPanel/Panel/Diamonds"), c.diamonds > 0);
        if (c.diamonds > 0) { EXPECT_EQ(TextAt("Canvas/SuccessPanel/Panel/Diamonds/Value"), "+" + std::to_string(c.diamonds)); }
        EXPECT_EQ(Diamonds(), diamondsBefore + c.diamonds);
        // The default of -1 tells a missing key from a stored balance of 0.
        if (c.diamonds > 0) { EXPECT_EQ(engine::PlayerPrefs::GetInt("UserDiamond", -1), diamondsBefore + c.diamonds) << "saved at once"; }
        EXPECT_EQ(TextAt("Canvas/SuccessPanel/Panel/Message"), Mission()->SuccessMessage);
        EXPECT_TRUE(Mission()->Completed);
        // The stored text must equal the campaign written out afresh from memory, which proves
        // that the save came after the mission was marked.
        EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData", ""), game::LevelsManager::Instance->CreateLevelDataJson());
        // A replay starts out completed, so its saved text is not required to change.
        if (!c.completed) {
            EXPECT_NE(engine::PlayerPrefs::GetString("LevelSaveData", ""), savedBefore);
        }
        EXPECT_EQ(Count(log, "Mission Completed    ::" + std::to_string(before + std::stoi(c.total))), 1);
        EXPECT_EQ(Count(log, "OnGameComplete called"), 1 * kAdManager);
        EXPECT_FALSE(Shown("Canvas/Hud/ZoomStrip"));
        EXPECT_FALSE(Shown("Canvas/Hud/BulletBaseContainer"));
    }
}

TEST_F(Outcome, EachFailureReasonShowsItsWordAfterThreeSecondsOnce) {
    const struct {
        game::Enums::GameOverType type;
        const char* english;
    } cases[] = {
        {game::Enums::GameOverType::Escaped, "The target escaped."},
        {game::Enums::GameOverType::Timing, "Bad timing: the target fell at the wrong moment."},
        {game::Enums::GameOverType::CitizenDead, "A civilian was killed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english);
        Enter();
        AddAds();
        engine::LogCapture log;
        Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
        // The driver passes the reason as its number. The wait stops 0.1 s short of the three
        // seconds; the next one ends 0.1 s past them.
        Run("call Canvas PlayScreenController.FailedMission " + std::to_string(static_cast<int>(c.type)) + "\nwait 2.9");
        EXPECT_FALSE(Shown("Canvas/FailedPanel"));
        EXPECT_TRUE(play->IsGameStarted) << "the controls stay live while the failure is pending";
        EXPECT_EQ(play->LastFailure, c.type);
        Run("wait 0.2");
        EXPECT_TRUE(Shown("Canvas/FailedPanel"));
        EXPECT_FALSE(play->IsGameStarted);
        EXPECT_EQ(TextAt("Canvas/FailedPanel/Panel/ReasonBox/Reason"), c.english);
        EXPECT_EQ(TextAt("Canvas/FailedPanel/Panel/Message"), Mission()->FailMessage);
        EXPECT_FALSE(Shown("Canvas/Hud/ZoomStrip"));
        // Leaves time for a repeated failure routine to show itself before the adverts are
        // counted.
        Run("wait 5");
        EXPECT_EQ(Count(log, "OnGameFail called"), 1 * kAdManager);
    }
}

TEST_F(Outcome, AFailureBeforeTheSuccessPanelCancelsThePaymentTheMarkAndTheSave) {
    // Before SucceedMission falls due, and while the success is pending.
    for (float delay : {0.2f, 1.5f}) {
        SCOPED_TRACE(delay);
        Enter();
        AddAds();
        engine::LogCapture log;
        const int before = Coins();
        const std::string savedBefore = engine::PlayerPrefs::GetString("LevelSaveData", "");
        Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
        KillShot();
        Run("wait " + std::to_string(delay));
        play->FailedMission(game::Enums::GameOverType::Timing);
        // Long enough for both outcomes: the failure panel is due 3 s after the report, and the
        // success would have been due 3.5 s after the kill, at most 3.3 s from here.
        Run("wait 5");
        EXPECT_TRUE(Shown("Canvas/FailedPanel"));
        EXPECT_FALSE(Shown("Canvas/SuccessPanel"));
        EXPECT_EQ(Coins(), before);
        EXPECT_FALSE(Mission()->Completed);
        EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData", ""), savedBefore);
        EXPECT_EQ(Count(log, "OnGameComplete called"), 0);
        EXPECT_EQ(Count(log, "OnGameFail called"), 1 * kAdManager);
        EXPECT_TRUE(Shown("Canvas/Fade"));
    }
}

TEST_F(Outcome, AfterThePaymentFailuresAreIgnored) {
    Enter();
    AddAds();
    engine::LogCapture log;
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
    KillShot();
    // 0.2 s past the 3.5 s at which the panel opens and the reward is paid.
    Run("wait 3.7");
    ASSERT_TRUE(Shown("Canvas/SuccessPanel"));
    play->FailedMission(game::Enums::GameOverType::CitizenDead);
    // Longer than the 3 s a failure needs, so one that had been accepted would be on screen by
    // now.
    Run("wait 4");
    EXPECT_FALSE(Shown("Canvas/FailedPanel"));
    EXPECT_TRUE(Shown("Canvas/SuccessPanel"));
    EXPECT_EQ(Count(log, "OnGameFail called"), 0);
}

// Two failures in one play run one failure routine (one panel, one advert, nothing paid); the panel shows the
// reason of the later one, whether it comes while the first is pending or once its panel is up.
TEST_F(Outcome, ASecondFailureShowsItsReasonOnTheOnePanel) {
    using Type = game::Enums::GameOverType;
    const struct {
        const char* what;
        Type first, second;
        // Below 3 the second failure arrives while the first is pending; 3.5 puts it after the
        // panel has opened.
        float between;  // game seconds from the first failure to the second
        const char* shown;
    } cases[] = {
        {"a civilian, then an escape while pending", Type::CitizenDead, Type::Escaped, 1.0f, "The target escaped."},
        {"a civilian, then an escape on the shown panel", Type::CitizenDead, Type::Escaped, 3.5f, "The target escaped."},
        {"an escape, then a civilian", Type::Escaped, Type::CitizenDead, 2.0f, "A civilian was killed."},
    };
    engine::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Enter();
        AddAds();
        // The log is shared by the cases, so it is emptied after the launch and counts only this
        // play's lines.
        log.Clear();
        Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
        play->FailedMission(c.first);
        Run("wait " + std::to_string(c.between));
        play->FailedMission(c.second);
        Run("wait 5");
        EXPECT_TRUE(Shown("Canvas/FailedPanel"));
        EXPECT_EQ(TextAt("Canvas/FailedPanel/Panel/ReasonBox/Reason"), c.shown);
        EXPECT_EQ(play->LastFailure, c.second);
        EXPECT_EQ(Count(log, "OnGameFail called"), 1 * kAdManager) << "one failure routine, one advert";
        // A success reported after the failure does not pay either.
        const int before = Coins();
        KillShot();
        // Outlasts the 3.5 s a success takes, so a payment that was merely late would be caught
        // too.
        Run("wait 4");
        EXPECT_FALSE(Shown("Canvas/SuccessPanel"));
        EXPECT_EQ(Coins(), before);
    }
}

TEST_F(Outcome, WithoutATopBarTheWinIsStillMarkedAndSaved) {
    Enter();
    // The test's premise: if the scene ever gains a top bar, this stops the test instead of
    // letting it pass without checking its case.
    ASSERT_EQ(engine::FindObjectOfType<game::TopBarController>(true), nullptr);
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
    KillShot();
    Run("wait 3.7");
    EXPECT_TRUE(Shown("Canvas/SuccessPanel"));
    EXPECT_TRUE(Mission()->Completed);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LevelSaveData", ""), game::LevelsManager::Instance->CreateLevelDataJson());
}

TEST_F(Outcome, AReasonWordMissingFromTheLanguageTablesShowsItsKey) {
    Enter();
    // Removed from every language, so neither the chosen one nor another can supply the word. The
    // 1 in the call below is the Timing reason.
    for (const auto& language : game::LanguageManager::Instance->Languages) language->Words.erase("Timing");
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5\ncall Canvas PlayScreenController.FailedMission 1\nwait 3.2");
    EXPECT_TRUE(Shown("Canvas/FailedPanel"));
    EXPECT_EQ(TextAt("Canvas/FailedPanel/Panel/ReasonBox/Reason"), "Timing");
    EXPECT_EQ(TextAt("Canvas/FailedPanel/Panel/Message"), Mission()->FailMessage);
}

TEST_F(Outcome, PauseIsIgnoredDuringTheBulletFlightAndResumeLeavesTheControlsOffOnceTheMissionIsWon) {
    Enter();
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5");
    FlightStandIn& flight = Flight();
    // A distance of 50 makes a flight of 2 + 50 / 10 = 7 s on real time, with the time scale at 0
    // throughout.
    flight.Fire(50.0f);
    Run("wait 1");
    EXPECT_FALSE(Shown("Canvas/Hud/PlayControls/PauseButton")) << "no controls over the bullet camera";
    Run("call Canvas PlayScreenController.PauseMenu");
    EXPECT_FALSE(Shown("Canvas/InfoPanel")) << "no pause panel over the bullet camera";
    EXPECT_TRUE(play->IsGameStarted);
    // Together with the first second this makes 7.2 s, just past the end of the flight.
    Run("wait 6.2");
    ASSERT_TRUE(flight.finished);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Shown("Canvas/InfoPanel"));

    // Success pending: a pause holds the outcome; resuming only lets the clock run on to it.
    Run("wait 0.6");
    ASSERT_TRUE(play->IsSuccessPending());
    Run("call Canvas PlayScreenController.PauseMenu\nwait 5");
    EXPECT_TRUE(Shown("Canvas/InfoPanel"));
    EXPECT_FALSE(Shown("Canvas/SuccessPanel")) << "held by the pause";
    Run("tap Canvas/InfoPanel/Panel/PlayButton");
    // The same button starts and resumes the play, but with the success pending a resume must not
    // hand the controls back.
    EXPECT_FALSE(play->IsGameStarted);
    EXPECT_FALSE(Shown("Canvas/Hud/ZoomStrip"));
    EXPECT_FALSE(Shown("Canvas/Hud/PlayControls/FireButton"));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // More than the whole 3 s delay, so the panel is due however much of it had run before the
    // pause.
    Run("wait 3.1");
    EXPECT_TRUE(Shown("Canvas/SuccessPanel"));
    // The outcome panel is final: the pause does not open over it.
    play->PauseMenu();
    EXPECT_FALSE(Shown("Canvas/InfoPanel"));
    // An ignored pause must leave the clock alone as well as keep its panel closed.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace playscreen_testing
