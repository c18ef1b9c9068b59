// Finding the floor under a person's feet and reading the light map there.
#include "engine/render/SunOnFloors.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

// x goes in the high 32 bits and z in the low 32. The casts to uint32_t keep a negative z from
// spreading its sign bits over x: cell (1, -1) gives 0x00000001FFFFFFFF.
std::uint64_t SunOnFloors::Key(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
}

void SunOnFloors::Clear() {
    floors.clear();
    grid.clear();
}

// Files each triangle under all the cells its ground rectangle touches, so At has a single cell to
// search. Calls add up until Clear, and each floor keeps a pointer to its map.
void SunOnFloors::Add(const StaticBatchData& data, const LightMap& map) {
    if (map.Empty()) return;
    for (const BatchCell& c : data.cells)
        for (const BatchRange& r : c.ranges) {
            const BatchMaterial& m = data.materials[r.material];
            if (!m.lit) continue;
            for (std::uint32_t i = r.first; i + 2 < r.first + r.count; i += 3) {
                // The first corner's normal stands for the face: with unit normals, 0.5 keeps
                // slopes up to 60 degrees.
                if (m.vertices[m.indices[i]].normal.y < 0.5f) continue;
                Floor f{};
                for (int k = 0; k < 3; ++k) {
                    const BatchVertex& v = m.vertices[m.indices[i + k]];
                    f.corner[k] = v.position;
                    f.light[k] = glm::vec2(v.light[0], v.light[1]) / 65535.0f;
                }
                f.map = &map;
                const glm::vec3 lo = glm::min(f.corner[0], glm::min(f.corner[1], f.corner[2]));
                const glm::vec3 hi = glm::max(f.corner[0], glm::max(f.corner[1], f.corner[2]));
                const int index = static_cast<int>(floors.size());
                floors.push_back(f);
                // With 8-unit cells, x from 6 to 18 covers cells 0 to 2. Rounding down rather than
                // towards zero puts -3 in cell -1.
                for (int z = static_cast<int>(std::floor(lo.z / kCell)); z <= static_cast<int>(std::floor(hi.z / kCell)); ++z)
                    for (int x = static_cast<int>(std::floor(lo.x / kCell)); x <= static_cast<int>(std::floor(hi.x / kCell)); ++x)
                        grid[Key(x, z)].push_back(index);
            }
        }
}

float SunOnFloors::At(const glm::vec3& feet) const {
    if (!(std::abs(feet.x) < 1e7f && std::abs(feet.z) < 1e7f)) return 1.0f;  // nowhere a floor can be (or not a number)
    auto found = grid.find(Key(static_cast<int>(std::floor(feet.x / kCell)), static_cast<int>(std::floor(feet.z / kCell))));
    if (found == grid.end()) return 1.0f;
    float best = -1e30f, sun = 1.0f;
    const glm::vec2 p(feet.x, feet.z);
    for (int index : found->second) {
        const Floor& f = floors[index];
        const glm::vec2 a(f.corner[0].x, f.corner[0].z), b(f.corner[1].x, f.corner[1].z), c(f.corner[2].x, f.corner[2].z);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // A triangle that is upright or has no extent covers no ground, and dividing by its area
        // would blow up the weights.
        if (std::abs(area) < 1e-8f) continue;
        const float wb = ((p.x - a.x) * (c.y - a.y) - (p.y - a.y) * (c.x - a.x)) / area;
        const float wc = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / area;
        const float wa = 1.0f - wb - wc;
        if (wa < -1e-4f || wb < -1e-4f || wc < -1e-4f) continue;
        const float height = wa * f.corner[0].y + wb * f.corner[1].y + wc * f.corner[2].y;
        // With feet at 3.0 and floors at 0, 3.2 and 6, the one at 3.2 wins: 6 is over the 3.5
        // limit.
        if (height > feet.y + 0.5f || height <= best) continue;
        best = height;
        sun = f.map->Sample(wa * f.light[0] + wb * f.light[1] + wc * f.light[2]);
    }
    return sun;
}

}  // namespace engine::render
