// longshot-check ASSETS: loads the campaign, rifle and language resources as the game does, then the level of every
// playable mission, then builds every scene and template, reads each city's baked static batch and asks the fonts for
// every character of the texts, and lists every fault, one per line as "file at /json/pointer: what is wrong". Exits 0
// when the content is sound.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/GameApp.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/StaticBatchBake.h"
#include "tools/check/ContentBuild.h"
#include "tools/check/ContentCheck.h"
#include "tools/check/ContentGlyphs.h"

namespace {

/// Each city environment's baked static batch, read as the renderer would read it when the city loads.
std::vector<game::ContentProblem> CheckBakedBatches(const std::filesystem::path& root) {
    std::vector<game::ContentProblem> problems;
    engine::World world;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Resources" / "Environments", ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string source = "Environments/" + entry.path().stem().string();
        auto asset = engine::Resources::LoadTemplate(source);
        engine::GameObject* city = asset ? engine::Instantiate(*asset) : nullptr;
        if (!city) continue;  // reported with the templates
        for (const auto& c : engine::render::CheckBakedBatches(*city))
            if (c.status != engine::render::BakedBatchStatus::Loaded)
                problems.push_back({"Resources/" + source + ".json", "/components",
                                    "StaticGeometry: the baked batch \"" + c.baked + "\" is " + engine::render::ToString(c.status) +
                                        " for " + c.object + ", so the city would merge it at load (run longshot-batchbake)"});
        engine::Object::Destroy(city);
        world.Step(1.0 / 60.0);
    }
    return problems;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: longshot-check ASSETS_FOLDER\n";
        return 2;
    }
    std::filesystem::path root = argv[1];
    std::error_code ec;
    const std::filesystem::path absoluteRoot = std::filesystem::absolute(root, ec);  // every reader resolves the same files
    if (!std::filesystem::is_directory(root / "Resources")) {
        std::cerr << "longshot-check: " << root.string() << " has no Resources folder\n";
        return 2;
    }
    // The loaders' own log lines would repeat what the report says.
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    auto problems = game::CheckContent(absoluteRoot);
    for (auto& p : game::CheckLevels(absoluteRoot)) problems.push_back(std::move(p));
    app::RegisterAllTypes();
    engine::Log::SetPrintLevel(static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));  // reported below
    for (auto& p : game::CheckScenesAndTemplates(absoluteRoot)) problems.push_back(std::move(p));
    engine::Resources::SetAssetsRoot(absoluteRoot);
    for (auto& p : CheckBakedBatches(absoluteRoot)) problems.push_back(std::move(p));
    for (auto& p : game::CheckGlyphs(absoluteRoot, absoluteRoot)) problems.push_back(std::move(p));
    for (const auto& p : problems) std::cout << (root / p.document).generic_string() << (p.pointer.empty() ? "" : " at " + p.pointer) << ": " << p.message << "\n";
    if (problems.empty()) {
        std::cout << "longshot-check: " << root.string() << ": content is sound\n";
        return 0;
    }
    std::cout << "longshot-check: " << problems.size() << (problems.size() == 1 ? " fault" : " faults") << " in " << root.string() << "\n";
    return 1;
}
