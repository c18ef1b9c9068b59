// longshot-navbake ASSETS [Environments/NAME...]: builds the navigation mesh of every city environment (or of the
// ones named) from its NavMeshSource boxes and writes it to Resources/NavMeshes/NAME.navmesh with their hash.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshBake.h"

// Checks the arguments, gathers the environment names, then takes each one through load, geometry,
// hash, build and save. Build returns only success, and SaveNavMesh and PolygonCount are handed no
// mesh, so both work on what the latest Build left behind; one environment has to be finished
// before the next begins. A failure is counted and the loop goes on, so one bad environment does
// not stop the others. The exit code is 2 for unusable arguments, 1 if any environment failed,
// else 0.
int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: longshot-navbake ASSETS_FOLDER [Environments/NAME ...]\n";
        return 2;
    }
    std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root / "Resources" / "Environments")) {
        std::cerr << "longshot-navbake: " << root.string() << " has no Resources/Environments folder\n";
        return 2;
    }
    engine::Resources::SetAssetsRoot(root);
    std::vector<std::string> sources;
    for (int i = 2; i < argc; ++i) sources.emplace_back(argv[i]);
    // Only .json files directly in the folder count: Harbor.json gives "Environments/Harbor", the
    // same form as a name on the command line.
    if (sources.empty())
        for (const auto& entry : std::filesystem::directory_iterator(root / "Resources" / "Environments"))
            if (entry.path().extension() == ".json") sources.push_back("Environments/" + entry.path().stem().string());
    // Directory iteration has no fixed order, so sorting keeps the report in the same order from
    // run to run.
    std::sort(sources.begin(), sources.end());
    int failures = 0;
    for (const auto& source : sources) {
        auto asset = engine::Resources::LoadTemplate(source);
        std::string name = std::filesystem::path(source).filename().string();
        if (!asset) {
            ++failures;
            continue;
        }
        auto start = std::chrono::steady_clock::now();
        engine::NavMeshGeometry geometry = engine::NavMeshGeometryOfTemplate(*asset);
        std::uint64_t hash = engine::NavMeshSourceHash(geometry);
        std::filesystem::path file = engine::BakedNavMeshFile("NavMeshes/" + name);
        // Saving is skipped when the build fails, so no file is written from a failed build.
        if (!engine::NavMesh::Build(geometry) || !engine::SaveNavMesh(file, hash)) {
            ++failures;
            continue;
        }
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        char line[256];
        std::snprintf(line, sizeof line, "%s: %zu boxes, %d polygons, %.0f ms -> %s (%016llx)", source.c_str(),
                      geometry.solids.size(), engine::NavMesh::PolygonCount(), ms,
                      std::filesystem::relative(file, root).generic_string().c_str(),
                      static_cast<unsigned long long>(hash));
        std::cout << line << "\n";
    }
    return failures == 0 ? 0 : 1;
}
