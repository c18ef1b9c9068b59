// The language chosen on the main menu's chooser is kept across a restart with the same data folder.
#include <gtest/gtest.h>

#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

using Language = ScenarioTest;

TEST_F(Language, ChoiceFromTheDropdownSurvivesARestart) {
    Launch();
    Run("wait-scene MainMenu 5\ndropdown Canvas/Language 3\nprint text Canvas/Language/Heading");
    EXPECT_EQ(Printed().back()["text"], "Langue");
    EXPECT_EQ(State()["languageId"], 3);
    Run("quit");

    Launch();
    Run("wait-scene MainMenu 5\nprint text Canvas/Language/Label\nprint text Canvas/Language/Heading");
    auto lines = Printed();
    EXPECT_EQ(lines[0]["text"], "Français");
    EXPECT_EQ(lines[1]["text"], "Langue");
    EXPECT_EQ(State()["languageId"], 3);
}

}  // namespace
}  // namespace scenario
