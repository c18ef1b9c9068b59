// The one settings dialog: sound and play options together, the current state of every switch filled in, and a
// help line that says what the option last touched does as it now stands.
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "game/wallet/SettingsManager.h"
#include "tests/mainmenu/MenuFixture.h"

namespace mainmenu {
namespace {

// Presses the switches of the settings panel and compares three things: the stored preference, the
// Selected marker on each button and the help line shown. Both tests open the panel from the
// bottom bar and build their object paths from rows. Presses build on one another within a test,
// and TearDown puts the look, hand, colour and text size settings back before the base class ends
// the game.
class SettingsDialog : public MenuTest {
protected:
    void TearDown() override {
        // These are static members, so without the reset a switch left on by one test would still
        // be on in the next.
        game::SettingsManager::INVERT_LOOK = game::SettingsManager::LEFT_HANDED = false;
        game::SettingsManager::COLOUR_SAFE_PEOPLE = false;
        game::SettingsManager::SetTextSize(100);
        MenuTest::TearDown();
    }
    // Takes the newest printed entry, so the value belongs to the print just run. It stays JSON,
    // and the caller picks the type.
    nlohmann::json Pref(const std::string& key) {
        Run("print pref " + key);
        return Printed().back()["value"];
    }
    const std::string rows = "Canvas/SettingPanel/Window/Rows/";
};

TEST_F(SettingsDialog, EverySwitchShowsItsStateFilledInAndStoresWhatIsPressed) {
    OpenMenu();
    Run("tap Canvas/BottomBar/SettingsButton\nwait 0.6");
    EXPECT_EQ(engine::GameObject::FindPath("Canvas/SettingPanel/Window/OptionsButton"), nullptr)
        << "no second dialog behind the first";
    struct Case {
        const char* row;
        const char* key;
        // Stored values as doubles, so that volumes (1.0 and 0.0) and integer switches (1 and 0)
        // fit one table.
        double on, off;
        bool onAtFirst;
    };
    const Case cases[] = {
        {"MusicRow", "MusicVolume", 1.0, 0.0, true},      {"SoundRow", "OtherVolume", 1.0, 0.0, true},
        {"BloodRow", "bloodactive", 1, 0, true},          {"InvertLookRow", "InvertLook", 1, 0, false},
        {"LeftHandedRow", "LeftHanded", 1, 0, false},     {"ColourSafeRow", "ColourSafePeople", 1, 0, false},
    };
    for (const Case& c : cases) {
        const std::string row = rows + c.row;
        auto selected = [&](const char* button) { return Shown((row + "/" + button + "/Selected").c_str()); };
        EXPECT_EQ(selected("OnButton"), c.onAtFirst) << c.row;
        // Together with the line above this demands exactly one marker: never both, never none.
        EXPECT_NE(selected("OffButton"), c.onAtFirst) << c.row;
        // Covers both changes and both repeats. Invert look, which starts off, must store 1, 1, 0,
        // 0, 1.
        for (bool on : {true, true, false, false, true}) {  // a second press of the state in force changes nothing
            Run("tap " + row + (on ? "/OnButton" : "/OffButton") + "\nframes 1");
            EXPECT_DOUBLE_EQ(Pref(c.key).get<double>(), on ? c.on : c.off) << c.row << (on ? " on" : " off");
            EXPECT_EQ(selected("OnButton"), on) << c.row;
            EXPECT_EQ(selected("OffButton"), !on) << c.row;
        }
    }
    Run("tap " + rows + "TextSizeRow/Size125\nframes 1");
    EXPECT_EQ(Pref("TextSize"), 125);
    EXPECT_TRUE(Shown((rows + "TextSizeRow/Size125/Selected").c_str()));
    // Choosing one size must also clear the marker of the size in force before.
    EXPECT_FALSE(Shown((rows + "TextSizeRow/Size100/Selected").c_str()));
}

TEST_F(SettingsDialog, TheHelpLineDescribesTheOptionAsItNowStands) {
    OpenMenu();
    Run("tap Canvas/BottomBar/SettingsButton\nwait 0.6");
    auto help = [&](const char* line) { return Shown((rows + "Help/" + line).c_str()); };
    // Each step: the button pressed, then the one help line that must be shown.
    const std::pair<const char*, const char*> steps[] = {
        {nullptr, "InvertLookHelpOff"},  // at opening, invert is off: dragging up looks up
        {"InvertLookRow/OnButton", "InvertLookHelp"},
        {"InvertLookRow/OffButton", "InvertLookHelpOff"},
        {"LeftHandedRow/OnButton", "LeftHandedHelp"},
        {"LeftHandedRow/OffButton", "LeftHandedHelpOff"},
        {"ColourSafeRow/OnButton", "ColourSafePeopleHelp"},
        {"ColourSafeRow/OffButton", "ColourSafePeopleHelpOff"},
        {"LookSpeedRow/UpButton", "LookSpeedHelp"},
        {"TextSizeRow/Size150", "TextSizeHelp"},
    };
    // All the help lines are checked at every step, so a line left over from the previous option
    // fails as surely as a missing one.
    const char* lines[] = {"InvertLookHelp", "InvertLookHelpOff", "LeftHandedHelp", "LeftHandedHelpOff", "ColourSafePeopleHelp",
                           "ColourSafePeopleHelpOff", "LookSpeedHelp", "TextSizeHelp"};
    // The order matters: each Off press follows the On press of the same row, so it is a real
    // change.
    for (const auto& [press, expected] : steps) {
        // A null press stands for the panel as it opened, before anything is touched.
        if (press) Run("tap " + rows + press + "\nframes 1");
        for (const char* line : lines)
            EXPECT_EQ(help(line), std::string(line) == expected) << (press ? press : "opening") << ": " << line;
    }
    // The last step left the text size line showing, so this text is read from a hidden object.
    // The wording is English because OpenMenu launches with en-US.
    EXPECT_EQ(engine::GameObject::FindPath(rows + "Help/InvertLookHelpOff")->GetComponent<engine::ui::Text>()->text,
              "Dragging up looks up. Turn on to look down instead, as with a flight stick.");
}

}  // namespace
}  // namespace mainmenu
