// The command line the city bake tools share: "TOOL ASSETS_FOLDER [Environments/NAME ...]", every city when none
// is named.
#pragma once
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct CityArgs {
    std::filesystem::path assets;
    std::vector<std::string> sources;  ///< "Environments/NAME", sorted.
};

/// The assets folder and the cities to bake; nullopt (after printing why) on a bad command line.
inline std::optional<CityArgs> ReadCityArgs(int argc, char** argv, const std::string& tool) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: " << tool << " ASSETS_FOLDER [Environments/NAME ...]\n";
        return std::nullopt;
    }
    CityArgs args{argv[1], {}};
    std::filesystem::path environments = args.assets / "Resources" / "Environments";
    if (!std::filesystem::is_directory(environments)) {
        std::cerr << tool << ": " << args.assets.string() << " has no Resources/Environments folder\n";
        return std::nullopt;
    }
    for (int i = 2; i < argc; ++i) args.sources.emplace_back(argv[i]);
    if (args.sources.empty())
        for (const auto& entry : std::filesystem::directory_iterator(environments))
            if (entry.path().extension() == ".json") args.sources.push_back("Environments/" + entry.path().stem().string());
    std::sort(args.sources.begin(), args.sources.end());
    return args;
}

}  // namespace tools
