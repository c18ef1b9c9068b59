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
#include "tools/common/CityArgs.h"

// Turns each requested environment template into navigation geometry, hashes that geometry, builds
// a mesh from it and saves the mesh with the hash. The mesh itself is never handed around here:
// Build, SaveNavMesh and PolygonCount work through NavMesh's shared state, so the three must run
// in that order for one source before the next begins. A source that fails is counted and skipped,
// and the rest still run. The exit code is 2 for unusable arguments, 1 if some source failed and 0
// otherwise.
int main(int argc, char** argv) {
    auto args = tools::ReadCityArgs(argc, argv, "longshot-navbake");
    if (!args) return 2;
    const std::filesystem::path& root = args->assets;
    const std::vector<std::string>& sources = args->sources;
    engine::Resources::SetAssetsRoot(root);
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
        // The short circuit matters: when Build fails, nothing is saved for this source.
        if (!engine::NavMesh::Build(geometry) || !engine::SaveNavMesh(file, hash)) {
            ++failures;
            continue;
        }
        // The time covers extracting the geometry, hashing, building and saving, but not loading
        // the template.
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
