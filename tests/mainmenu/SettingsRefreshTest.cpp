// The menu's settings window under the options popup: what the popup changes shows in the window as soon as
// the popup closes, and the window's own switches then start from the new state.
#include <gtest/gtest.h>

#include "tests/mainmenu/MenuFixture.h"

namespace mainmenu {
namespace {

TEST_F(MenuTest, TheSettingsWindowFollowsWhatTheOptionsPopupChanged) {
    OpenMenu();
    const std::string window = "Canvas/SettingPanel/Window";
    Run("tap Canvas/BottomBar/SettingsButton\nwait 0.5");
    ASSERT_TRUE(Shown((window + "/MusicRow/OnButton/Selected").c_str()));
    ASSERT_TRUE(Shown((window + "/BloodRow/BloodButton/OnState").c_str()));

    Run("tap " + window + "/OptionsButton\nframes 2");
    const std::string popup = "Canvas/SettingsPopup/Panel";
    ASSERT_TRUE(Shown(popup.c_str()));
    Run("tap " + popup + "/MusicOffButton\ntap " + popup + "/SoundOffButton\ntap " + popup + "/BloodButton\n"
        "tap " + popup + "/CloseButton\nframes 2");
    ASSERT_FALSE(Shown(popup.c_str()));

    EXPECT_FALSE(Shown((window + "/MusicRow/OnButton/Selected").c_str()));
    EXPECT_TRUE(Shown((window + "/MusicRow/OffButton/Selected").c_str()));
    EXPECT_TRUE(Shown((window + "/SoundRow/OffButton/Selected").c_str()));
    EXPECT_FALSE(Shown((window + "/BloodRow/BloodButton/OnState").c_str()));
    EXPECT_TRUE(Shown((window + "/BloodRow/BloodButton/OffState").c_str()));

    // One press of the window's blood switch turns blood back on (not off a second time from a stale copy).
    Run("tap " + window + "/BloodRow/BloodButton\nprint pref bloodactive");
    EXPECT_EQ(Printed().back()["value"], 1);
    EXPECT_TRUE(Shown((window + "/BloodRow/BloodButton/OnState").c_str()));
}

}  // namespace
}  // namespace mainmenu
