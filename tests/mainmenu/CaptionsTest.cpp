// Every caption of the main menu and its panels comes from the language tables, in each of the five languages.
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/data/LanguageItem.h"
#include "game/data/LanguageManager.h"
#include "MenuFixture.h"

namespace mainmenu {
namespace {

void Collect(engine::GameObject& object, std::vector<engine::GameObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.children()) Collect(*child, out);
}

// Texts that are not words (besides the close crosses and the energy readouts): the game's name, the live percentage and the chooser's own caption
// (the language's name in that language).
const std::set<std::string> kNotWords = {"Canvas/Title", "Canvas/Loading/Percent", "Canvas/Language/Label",
                                         "Canvas/SettingPanel/Window/Rows/LookSpeedRow/Value"};

/// Signs and numbers ("+", "150%") read the same in every language.
bool NoLetters(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

TEST_F(MenuTest, EveryCaptionIsAWordOfTheActiveLanguage) {
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE("language " + std::to_string(id));
        TearDown();
        SetUp();
        OpenMenu();
        game::LanguageManager* languages = game::LanguageManager::Instance;
        ASSERT_NE(languages, nullptr);
        languages->ChangeLanguage(id);
        ASSERT_EQ(languages->ActiveLanguage->Id, id);
        engine::GameObject* canvas = engine::GameObject::FindPath("Canvas");
        ASSERT_NE(canvas, nullptr);

        // Show every panel once, so each caption has started and looked its word up.
        std::vector<engine::GameObject*> all;
        Collect(*canvas, all);
        engine::LogCapture log;
        // Twice: the settings panel hides one of the blood states as it starts.
        for (int pass = 0; pass < 2; ++pass) {
            for (engine::GameObject* o : all) o->SetActive(true);
            Run("frames 1");
        }
        EXPECT_FALSE(log.Contains("is missing")) << "a word is missing from the table";

        int words = 0;
        for (engine::GameObject* o : all) {
            auto* text = o->GetComponent<engine::ui::Text>();
            if (!text) continue;
            const std::string path = o->Path();
            if (kNotWords.count(path) || text->text == "X" || NoLetters(text->text)) continue;
            if (o->GetComponent<game::MenuEnergyHud>()) {
                EXPECT_EQ(text->text, "5 / 5") << path;  // a number in every language
                continue;
            }
            auto* item = o->GetComponent<game::LanguageItem>();
            ASSERT_NE(item, nullptr) << path << " shows \"" << text->text << "\" without a word id";
            const auto& table = languages->ActiveLanguage->Words;
            ASSERT_TRUE(table.count(item->Id)) << path << ": no word " << item->Id;
            EXPECT_EQ(text->text, table.at(item->Id)) << path;
            ++words;
        }
        EXPECT_GT(words, 30);
    }
}

TEST_F(MenuTest, ChangingTheLanguageRewritesTheOpenMenu) {
    OpenMenu();
    Run("tap Canvas/BottomBar/SettingsButton\nwait 0.5\ndropdown Canvas/Language 4\nframes 1");
    EXPECT_EQ(engine::GameObject::FindPath("Canvas/Menu/PlayButton/Label")->GetComponent<engine::ui::Text>()->text,
              "Играть");
    EXPECT_EQ(engine::GameObject::FindPath("Canvas/SettingPanel/Window/Title")->GetComponent<engine::ui::Text>()->text,
              "Настройки");
}

}  // namespace
}  // namespace mainmenu
