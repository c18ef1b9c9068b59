// longshot-check ASSETS: loads the campaign, rifle and language resources as the game does, then the level of every
// playable mission, and lists every fault, one per line as "file at /json/pointer: what is wrong". Exits 0 when the
// content is sound.
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/core/Log.h"
#include "game/data/ContentCheck.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: longshot-check ASSETS_FOLDER\n";
        return 2;
    }
    std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root / "Resources")) {
        std::cerr << "longshot-check: " << root.string() << " has no Resources folder\n";
        return 2;
    }
    // The loaders' own log lines would repeat what the report says.
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    auto problems = game::CheckContent(root);
    for (auto& p : game::CheckLevels(root)) problems.push_back(std::move(p));
    for (const auto& p : problems) std::cout << (root / p.document).generic_string() << (p.pointer.empty() ? "" : " at " + p.pointer) << ": " << p.message << "\n";
    if (problems.empty()) {
        std::cout << "longshot-check: " << root.string() << ": content is sound\n";
        return 0;
    }
    std::cout << "longshot-check: " << problems.size() << (problems.size() == 1 ? " fault" : " faults") << " in " << root.string() << "\n";
    return 1;
}
