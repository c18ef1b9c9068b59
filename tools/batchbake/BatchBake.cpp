// longshot-batchbake ASSETS [Environments/NAME...]: builds every city environment (or the ones named) as the game
// does, merges the scenery under each StaticGeometry that names a baked file, and writes that file with its hash.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/StaticBatchBake.h"
#include "tools/common/CityArgs.h"

namespace render = engine::render;

namespace {

// Walks the tree depth first, an object's own components before its children's, and appends to
// `out` without clearing it. Disabled components and inactive objects are collected too, so the
// caller has to filter them. The pointers are borrowed from the objects and must not be used once
// the city is destroyed.
void Collect(engine::GameObject& object, std::vector<render::StaticGeometry*>& out) {
    for (auto* s : object.GetComponents<render::StaticGeometry>()) out.push_back(s);
    for (const auto& child : object.children()) Collect(*child, out);
}

}  // namespace

int main(int argc, char** argv) {
    auto args = tools::ReadCityArgs(argc, argv, "longshot-batchbake");
    // Unusable arguments end with 2, which keeps them apart from the 1 returned when a bake fails.
    if (!args) return 2;
    const std::filesystem::path& root = args->assets;
    const std::vector<std::string>& sources = args->sources;
    engine::Resources::SetAssetsRoot(root);
    app::RegisterAllTypes();
    engine::World world;
    // A failure is counted and the loops go on: with three cities of which one cannot be built,
    // the other two are still baked and the exit code is 1.
    int failures = 0;
    for (const auto& source : sources) {
        auto asset = engine::Resources::LoadTemplate(source);
        engine::GameObject* city = asset ? engine::Instantiate(*asset) : nullptr;
        if (!city) {
            std::cerr << "longshot-batchbake: " << source << " cannot be built\n";
            ++failures;
            continue;
        }
        std::vector<render::StaticGeometry*> roots;
        Collect(*city, roots);
        for (render::StaticGeometry* geometry : roots) {
            // What is switched off in the template is passed over without counting as a failure.
            if (!geometry->enabled() || !geometry->gameObject().activeInHierarchy()) continue;
            if (geometry->baked.empty()) {
                std::cout << source << ": " << geometry->gameObject().Path() << " names no baked file; merged as it loads\n";
                continue;
            }
            std::filesystem::path file = render::BakedStaticBatchFile(geometry->baked);
            if (file.empty()) {
                std::cerr << "longshot-batchbake: " << source << ": \"" << geometry->baked << "\" is not a resource path\n";
                ++failures;
                continue;
            }
            auto start = std::chrono::steady_clock::now();
            std::vector<render::SceneryPiece> pieces = render::SceneryUnder(*geometry);
            // Owns mesh data for the merge, so it is declared outside the call and lives until
            // this geometry is done.
            std::vector<std::unique_ptr<render::MeshData>> keep;
            // The shadows are baked for the city's own sun.
            const glm::vec3 sun = render::BakedSun();
            render::StaticBatchData data = render::MergeScenery(pieces, geometry->cellSize, render::FileParts(keep), sun);
            // Takes the same pieces, cell size and sun as the merge above. Change them together,
            // or the hash saved with the file would describe other scenery than the batch holds.
            const render::ScenerySource scenery = render::SceneryOf(pieces, geometry->cellSize, sun);
            if (!render::SaveStaticBatch(file, data, scenery)) {
                ++failures;
                continue;
            }
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            char line[768];
            // The size limit cuts an overlong report short instead of writing past the buffer.
            std::snprintf(line, sizeof line,
                          "%s: %zu meshes, %zu triangles (%zu coarse) in %zu cells, %zu materials, a %dx%d light map of "
                          "%d charts (of %d baked) at %.3g units a texel by the street and %.3g higher up, %.0f ms -> %s (%016llx)",
                          source.c_str(), pieces.size(), data.Triangles(), data.CoarseTriangles(), data.cells.size(),
                          data.materials.size(), data.light.width, data.light.height, data.light.charts,
                          data.light.bakedCharts, data.light.texel, data.light.highTexel, ms,
                          std::filesystem::relative(file, root).generic_string().c_str(),
                          static_cast<unsigned long long>(scenery.hash));
            std::cout << line << "\n";
        }
        engine::Object::Destroy(city);
        // One frame runs after the destroy so that the old city is gone before the next one is
        // built. A `continue` in the inner loop skips one geometry only, so this cleanup is still
        // reached.
        world.Step(1.0 / 60.0);
    }
    return failures == 0 ? 0 : 1;
}
