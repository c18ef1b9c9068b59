// Every caption of the mission screen, its top bar and the weak-rifle popup comes from the word tables, and
// every word they use is there in all five languages; texts the scene leaves to the code start empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "MissionScreenFixture.h"

namespace missionscreen {
namespace {

// Checks captions in two ways. The first case reads the scene and prefab files as JSON without
// running the game: Collect walks each object tree for word ids and bare texts, then each id is
// looked up in each language's table. The second case opens the real screen, switches through the
// languages and compares the labels with the same word tables and with the campaign file each
// language names.
const std::filesystem::path kAssets = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets";

nlohmann::json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    // EXPECT lets the function go on, so an unopened file ends as a failed parse. With exceptions
    // switched off, that yields a discarded value instead of a throw.
    EXPECT_TRUE(in) << file;
    return nlohmann::json::parse(in, nullptr, false);
}

/// Walks the objects; `words` collects the LanguageItem ids, `bare` the texts with letters and no LanguageItem.
void Collect(const nlohmann::json& object, const std::string& path, std::set<std::string>& words,
             std::vector<std::string>& bare) {
    const std::string here = path + "/" + object.value("name", std::string("?"));
    std::string text;
    bool hasText = false, hasWord = false;
    for (const auto& c : object.value("components", nlohmann::json::array())) {
        const std::string type = c.value("type", "");
        // The comma operator keeps both assignments under the if. Nothing is judged until the loop
        // ends, since a LanguageItem may be listed after its Text.
        if (type == "Text") hasText = true, text = c.value("text", "");
        if (type == "LanguageItem") hasWord = true, words.insert(c.value("Id", ""));
    }
    static const std::regex letters("[A-Za-z]|\xD0|\xD1");  // Latin, or the lead byte of a Cyrillic letter
    // A readout such as 3 / 5 has no letters and passes without a word id, while Play with no
    // LanguageItem on the same object is reported with its path.
    if (hasText && !hasWord && std::regex_search(text, letters)) bare.push_back(here + ": \"" + text + "\"");
    for (const auto& child : object.value("children", nlohmann::json::array())) Collect(child, here, words, bare);
}

TEST(MissionScreenCaptions, ComeFromTheWordTablesInEveryLanguage) {
    const nlohmann::json languages = Read(kAssets / "Resources/languages.json");
    ASSERT_FALSE(languages.is_discarded());
    ASSERT_EQ(languages["Languages"].size(), 5u);
    for (const char* file : {"Scenes/MissionScreen.json", "Resources/UI/TopBar.json", "Resources/Popups/DamageAlertPopup.json"}) {
        SCOPED_TRACE(file);
        const nlohmann::json doc = Read(kAssets / file);
        ASSERT_FALSE(doc.is_discarded());
        std::set<std::string> words;
        std::vector<std::string> bare;
        if (doc.contains("objects"))
            for (const auto& o : doc["objects"]) Collect(o, "", words, bare);
        else
            Collect(doc, "", words, bare);
        // Without this, a file in which no captions were found would pass, as the checks below
        // hold for empty collections.
        EXPECT_GE(words.size(), 3u) << "the file shows captions";
        EXPECT_TRUE(bare.empty()) << "captions without a word id, e.g. " << (bare.empty() ? "" : bare.front());
        for (const auto& language : languages["Languages"]) {
            const auto& table = language["Words"];
            for (const auto& word : words) {
                EXPECT_TRUE(table.contains(word)) << language["Name"] << " lacks \"" << word << "\"";
                // Indexing a const JSON object with an absent key is undefined in nlohmann json,
                // so the value is read only once the key is known to exist.
                if (table.contains(word)) {
                    EXPECT_FALSE(table[word].get<std::string>().empty()) << word;
                }
            }
        }
    }
}

using MissionScreenLanguages = MissionScreenTest;

TEST_F(MissionScreenLanguages, ALanguageChangeRewritesCaptionsAndMissionTexts) {
    Open();
    const nlohmann::json languages = Read(kAssets / "Resources/languages.json");
    for (const auto& language : languages["Languages"]) {
        SCOPED_TRACE(language["Name"].get<std::string>());
        const auto& words = language["Words"];
        const nlohmann::json campaign = Read(kAssets / "Resources" / (language["LevelJsonName"].get<std::string>() + ".json"));
        const auto& city = campaign["Cities"][0];
        const auto& group = city["MissionGroups"][0];
        // The screen stays open through the loop, so a label that missed the change would keep the
        // previous language's text. The first five labels below come from the word table; the
        // others come from the campaign file and rely on the first city's first mission being the
        // one shown.
        Run("call MainScripts LanguageManager.ChangeLanguage " + std::to_string(language["Id"].get<int>()) + "\nframes 1");
        EXPECT_EQ(TextAt("Canvas/Title"), words["Missions"]);
        EXPECT_EQ(TextAt("Canvas/BackButton/Caption"), words["Back"]);
        EXPECT_EQ(TextAt(kDetail + "StartButton/Caption"), words["StartMission"]);
        EXPECT_EQ(TextAt(kDetail + "BriefingCaption"), words["Briefing"]);
        EXPECT_EQ(TextAt(kBar + "Coins/Caption"), words["Coins"]);
        EXPECT_EQ(TextAt(kMap + "CityName"), city["Name"]);
        EXPECT_EQ(TextAt(kMap + "Terrain/Marker0/Label"), group["Name"]);
        EXPECT_EQ(TextAt(kDetail + "GroupName"), group["Name"]);
        EXPECT_EQ(TextAt(kDetail + "MissionName"), group["Missions"][0]["Name"]);
        EXPECT_EQ(TextAt(kDetail + "Description"), group["Missions"][0]["Description"]);
    }
}

}  // namespace
}  // namespace missionscreen
