// Every character the texts use can be drawn: the shipped language tables and campaigns (with their "№") have
// a glyph for each in both fonts and in the baked atlases, and a campaign with a character the fonts lack fails
// the check at the place it is used.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Font.h"
#include "tools/check/ContentGlyphs.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(LONGSHOT_SOURCE_DIR) / "assets";

std::string Lines(const std::vector<game::ContentProblem>& problems) {
    std::string all;
    for (const auto& p : problems) all += p.document + " at " + p.pointer + ": " + p.message + "\n";
    return all;
}

TEST(GlyphCheck, EveryCharacterOfTheShippedTextsIsDrawn) {
    auto problems = game::CheckGlyphs(kAssets, kAssets);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
    // The Russian goals number their places with "№", the French write "œ": both are baked with the rest.
    for (char32_t c : {U'№', U'œ', U'ё', U'—'}) EXPECT_TRUE(engine::render::IsBaked(c)) << static_cast<unsigned>(c);
}

TEST(GlyphCheck, ACampaignWithACharacterTheFontsLackFailsWhereItIsUsed) {
    const fs::path fixture = fs::path(LONGSHOT_SOURCE_DIR) / "tests" / "check" / "fixtures" / "glyphs";
    auto problems = game::CheckGlyphs(fixture, kAssets);
    // Each row: the fault's file, pointer and the start of its message.
    const struct {
        const char* file;
        const char* pointer;
        const char* message;
    } expected[] = {
        {"Resources/levels-en.json", "/Cities/0/MissionGroups/0/Missions/0/Name", "U+5B57 \"字\" has no glyph in Fonts/DejaVuSans.ttf"},
        {"Resources/levels-en.json", "/Cities/0/MissionGroups/0/Missions/0/Name", "U+5B57 \"字\" has no glyph in Fonts/DejaVuSans-Bold.ttf"},
        {"Resources/levels-en.json", "/Cities/0/MissionGroups/0/Missions/0/Name", "U+5B57 \"字\" is not baked"},
    };
    ASSERT_EQ(problems.size(), std::size(expected)) << Lines(problems);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(problems[i].document, expected[i].file) << i;
        EXPECT_EQ(problems[i].pointer, expected[i].pointer) << i;
        EXPECT_EQ(problems[i].message.rfind(expected[i].message, 0), 0u) << problems[i].message;
    }
}

}  // namespace
