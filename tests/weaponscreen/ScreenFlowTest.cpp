// The weapon screen's states and ways out: the turntable, the upgrade buttons after a change of rifle, the
// panel actions, and scene switches that start once however often they are pressed.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "tests/weaponscreen/WeaponScreenFixture.h"

namespace weaponscreen {
namespace {

using game::Enums;

float YawOf(engine::GameObject* model) { return engine::Transform::EulerFromQuat(model->transform().rotation()).y; }

TEST_F(WeaponScreenTest, SwipesTurnTheRifleExceptInTheUpgradeStateWhereItFacesFront) {
    Open();
    engine::GameObject* model = Screen()->SelectedWeapon.Get();
    ASSERT_NE(model, nullptr);
    // A swipe to the left turns the rifle (-30 degrees per pixel and second of swipe).
    Run("touch begin 1 900 400\nframes 1\ntouch move 1 700 400\nframes 1\ntouch end 1 700 400\nframes 90");
    float turned = Screen()->weaponTargetAngle;
    EXPECT_GT(std::abs(turned), 50.0f);
    EXPECT_GT(std::abs(YawOf(model)), 5.0f);

    Run("tap Canvas/BottomMenu/UpgradeButton\nframes 120");
    EXPECT_EQ(Screens().ActiveScreen, Enums::Screen::WeaponUpgrade);
    EXPECT_FLOAT_EQ(Screen()->weaponTargetAngle, 0.0f);
    EXPECT_NEAR(YawOf(model), 0.0f, 0.5f) << "the rifle turns back to face front";
    Run("touch begin 1 700 420\nframes 1\ntouch move 1 500 420\nframes 1\ntouch end 1 500 420\nframes 30");
    EXPECT_FLOAT_EQ(Screen()->weaponTargetAngle, 0.0f);
    EXPECT_NEAR(YawOf(model), 0.0f, 0.5f) << "swipes do not turn it while a part is picked";

    // Back in the bottom menu, swipes turn it again.
    Run("tap Canvas/BackButton\nframes 40");
    Run("touch begin 1 700 420\nframes 1\ntouch move 1 800 420\nframes 1\ntouch end 1 800 420\nframes 30");
    EXPECT_GT(std::abs(Screen()->weaponTargetAngle), 20.0f);
}

TEST_F(WeaponScreenTest, TheUpgradeButtonsDescribeTheRifleEquippedWhenThePanelOpens) {
    Open();
    // The SVD's muzzle is fully upgraded; the Remington's is not.
    game::Weapon& svd = *Weapons().GetWeaponWithName("Dragunov SVD");
    int top = 0;
    while (svd.StepAt(Enums::Upgrade::Muzzle, top + 1)) ++top;
    ASSERT_GT(top, 0);
    svd.UpgradeLevels[Enums::Upgrade::Muzzle] = top;
    Weapons().WeaponPurchased("Remington M24");
    Run("load WeaponScreen\nframes 2");
    Run("tap Canvas/BottomMenu/UpgradeButton\nframes 40");
    EXPECT_FALSE(Upgrades()->MuzzleBtn->interactable);
    EXPECT_TRUE(Upgrades()->ScopeBtn->interactable);
    EXPECT_EQ(TextAt(std::string(kUpgrades) + "/MuzzleButton/Level"), "Max");
    EXPECT_EQ(TextAt(std::string(kUpgrades) + "/ScopeButton/Level"), "0/" + std::to_string(svd.WeaponUpgrades.Find(Enums::Upgrade::Scope)->size()));

    // Change rifle in the list, then open the upgrade panel again: the buttons follow the Remington.
    Run("tap Canvas/BackButton\nframes 40\ntap Canvas/BottomMenu/WeaponsButton\nframes 40");
    Run(std::string("tap ") + kList + "/Entry1\nframes 2\ntap " + kList + "/SelectButton\nframes 2");
    ASSERT_EQ(Weapons().SelectedWeapon->Name, "Remington M24");
    Run("tap Canvas/BackButton\nframes 40\ntap Canvas/BottomMenu/UpgradeButton\nframes 40");
    EXPECT_TRUE(Upgrades()->MuzzleBtn->interactable);
    EXPECT_NE(TextAt(std::string(kUpgrades) + "/MuzzleButton/Level"), "Max");
    Run(std::string("tap ") + kUpgrades + "/MuzzleButton\nframes 2");
    ASSERT_NE(Upgrades()->SelectedUpgrade, nullptr);
    EXPECT_EQ(Upgrades()->SelectedUpgrade->Level, 1);

    // Asked for a step that does not exist (the SVD again, its muzzle at the top): shown as fully upgraded.
    Weapons().SelectWeapon("Dragunov SVD");
    Run(std::string("call ") + kUpgrades + " UpgradeMenuControler.ShowUpgradeInfo 0\nframes 1");
    EXPECT_EQ(Upgrades()->SelectedUpgrade, nullptr);
    EXPECT_FALSE(Upgrades()->MuzzleBtn->interactable);
    EXPECT_FALSE(Shown(std::string(kUpgrades) + "/BuyButton"));
    int coins = Coins().Coin();
    Run(std::string("call ") + kUpgrades + " UpgradeMenuControler.BuyUpgrade\nframes 1");
    EXPECT_EQ(Coins().Coin(), coins);
    EXPECT_EQ(svd.LevelOf(Enums::Upgrade::Muzzle), top);
}

TEST_F(WeaponScreenTest, PanelActionsAndTheThreeStates) {
    Open();
    EXPECT_EQ(Screens().ActiveScreen, Enums::Screen::Weapon);
    EXPECT_FALSE(Shown(kUpgrades));
    Run("call Canvas WeaponsScreenController.OnClickAction OpenUpgradePanel\nframes 40");
    EXPECT_EQ(Screens().ActiveScreen, Enums::Screen::WeaponUpgrade);
    EXPECT_TRUE(Shown(kUpgrades));
    // Closing the panel by its action only animates it; the state stays.
    Run("call Canvas WeaponsScreenController.OnClickAction CloseUpgradePanel\nframes 40");
    EXPECT_EQ(Screens().ActiveScreen, Enums::Screen::WeaponUpgrade);
    for (const char* other : {"Play", "OpenSettingsPanel", "CloseSettingsPanel", "NoSuchAction"})
        Run(std::string("call Canvas WeaponsScreenController.OnClickAction ") + other);
    EXPECT_EQ(Screens().ActiveScreen, Enums::Screen::WeaponUpgrade);
    Run("call Canvas WeaponsScreenController.BackClicked\nframes 40");
    EXPECT_EQ(Screens().ActiveScreen, Enums::Screen::Weapon);

    // The other way into the upgrade state moves the panel into place.
    Run("call Canvas WeaponsScreenController.OpenUpgradeScreen\nwait 1.1");
    EXPECT_EQ(Screens().ActiveScreen, Enums::Screen::WeaponUpgrade);
    auto* rect = At<engine::ui::RectTransform>(kUpgrades);
    EXPECT_NEAR(rect->anchoredPosition.x, Screen()->UpgradeMenuToPosition.x, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition.y, Screen()->UpgradeMenuToPosition.y, 0.01f);
    // Settings open the shared settings popup over the screen.
    Run("call Canvas WeaponsScreenController.BackClicked\nframes 40\ntap Canvas/BottomMenu/SettingsButton\nframes 2");
    EXPECT_TRUE(Shown("Canvas/Overlay/SettingsPopup"));
    // Its close takes the popup away, and only the popup: the overlay keeps the store popup.
    Run("tap Canvas/Overlay/SettingsPopup/Panel/CloseButton\nframes 2");
    EXPECT_EQ(engine::GameObject::FindPath("Canvas/Overlay/SettingsPopup"), nullptr);
    EXPECT_NE(engine::GameObject::FindPath("Canvas/Overlay/StorePopup"), nullptr);
    Run("tap Canvas/BottomMenu/SettingsButton\nframes 2");
    Run("call Canvas WeaponsScreenController.OpenUpgradeScreen\nframes 2");
    // The phone's back key is the back button.
    Run("key down Escape\nframes 1\nkey up Escape\nframes 40");
    EXPECT_EQ(Screens().ActiveScreen, Enums::Screen::Weapon);
}

TEST_F(WeaponScreenTest, ASecondPressOnAWayOutIsIgnored) {
    struct Case {
        const char* what;
        const char* first;   // the button pressed
        const char* second;  // what is pressed while the menu closes
        const char* scene;
    };
    const Case cases[] = {
        {"play, then back", "Canvas/BottomMenu/PlayButton", "BackClicked", "MissionScreen"},
        {"back, then play", "Canvas/BackButton", "GoToMissionScreen", "MainMenu"},
        {"play twice", "Canvas/BottomMenu/PlayButton", "GoToMissionScreen", "MissionScreen"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run("load WeaponScreen\nframes 40");
        Run(std::string("tap ") + c.first + "\nframes 3");
        EXPECT_TRUE(Screen()->IsLeaving());
        Run(std::string("call Canvas WeaponsScreenController.") + c.second);
        Run(std::string("wait-scene ") + c.scene + " 10\nwait 2");
        EXPECT_EQ(State()["scene"], c.scene) << "the first way out wins and no second load follows";
    }
}

}  // namespace
}  // namespace weaponscreen
