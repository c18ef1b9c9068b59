// The baked sun's share where a person stands: the lit floors of the static scenery (the street, steps, roofs) by
// cells of the ground, each corner with where it reads its light map, so one lookup a person reads what the GL
// draws on the ground under their feet.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/StaticBatchBake.h"

namespace engine::render {

class SunOnFloors {
public:
    /// Takes the lit floors of `data` (faces turned up), which read `map` (`data.light` or a copy of it that
    /// outlives this); nothing when the map is empty.
    void Add(const StaticBatchData& data, const LightMap& map);
    void Clear();
    /// The sun's share (0..1) on the highest floor under `feet` that is at most half a unit above them; 1 where no
    /// floor is.
    float At(const glm::vec3& feet) const;

private:
    struct Floor {
        glm::vec3 corner[3];
        glm::vec2 light[3];  ///< Where each corner reads the light map.
        const LightMap* map;
    };
    /// Side of the cells the floors are found by, world units. [Limit: > 0]
    static constexpr float kCell = 8.0f;
    static std::uint64_t Key(int x, int z);

    std::vector<Floor> floors;
    std::unordered_map<std::uint64_t, std::vector<int>> grid;  ///< By cell: indices into `floors`.
};

}  // namespace engine::render
