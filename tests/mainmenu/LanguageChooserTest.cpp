// The language chooser shows the active language however it was changed, so picking any language from it,
// the one it showed before included, takes effect.
#include <gtest/gtest.h>

#include "game/data/LanguageManager.h"
#include "tests/mainmenu/MenuFixture.h"

namespace mainmenu {
namespace {

TEST_F(MenuTest, TheLanguageChooserFollowsAChangeMadeElsewhere) {
    OpenMenu();
    auto caption = [&] {
        Run("print text Canvas/Language/Label");
        return Printed().back()["text"].get<std::string>();
    };
    ASSERT_EQ(caption(), "English");
    game::LanguageManager::Instance->ChangeLanguage(4);
    Run("frames 1");
    EXPECT_EQ(caption(), "Русский");
    Run("print text Canvas/Language/Heading");
    EXPECT_EQ(Printed().back()["text"], "Язык");

    // English again from the chooser: a real change, not the value it was already showing.
    Run("dropdown Canvas/Language 0\nframes 1");
    EXPECT_EQ(game::LanguageManager::Instance->ActiveLanguage->Id, 0);
    EXPECT_EQ(caption(), "English");
    Run("print pref Language");
    EXPECT_EQ(Printed().back()["value"], 0);
}

}  // namespace
}  // namespace mainmenu
