// The menu's panels as a player reaches them: privacy consent at first launch, the back key, the closing delay,
// and leaving for the weapon and mission screens.
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"
#include "MenuFixture.h"

namespace mainmenu {
namespace {

// Plays the menu headless through driver scripts and direct controller calls, then checks which
// objects are active, which scene is loaded and what was stored. Run sends the taps, keys and
// waits, and Shown reads the result back by object path. OpenMenu points menu and energy at the
// running scene, so after a relaunch or a scene load Bind must run before either is used again.
// Case tables that need a fresh start call TearDown and SetUp by hand before OpenMenu; elsewhere
// state carries over from step to step.
TEST_F(MenuTest, PrivacyPanelAtFirstLaunchOnlyUntilAccepted) {
    struct Case {
        // Only a label for the failure trace; seed does the writing.
        const char* stored;
        std::function<void()> seed;
        bool shown;
    };
    // Only the integer 1 counts as accepted: 0, 2 and even the string "1" bring the panel up, as
    // an unset preference does.
    const Case cases[] = {
        {"nothing", [] {}, true},
        {"1", [] { engine::PlayerPrefs::SetInt("PrivacyPolicy", 1); }, false},
        {"0", [] { engine::PlayerPrefs::SetInt("PrivacyPolicy", 0); }, true},
        {"2", [] { engine::PlayerPrefs::SetInt("PrivacyPolicy", 2); }, true},
        {"text \"1\"", [] { engine::PlayerPrefs::SetString("PrivacyPolicy", "1"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case needs its own launch, because the seed has to run on the splash, before the
        // menu scene loads.
        TearDown();
        SetUp();
        OpenMenu(c.seed);
        EXPECT_EQ(Shown("Canvas/PrivacyPolicy"), c.shown);
    }

    // First launch: the consent covers the menu's buttons, but not the language chooser above it.
    TearDown();
    SetUp();
    // The empty seed matters: OpenMenu() without arguments stores PrivacyPolicy = 1, and the panel
    // would stay hidden.
    OpenMenu([] {});
    ASSERT_TRUE(Shown("Canvas/PrivacyPolicy"));
    // A refused tap is the wanted result here, so the script goes straight to the driver for its
    // return value and its error text, which names the covering panel.
    std::istringstream covered("tap Canvas/Menu/PlayButton");
    std::string error;
    EXPECT_FALSE(driver->Run(covered, "s", error));
    EXPECT_NE(error.find("covered by Canvas/PrivacyPolicy"), std::string::npos) << error;
    for (const char* free : {"Canvas/Language", "Canvas/ExitButton"}) {
        engine::GameObject* widget = engine::GameObject::FindPath(free);
        ASSERT_NE(widget, nullptr);
        // The hit may be a child of the widget, so the loop climbs the parents until it meets the
        // widget or runs out; a null result fails the check.
        engine::GameObject* hit = engine::ui::EventSystem::WidgetAt(*engine::ui::ScreenCenter(*widget));
        while (hit && hit != widget) hit = hit->parent();
        EXPECT_EQ(hit, widget) << free << " is covered";
    }
    // The back key still asks to quit, and its panel comes over the consent.
    Back();
    Run("wait 0.5\ntap Canvas/ExitPanel/Window/NoButton\nwait 0.6");
    EXPECT_FALSE(Shown("Canvas/ExitPanel"));
    EXPECT_TRUE(Shown("Canvas/PrivacyPolicy"));
    Run("tap Canvas/PrivacyPolicy/Window/AcceptButton");
    // Checked straight after the tap, with no wait: unlike the exit panel, the consent has no
    // closing delay.
    EXPECT_FALSE(Shown("Canvas/PrivacyPolicy"));
    Run("print pref PrivacyPolicy");
    EXPECT_EQ(Printed().back()["value"], 1);

    // Later starts, and a return from the weapon screen, no longer ask; the link can still show it.
    Run("quit");
    // No seed this time, so the 1 that keeps the panel hidden can only be the one stored by the
    // accept button.
    Launch();
    Run("wait-scene MainMenu 5");
    EXPECT_FALSE(Shown("Canvas/PrivacyPolicy"));
    Run("load WeaponScreen\nload MainMenu\nframes 1");
    // Loading the scenes replaced the menu, so the controller has to be fetched again before
    // OpenPrivacyLink is called on it.
    Bind();
    EXPECT_FALSE(Shown("Canvas/PrivacyPolicy"));
    menu->OpenPrivacyLink();
    EXPECT_TRUE(Shown("Canvas/PrivacyPolicy"));
}

TEST_F(MenuTest, BackKeyAsksToQuitUnlessABlockingPanelIsOpen) {
    struct Case {
        // Labels the trace and is also compared with "settings" at the end of the loop; renaming
        // that label would silently drop the check there.
        const char* open;
        std::function<void(game::MainMenuController&)> action;
        bool exitShown;
    };
    // Settings, store, more games and the bare isShare flag block the key, the last with no panel
    // open at all. The video and privacy panels do not.
    const Case cases[] = {
        {"nothing", [](auto&) {}, true},
        {"settings", [](auto& m) { m.OpenSettingsPopup(); }, false},
        {"store", [](auto& m) { m.OpenStorePopup(); }, false},
        {"more games", [](auto& m) { m.OpenMoreGamesPanel(); }, false},
        {"share flag from the scene", [](auto& m) { m.isShare = true; }, false},
        {"watch-a-video panel", [](auto& m) { m.OpenWatchVideoPanel(); }, true},
        {"privacy panel", [](auto& m) { m.OpenPrivacyLink(); }, true},
        // A closing panel stops blocking at once, while it is still on screen.
        {"settings closing", [](auto& m) { m.OpenSettingsPopup(); m.CloseSettingsPopup(); }, true},
        {"store closing", [](auto& m) { m.OpenStorePopup(); m.CloseStorePopup(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        // A fresh menu for each case, so a panel or flag left by the one before cannot decide the
        // result.
        TearDown();
        SetUp();
        OpenMenu();
        c.action(*menu);
        Back();
        EXPECT_EQ(Shown("Canvas/ExitPanel"), c.exitShown);
        // The back key never closes a panel.
        if (std::string(c.open) == "settings") {
            EXPECT_TRUE(Shown("Canvas/SettingPanel"));
        }
    }
}

TEST_F(MenuTest, ExitPanelTweensOpenAgainOnASecondBackAndClosesAfterHalfASecond) {
    OpenMenu();
    engine::GameObject* window = engine::GameObject::FindPath("Canvas/ExitPanel/Window");
    ASSERT_NE(window, nullptr);
    Back();
    Run("wait 0.5");
    EXPECT_NEAR(window->transform().localScale.x, 1.0f, 1e-3f);
    // Shrunk by hand: a second back key plays the opening tween again.
    window->transform().localScale = {0.7f, 0.7f, 1.0f};
    // If the second key press did nothing, the scale would stay at 0.7 instead of returning to 1.
    Back();
    Run("wait 0.5");
    EXPECT_NEAR(window->transform().localScale.x, 1.0f, 1e-3f);

    // The two 0.3 s waits fall on either side of the half-second delay: still shown at 0.3, gone
    // at 0.6.
    Run("tap Canvas/ExitPanel/Window/NoButton\nwait 0.3");
    EXPECT_TRUE(Shown("Canvas/ExitPanel"));  // the closing animation plays
    Run("wait 0.3");
    EXPECT_FALSE(Shown("Canvas/ExitPanel"));

    // Reopened within the closing delay, it stays open.
    menu->OpenExitPanel();
    // The close starts at 0 and would hide the panel at 0.5 s. Reopening at 0.2 must cancel it,
    // and the check at 0.8 comes well after that moment.
    menu->ExitNo();
    Run("wait 0.2");
    menu->OpenExitPanel();
    Run("wait 0.6");
    EXPECT_TRUE(Shown("Canvas/ExitPanel"));

    // Cleared first so that a true flag can only come from the Yes button, and cleared again
    // afterwards so that the request does not outlive this test.
    engine::Application::ResetQuit();
    Run("tap Canvas/ExitPanel/Window/YesButton");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    engine::Application::ResetQuit();
}

TEST_F(MenuTest, EveryPanelOpensFromItsButtonAndClosesFromItsOwn) {
    OpenMenu();
    struct Case {
        const char* button;
        const char* panel;
        const char* close;
    };
    const Case cases[] = {
        {"Canvas/BottomBar/SettingsButton", "Canvas/SettingPanel", "Canvas/SettingPanel/Window/CloseButton"},
        {"Canvas/BottomBar/StoreButton", "Canvas/StorePanel", "Canvas/StorePanel/Window/CloseButton"},
        {"Canvas/BottomBar/VideoButton", "Canvas/WatchVideoPanel", "Canvas/WatchVideoPanel/Window/CloseButton"},
        {"Canvas/BottomBar/MoreGamesButton", "Canvas/MoreGamesPanel", "Canvas/MoreGamesPanel/Window/CloseButton"},
        {"Canvas/ExitButton", "Canvas/ExitPanel", "Canvas/ExitPanel/Window/NoButton"},
    };
    // One menu serves all the rows, so each panel has to be closed before the next button is
    // tapped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (!game::AdsManager::kBuilt && std::string(c.button) == "Canvas/BottomBar/VideoButton") {
            EXPECT_FALSE(Shown(c.button)) << "a build without adverts hides the button";
            continue;
        }
        Run(std::string("tap ") + c.button + "\nwait 0.5");
        EXPECT_TRUE(Shown(c.panel));
        // 0.6 s outlasts the half-second closing delay; a shorter wait would find the panel still
        // shown.
        Run(std::string("tap ") + c.close + "\nwait 0.6");
        EXPECT_FALSE(Shown(c.panel));
        // Hiding the panel is not enough: these open flags must be clear again too.
        EXPECT_FALSE(menu->isSetting || menu->isStore || menu->isMoreGames);
    }
}

TEST_F(MenuTest, SettingsOpenReportsToTheAdManagerAndItsTogglesWork) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    OpenMenu();
    // The ad manager has to exist before the settings open, since the log line expected below
    // reports that moment.
    AddAds();
    engine::LogCapture log;
    Run("tap Canvas/BottomBar/SettingsButton\nwait 0.5");
    EXPECT_TRUE(menu->isSetting);
    EXPECT_TRUE(log.Contains("OnSettings called ---- Zembric"));
    Run("tap Canvas/SettingPanel/Window/Rows/MusicRow/OffButton\nprint pref MusicVolume");
    // Music off is stored as a volume of 0.0, whereas the blood switch below stores an integer.
    EXPECT_EQ(Printed().back()["value"], 0.0);
    EXPECT_TRUE(Shown("Canvas/SettingPanel/Window/Rows/MusicRow/OffButton/Selected"));
    EXPECT_FALSE(Shown("Canvas/SettingPanel/Window/Rows/MusicRow/OnButton/Selected"));
    Run("tap Canvas/SettingPanel/Window/Rows/BloodRow/OffButton\nprint pref bloodactive");
    EXPECT_EQ(Printed().back()["value"], 0);
    EXPECT_TRUE(Shown("Canvas/SettingPanel/Window/Rows/BloodRow/OffButton/Selected"));
}

TEST_F(MenuTest, AScreenButtonLeavesAfterHalfASecondAndASecondPressIsIgnored) {
    if (!game::AdsManager::kBuilt) GTEST_SKIP() << "adverts are left out of this build";
    struct Case {
        const char* button;
        // Pressed while the first button's delay is running. In the weapons row it is a different
        // button, so the first press must decide the scene.
        const char* second;
        const char* scene;
    };
    const Case cases[] = {
        {"Canvas/Menu/PlayButton", "Canvas/Menu/PlayButton", "WeaponScreen"},
        {"Canvas/Menu/WeaponsButton", "Canvas/Menu/MissionsButton", "WeaponScreen"},
        {"Canvas/Menu/MissionsButton", "Canvas/Menu/MissionsButton", "MissionScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        OpenMenu();
        AddAds();
        engine::LogCapture log;
        Run(std::string("tap ") + c.button + "\ntap " + c.second);  // two frames each
        EXPECT_TRUE(menu->IsLeaving());
        Run("wait 0.3");
        EXPECT_FALSE(Shown("Canvas/Loading"));  // not before 0.5 s
        int gameplay = 0;
        // Each matching line adds 1; had the second press been accepted too, the total would be 2.
        for (const auto& line : log.Lines()) gameplay += line.find("OnLoadingGameplay called") != std::string::npos;
        EXPECT_EQ(gameplay, 1);
        Run(std::string("wait-scene ") + c.scene + " 5");
        EXPECT_EQ(State()["scene"], c.scene);
        EXPECT_FALSE(log.Contains("already loading"));
    }
}

TEST_F(MenuTest, RemoveCoinTestLowersEnergyByOne) {
    OpenMenu();
    // A known start, so the result does not depend on the energy the menu opened with.
    energy->SetEnergy(3);
    menu->RemoveCoinTest();
    EXPECT_EQ(energy->Energy(), 2);
}

}  // namespace
}  // namespace mainmenu
