// The boxes a city is built of, for picture tests that check where the kill shot's camera stands.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/StaticBatchBake.h"

namespace render_testing {

/// Into the unit cube of each of the active scene's scenery boxes.
inline std::vector<glm::mat4> CityBoxes() {
    std::vector<glm::mat4> boxes;
    for (auto* geometry : engine::FindObjectsOfType<engine::render::StaticGeometry>())
        for (const engine::render::SceneryPiece& piece : engine::render::SceneryUnder(*geometry))
            if (piece.mesh == "Cube") boxes.push_back(glm::inverse(piece.world));
    return boxes;
}

inline bool InABox(const std::vector<glm::mat4>& boxes, glm::vec3 p) {
    for (const glm::mat4& toBox : boxes) {
        const glm::vec3 local(toBox * glm::vec4(p, 1.0f));
        if (std::max({std::abs(local.x), std::abs(local.y), std::abs(local.z)}) < 0.5f) return true;
    }
    return false;
}

}  // namespace render_testing
