// The driver's printed lines are valid UTF-8 whatever the store holds: a key or a value that is not UTF-8 (a
// damaged store, a stray write) prints with U+FFFD in place of its bad bytes instead of ending the run.
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

using Print = ScenarioTest;

TEST_F(Print, PrefsThatAreNotUtf8PrintAsReplacementCharacters) {
    Launch();
    Run("wait-scene MainMenu 10");
    engine::PlayerPrefs::SetString("Name\xff", "caf\xe9 \xc3");  // Latin-1 and a cut-off sequence
    Run("print pref \"Name\xff\"\nprint pref \"Name\xff\"");
    auto lines = Printed();  // parsing fails on a line that is not UTF-8
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["pref"], "Name\xef\xbf\xbd");
    EXPECT_EQ(lines[0]["value"], "caf\xef\xbf\xbd \xef\xbf\xbd");
    EXPECT_EQ(lines[1], lines[0]) << "the run goes on after it";
}

}  // namespace
}  // namespace scenario
