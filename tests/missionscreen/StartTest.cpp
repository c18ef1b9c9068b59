// Starting a mission from the mission screen: the energy it takes, the energy popup when there is none, a second
// press while the switch runs, and the weak-rifle warning with its popup.
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "MissionScreenFixture.h"

namespace missionscreen {
namespace {

using MissionStart = MissionScreenTest;

/// Spreads a scene load over many frames, so the screen that started it can be watched meanwhile.
struct SlowLoads {
    int saved = engine::SceneManager::asyncObjectsPerFrame;
    SlowLoads() { engine::SceneManager::asyncObjectsPerFrame = 1; }
    ~SlowLoads() { engine::SceneManager::asyncObjectsPerFrame = saved; }
};

TEST_F(MissionStart, EnergyAboveZeroStartsWhateverTheCostReadsAndNoneOpensThePopup) {
    const struct {
        int energy;
        bool starts;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("energy " + std::to_string(c.energy));
        Open();
        Levels().ActiveMission()->EnergyConsume = 3;  // shown, never compared
        Levels().SetActiveMission(Levels().ActiveMission());
        EXPECT_EQ(TextAt(kDetail + "EnergyCost/Value"), "3");
        Energy().SetEnergy(c.energy);
        engine::LogCapture log;
        SlowLoads slow;
        Run("tap Canvas/MissionDetail/StartButton");
        EXPECT_EQ(log.Contains("Start the Game Now"), c.starts);
        if (c.starts) {
            EXPECT_EQ(Energy().Energy(), 0);
            EXPECT_TRUE(Shown("Canvas/Loading"));
            EXPECT_EQ(At("Canvas/EnergyBuyPopup"), nullptr);
            Run("wait-scene PlayScene 20");
        } else {
            EXPECT_EQ(Energy().Energy(), 0);
            EXPECT_FALSE(Shown("Canvas/Loading"));
            EXPECT_TRUE(Shown("Canvas/EnergyBuyPopup"));
            Run("frames 30");
            EXPECT_EQ(State()["scene"], "MissionScreen");
        }
        Run("quit");
    }
}

TEST_F(MissionStart, ASecondPressOnAnySwitchIsIgnoredSoEnergyIsSpentOnce) {
    Open();
    ASSERT_EQ(Energy().Energy(), 5);
    engine::LogCapture log;
    SlowLoads slow;
    // The overlay covers the screen at once, so a second finger cannot reach the buttons; a handler bound
    // twice, or a script, still can.
    Run("call Canvas MissionScreenController.StartGame\ncall Canvas MissionScreenController.StartGame\n"
        "call Canvas MissionScreenController.BackClicked\nframes 1\ncall Canvas MissionScreenController.StartGame");
    EXPECT_EQ(Energy().Energy(), 4);
    EXPECT_TRUE(screen->IsLeaving());
    EXPECT_FALSE(Pressable(kDetail + "StartButton"));
    int starts = 0;
    for (const auto& line : log.Lines()) starts += line.find("Start the Game Now") != std::string::npos;
    EXPECT_EQ(starts, 1);
    Run("wait-scene PlayScene 20");  // not the weapon screen the back press asked for
    EXPECT_EQ(Energy().Energy(), 4);

    // Back, then start: the mission is not started on the way out.
    Run("load MissionScreen\nframes 2\ncall Canvas MissionScreenController.BackClicked\n"
        "call Canvas MissionScreenController.StartGame\nframes 2");
    EXPECT_EQ(State()["scene"], "WeaponScreen");
    EXPECT_EQ(Energy().Energy(), 4);
}

TEST_F(MissionStart, WeakRifleWarningOnlyBelowTheTargetsHealth) {
    Open();
    game::WeaponsManager* weapons = game::WeaponsManager::Instance;
    ASSERT_TRUE(weapons && weapons->SelectedWeapon);
    const int damage = weapons->SelectedWeapon->Damage();
    const struct {
        int health;
        bool warned;
    } cases[] = {{damage - 1, false}, {damage, false}, {damage + 1, true}, {damage + 500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE("health " + std::to_string(c.health) + " against damage " + std::to_string(damage));
        Levels().ActiveMission()->Health = c.health;
        Levels().SetActiveMission(Levels().ActiveMission());
        EXPECT_EQ(Shown(kDetail + "DamageWarning"), c.warned);
    }
}

TEST_F(MissionStart, WeakRifleWarningOpensThePopupThatLeadsToTheArsenal) {
    Open();
    Levels().ActiveMission()->Health = game::WeaponsManager::Instance->SelectedWeapon->Damage() + 1;
    Levels().SetActiveMission(Levels().ActiveMission());
    Run("tap Canvas/MissionDetail/DamageWarning");
    ASSERT_TRUE(Shown("Canvas/DamageAlertPopup"));
    EXPECT_EQ(TextAt("Canvas/DamageAlertPopup/Panel/Title"), "Weapon too weak!");
    // It covers the whole canvas, so the screen below takes no taps while it is open.
    auto* popup = At("Canvas/DamageAlertPopup")->GetComponent<engine::ui::RectTransform>();
    EXPECT_FLOAT_EQ(popup->LocalRect().size.x, At("Canvas")->GetComponent<engine::ui::Canvas>()->Size().x);
    Run("tap Canvas/DamageAlertPopup/Panel/CloseButton\nframes 1");
    EXPECT_EQ(At("Canvas/DamageAlertPopup"), nullptr);
    EXPECT_EQ(State()["scene"], "MissionScreen");

    Run("tap Canvas/MissionDetail/DamageWarning");
    engine::LogCapture log;
    Run("call Canvas/DamageAlertPopup DamageAlertPopupScript.GoToArsenal\n"
        "call Canvas/DamageAlertPopup DamageAlertPopupScript.GoToArsenal");
    EXPECT_TRUE(log.Contains("already going to the weapon screen"));
    Run("frames 2");
    EXPECT_EQ(State()["scene"], "WeaponScreen");
    EXPECT_EQ(Energy().Energy(), 5);
}

}  // namespace
}  // namespace missionscreen
