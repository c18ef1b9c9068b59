// Builds every scene and template under an assets folder and collects what the scene builder reports.
#include "tools/check/ContentBuild.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/JsonText.h"

namespace game {

namespace {

namespace fs = std::filesystem;

bool LooksLikeTemplate(const nlohmann::json& j) {
    return j.is_object() && j.contains("name") && (j.contains("components") || j.contains("children") || j.contains("template"));
}

std::vector<fs::path> JsonFiles(const fs::path& folder, bool recursive) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    auto add = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    };
    if (recursive) for (const auto& e : fs::recursive_directory_iterator(folder, ec)) add(e);
    else for (const auto& e : fs::directory_iterator(folder, ec)) add(e);
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::vector<ContentProblem> CheckScenesAndTemplates(const fs::path& assetsRoot) {
    const fs::path previousRoot = engine::Resources::AssetsRoot();
    engine::Resources::SetAssetsRoot(assetsRoot);
    engine::Resources::ClearCache();

    std::vector<ContentProblem> problems;
    std::string document;
    const int listener = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Error) return;
        // The builder's lines start with the file they come from; the report names it once.
        std::string message = line;
        if (message.rfind(document + ": ", 0) == 0) message.erase(0, document.size() + 2);
        problems.push_back({document, "", message});
    });

    for (const fs::path& file : JsonFiles(assetsRoot / "Scenes", false)) {
        document = fs::relative(file, assetsRoot).generic_string();
        std::string error;
        auto text = engine::AssetFiles::ReadFile(file);
        auto scene = text ? engine::ParseJson(*text, error) : std::nullopt;
        if (!scene) {
            problems.push_back({document, "", text ? error : "cannot be read"});
            continue;
        }
        engine::Scene staging("check");
        engine::SceneBuilder builder(staging, document);
        builder.AddScene(*scene);
        builder.Step(1 << 30);
        builder.Finish();
    }
    for (const fs::path& file : JsonFiles(assetsRoot / "Resources", true)) {
        document = fs::relative(file, assetsRoot).generic_string();
        std::string error;
        auto text = engine::AssetFiles::ReadFile(file);
        auto root = text ? engine::ParseJson(*text, error) : std::nullopt;
        // Data resources (campaign, rifles, words) are the data checks' business; unreadable files too.
        if (!root || !LooksLikeTemplate(*root)) continue;
#if !LONGSHOT_ADS
        // The house adverts' views are left out of a build without adverts, and nothing shows them.
        if (document.rfind("Resources/Ads/", 0) == 0) continue;
#endif
        std::string path = fs::relative(file, assetsRoot / "Resources").replace_extension().generic_string();
        auto asset = engine::Resources::LoadTemplate(path);
        if (!asset) continue;  // its load logged the reason
        engine::Scene staging("check");
        engine::SceneBuilder builder(staging, document);
        builder.AddObject(asset->Root(), nullptr);
        builder.Step(1 << 30);
        builder.Finish();
    }

    engine::Log::RemoveListener(listener);
    engine::Resources::SetAssetsRoot(previousRoot);
    engine::Resources::ClearCache();
    return problems;
}

}  // namespace game
