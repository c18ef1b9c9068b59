// The language manager: the stored choice, the campaign reloaded in the language, and the change event.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/core/Log.h"
#include "game/data/LanguageManager.h"

namespace game::test {
namespace {

using LanguageTest = DataTest;

// Starts the managers on fixture content, switches languages and checks the active language, the
// stored setting, the reloaded campaign and the order of events. Languages are chosen by id but
// listed by index, and the two differ: id 2 sits at index 1. The preference store outlives
// Restart, which is how a later start sees an earlier choice, while pointers to managers from
// before a Restart must not be used again. The tests further down add the text items and the
// chooser that listen to the language manager.
TEST_F(LanguageTest, AFreshInstallActivatesLanguageZeroAndStoresNothing) {
    auto m = Launch();
    EXPECT_EQ(LanguageManager::Instance, m.language);
    ASSERT_EQ(m.language->Languages.size(), 2u);
    EXPECT_EQ(m.language->Languages[1]->Id, 2);  // given as "2"
    EXPECT_EQ(m.language->Languages[1]->Words.at("Resume"), "Weiter");
    ASSERT_NE(m.language->ActiveLanguage, nullptr);
    EXPECT_EQ(m.language->ActiveLanguage->Name, "English");
    EXPECT_EQ(m.language->GetIndexOfLanguage(), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Language"));
}

TEST_F(LanguageTest, AChangeKeepsTheActiveMissionWithNewTextsAndAWonMissionStaysWon) {
    auto m = Launch();
    m.levels->ChangeMissionGroup(3);
    m.levels->ActiveMission()->Completed = true;  // won, as the play screen does it
    m.levels->SaveGame();
    // The position is now mission 1 of group 3, while the first group is still unfinished. A
    // reload that searched for the first open mission would land elsewhere, so the checks below
    // show that the position is kept.
    m.levels->NextMission();

    std::vector<std::string> order;
    m.levels->MissionChanged.Subscribe([&](MissionPtr) { order.push_back("mission"); });
    m.language->LanguageChanged.Subscribe([&] {
        order.push_back("language:" + m.levels->ActiveCity()->Name);  // the campaign is already reloaded
    });
    m.language->ChangeLanguage(2);

    // The campaign manager raises its events before the language event does the rest, so a
    // LanguageChanged listener can read the new campaign. The mission event comes just once.
    EXPECT_EQ(order, (std::vector<std::string>{"mission", "language:Hafen"}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language"), 2);
    EXPECT_EQ(m.language->GetIndexOfLanguage(), 1);
    EXPECT_EQ(m.levels->ActiveCity()->Id, 0);
    EXPECT_EQ(m.levels->ActiveMissionGroup()->Name, "Markt");
    EXPECT_EQ(m.levels->ActiveMission()->Id, 1);
    EXPECT_EQ(m.levels->ActiveMission()->Description, "Boss: die Einsatzbesprechung.");
    // The reload builds new mission records, so the flag has to be carried over to the record at
    // the same position.
    EXPECT_TRUE(m.levels->ActiveMissionGroup()->Missions[0]->Completed);
    EXPECT_FALSE(m.levels->ActiveMissionGroup()->Missions[1]->Completed);
}

TEST_F(LanguageTest, TheStoredLanguageIsUsedAtTheNextStartWhicheverManagerComesFirst) {
    auto m = Launch();
    m.language->ChangeLanguage(2);
    Restart();

    // The language manager is created before the campaign manager (as in the first scene): the campaign is
    // read once, in the stored language.
    {
        engine::LogCapture log;
        // Built by hand because Launch adds the campaign manager first, and this case needs the
        // opposite order.
        main = engine::GameObject::Create("MainScripts");
        auto* language = main->AddComponent<LanguageManager>();
        auto* levels = main->AddComponent<LevelsManager>();
        Frame();
        EXPECT_EQ(language->ActiveLanguage->Id, 2);
        EXPECT_EQ(levels->Cities[0]->Name, "Hafen");
        EXPECT_EQ(levels->ActiveCity()->Name, "Hafen");
        // The text stops before the campaign's name, so a read in any language counts, and one
        // superfluous read would fail the test.
        EXPECT_EQ(log.Count("LevelsManager: read the campaign"), 1);
    }
    // The other way round, the campaign manager follows the language from its Start.
    Restart();
    engine::LogCapture log;
    auto m2 = Launch(true, false, true);
    EXPECT_EQ(m2.levels->Cities[0]->Name, "Hafen");
    EXPECT_EQ(m2.levels->ActiveCity()->Name, "Hafen");
    // With the name included, just reads of the German campaign count; an earlier read of another
    // one is not ruled out in this order.
    EXPECT_EQ(log.Count("LevelsManager: read the campaign \"levels-de\""), 1);
    m2.language->ChangeLanguage(0);
    EXPECT_EQ(m2.levels->Cities[0]->Name, "Harbor");
}

TEST_F(LanguageTest, ChangingToTheActiveLanguageReloadsAndRaisesAgain) {
    auto m = Launch();
    // The copy keeps the old records alive, so new ones cannot reuse their addresses, and the
    // comparison of pointers below reliably shows a reload.
    auto before = m.levels->Cities;
    int raised = 0;
    m.language->LanguageChanged.Subscribe([&] { ++raised; });
    m.language->ChangeLanguage(0);
    EXPECT_EQ(raised, 1);
    EXPECT_NE(m.levels->Cities, before);
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language", -1), 0);
}

TEST_F(LanguageTest, AnUnknownIdChangesAndStoresNothing) {
    auto m = Launch();
    int raised = 0;
    m.language->LanguageChanged.Subscribe([&] { ++raised; });
    m.language->ChangeLanguage(7);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Language"));
    EXPECT_EQ(m.language->ActiveLanguage->Id, 0);
}

TEST_F(LanguageTest, AStrayStoredIdFallsBackToLanguageZero) {
    // Stored before Launch, because the manager picks its language while the first frame runs.
    engine::PlayerPrefs::SetInt("Language", 42);
    engine::LogCapture log;
    auto m = Launch();
    EXPECT_TRUE(log.Contains("no language has the stored id 42"));
    ASSERT_NE(m.language->ActiveLanguage, nullptr);
    EXPECT_EQ(m.language->ActiveLanguage->Id, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language"), 42);  // the player's setting is not rewritten
}

TEST_F(LanguageTest, TwoLanguagesWithOneIdAlwaysActivateTheFirst) {
    auto m = Launch();
    // The copy has the same id 2 and goes to the front, so the list becomes copy, English,
    // Deutsch. A search from the start must return the copy, at index 0.
    auto copy = std::make_shared<Language>(*m.language->Languages[1]);
    copy->Name = "Deutsch (Schweiz)";
    m.language->Languages.insert(m.language->Languages.begin(), copy);
    m.language->ChangeLanguage(2);
    // Shared pointers compare by address, so this tells the copy from the original although both
    // have the same id.
    EXPECT_EQ(m.language->ActiveLanguage, copy);
    EXPECT_EQ(m.language->GetIndexOfLanguage(), 0);
}

TEST_F(LanguageTest, AMissingWordFallsBackToLanguageZeroThenToItsId) {
    auto m = Launch();
    m.language->ChangeLanguage(2);
    m.language->Languages[1]->Words.erase("Play");
    EXPECT_EQ(m.language->GetWord("Resume"), "Weiter");
    engine::LogCapture log;
    EXPECT_EQ(m.language->GetWord("Play"), "Play");
    // Neither language has this word, so the id itself is shown and the gap is logged.
    EXPECT_EQ(m.language->GetWord("Nowhere"), "Nowhere");
    EXPECT_TRUE(log.Contains("the word \"Nowhere\" is missing"));
}

}  // namespace
}  // namespace game::test

#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "game/data/LanguageDropdown.h"
#include "game/data/LanguageItem.h"

namespace game::test {
namespace {

// Returns the text component so that a test can read what the item wrote. The id is set right
// after the item is created and thus before the next frame, in which the item first looks up its
// word.
engine::ui::Text* AddItem(const char* name, const char* id) {
    auto* object = engine::GameObject::Create(name);
    auto* text = object->AddComponent<engine::ui::Text>();
    object->AddComponent<LanguageItem>()->Id = id;
    return text;
}

TEST_F(LanguageTest, TextItemsShowTheirWordAndFollowChanges) {
    auto m = Launch();
    auto* resume = AddItem("Resume", "Resume");
    auto* missing = AddItem("Missing", "NoSuchWord");
    auto* play = AddItem("Play", "Play");
    Frame();
    EXPECT_EQ(resume->text, "Resume");
    EXPECT_EQ(missing->text, "NoSuchWord");
    m.language->ChangeLanguage(2);
    // No frame is stepped in between: the items update while ChangeLanguage raises its event.
    EXPECT_EQ(resume->text, "Weiter");
    EXPECT_EQ(play->text, "Spielen");  // an item after the one with a missing word is still updated

    engine::Object::Destroy(resume->GetComponent<LanguageItem>());
    // The frame lets the destruction take effect, so that the item has given up its subscription
    // before the listeners are counted.
    Frame();
    EXPECT_EQ(m.language->LanguageChanged.Count(), 3u);  // the two items left and the campaign manager
    // Raises the event once more after a listener was destroyed; the remaining items must still be
    // reached.
    m.language->ChangeLanguage(0);
    EXPECT_EQ(play->text, "Play");
}

TEST_F(LanguageTest, TheChooserListsTheLanguagesMarksTheActiveOneAndChangesIt) {
    engine::PlayerPrefs::SetInt("Language", 2);
    auto m = Launch();
    auto* object = engine::GameObject::Create("LanguageChooser");
    auto* dropdown = object->AddComponent<engine::ui::Dropdown>();
    object->AddComponent<LanguageDropdown>();
    int changes = 0;
    // Subscribed before the frame in which the chooser sets itself up, so a change raised by its
    // first selection would be counted.
    m.language->LanguageChanged.Subscribe([&] { ++changes; });
    Frame();
    EXPECT_EQ(dropdown->options, (std::vector<std::string>{"English", "Deutsch"}));
    // The dropdown holds the index in the list, not the id: the stored id 2 is index 1.
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(changes, 0);  // showing the stored language changes nothing

    dropdown->SelectOption(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m.language->ActiveLanguage->Id, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Language", -1), 0);
    EXPECT_EQ(m.levels->ActiveCity()->Name, "Harbor");
}

}  // namespace
}  // namespace game::test
