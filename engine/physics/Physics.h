// Ray casts against the colliders of the world, filtered by layer masks.
#pragma once
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Layers.h"

namespace engine {

class Collider;
class GameObject;
class Transform;

/// One ray hit. `collider` is valid for the frame the ray was cast in.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  ///< Unit surface normal, turned to face the ray's origin.
    float distance = 0.0f;   ///< From the ray's origin to `point`.
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

class Physics {
public:
    /// Rays longer than this are cut to it (float precision). [Limit: units]
    static constexpr float kMaxRayLength = 1.0e6f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// The closest hit along the ray within `maxDistance` on the layers of `layerMask`. A zero direction
    /// or a negative length hits nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = LayerMask::kDefaultRaycastLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = LayerMask::kDefaultRaycastLayers) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
    }
    /// One hit per collider on the ray (its nearest), sorted by distance, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
    }
    /// Number of colliders that rays can hit now.
    static int ColliderCount();
};

}  // namespace engine
