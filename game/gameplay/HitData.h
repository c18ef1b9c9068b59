// One person found on a shot's line by the precise test: who, where the bullet struck, from behind or not,
// in the head or not. The list of them lives for one shot only.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class Citizen;

struct HitData {
    bool IsBack = false;
    bool IsHeadShot = false;
    engine::Ref<Citizen> Cit;
    float Distance = 0.0f;  ///< From the ray's origin to the precise hit point. [Limit: >= 0, units]
    glm::vec3 Point{0.0f};   ///< The precise hit point, world space: where the bullet camera flies.
    glm::vec3 Normal{0.0f};  ///< The body's surface normal there, facing the shooter.

    HitData() = default;
    HitData(Citizen* cit, bool isBack, float distance, bool isHeadshot);
};

/// Local height above a person's origin from which a hit counts as a head shot. [Limit: units of the person]
inline constexpr float kHeadShotHeight = 1.65f;

/// Whether the coarse hit point lies behind the person's origin with respect to the way the person faces.
bool IsBackHit(const engine::Transform& person, const glm::vec3& coarsePoint);
/// Whether the precise hit point lies in the head zone of the person.
bool IsHeadHit(const engine::Transform& person, const glm::vec3& precisePoint);
/// Nearest first; records of equal distance keep the order in which they were found.
void SortByDistance(std::vector<HitData>& records);

}  // namespace game
