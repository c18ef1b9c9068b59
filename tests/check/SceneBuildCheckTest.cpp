// The content checker builds every scene and template as the game would: the shipped ones build cleanly,
// and a broken one is reported with its file and object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/GameApp.h"
#include "tools/check/ContentBuild.h"

namespace {

namespace fs = std::filesystem;

// Feeds asset folders to CheckScenesAndTemplates and reads its findings as text. Both tests
// register the component types first, since scenes are built from type names. The shipped assets
// must yield no problem; a scratch folder with planted faults must yield a known line for each,
// which is searched for in the text that Lines joins together.
std::string Lines(const std::vector<game::ContentProblem>& problems) {
    std::string all;
    for (const auto& p : problems) all += p.document + ": " + p.message + "\n";
    return all;
}

TEST(SceneBuildCheck, EveryShippedSceneAndTemplateBuildsCleanly) {
    app::RegisterAllTypes();
    auto problems = game::CheckScenesAndTemplates(fs::path(LONGSHOT_SOURCE_DIR) / "assets");
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(SceneBuildCheck, BrokenScenesAndTemplatesAreNamed) {
    app::RegisterAllTypes();
    const fs::path root = fs::temp_directory_path() / ("longshot-check-" + std::to_string(::getpid()));
    // A folder left behind by an earlier process with the same id would add its own files to the
    // report.
    fs::remove_all(root);
    fs::create_directories(root / "Scenes");
    fs::create_directories(root / "Resources/Props");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the check reads them.
    std::ofstream(root / "Scenes/Broken.json") << R"({ "objects": [
        { "name": "Gun", "components": [ { "type": "Ghost" } ] },
        { "name": "Holder", "children": [ { "template": "Props/Missing" } ] } ] })";
    std::ofstream(root / "Scenes/NotJson.json") << R"({ "objects": [ )";
    std::ofstream(root / "Resources/Props/Loop.json") << R"({ "name": "Loop", "children": [ { "template": "Props/Loop" } ] })";
    std::ofstream(root / "Resources/words.json") << R"({ "Words": { "Play": "Play" } })";  // data, not a template

    const std::string report = Lines(game::CheckScenesAndTemplates(root));
    // The report is a plain string by now and no longer needs the folder.
    fs::remove_all(root);
    for (const char* line : {
             "Scenes/Broken.json: Gun: unknown component type \"Ghost\"",
             "Scenes/Broken.json: Holder: template \"Props/Missing\" cannot be loaded",
             "Scenes/NotJson.json: not valid JSON",
             "Resources/Props/Loop.json: Loop/Loop: template \"Props/Loop\" includes itself: Props/Loop -> Props/Loop",
         })
        EXPECT_NE(report.find(line), std::string::npos) << "missing: " << line << "\nreport:\n" << report;
    // The file name must not turn up anywhere in the report: a JSON file under Resources that is
    // only data is passed over, not reported as a bad template.
    EXPECT_EQ(report.find("words.json"), std::string::npos) << report;
}

}  // namespace
