// Building the navigation mesh of a town grid with Recast, at three town sizes.
#include <benchmark/benchmark.h>

#include "engine/nav/NavMesh.h"

namespace {

/// A ground slab with blocks x blocks houses of 14 units and streets of 8 between them.
engine::NavMeshGeometry Town(int blocks) {
    const float block = 14, street = 8, pitch = block + street, half = blocks * pitch * 0.5f + street * 0.5f;
    engine::NavMeshGeometry g;
    g.AddBox({0, -0.5f, 0}, {2 * half, 1, 2 * half});
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            float x = -half + street + block * 0.5f + i * pitch, z = -half + street + block * 0.5f + j * pitch;
            g.AddBox({x, 4 + (i + j) % 3 * 2.0f, z}, {block, 8 + (i + j) % 3 * 4.0f, block});
            // A kiosk on every pavement corner: the streets are not bare.
            g.AddBox({x + block * 0.5f + 1.5f, 1, z + block * 0.5f + 1.5f}, {1.2f, 2, 1.2f});
        }
    return g;
}

void BM_NavMeshBuildTown(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    engine::NavMeshGeometry town = Town(blocks);
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::Build(town));
    state.counters["polygons"] = engine::NavMesh::PolygonCount();
    state.counters["side"] = blocks * 22 + 8;
    engine::NavMesh::Clear();
}
BENCHMARK(BM_NavMeshBuildTown)->Arg(3)->Arg(5)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
