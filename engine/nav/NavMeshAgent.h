// An agent that walks the navigation mesh on Detour's crowd, on game time.
#pragma once
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavSystem;

/// Moves its object along paths of the navigation mesh and turns it toward its motion. Updated once a frame
/// in the animation phase with the game's delta time, so it stands still at time scale 0. A disabled agent
/// (or one on an inactive object) neither moves nor blocks others.
class NavMeshAgent : public Component {
public:
    /// An agent within this distance of its destination arrives even with a smaller stopping distance.
    static constexpr float kArrivalTolerance = 0.1f;

    float speed = 3.5f;             ///< Top speed. [Limit: >= 0] [Units: units/s]
    float acceleration = 8.0f;      ///< [Limit: >= 0] [Units: units/s²]
    float angularSpeed = 120.0f;    ///< Turn rate toward the motion. [Limit: >= 0] [Units: degrees/s]
    float stoppingDistance = 0.0f;  ///< Arrives this far from the destination. [Limit: >= 0]
    float radius = 0.3f;            ///< [Limit: > 0]
    float height = 1.8f;            ///< [Limit: > 0]

    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Asks for a path to the nearest point of the mesh to `target`. From now until the path is computed,
    /// `pathPending()` is true. False (and no new destination) when no mesh lies near `target`.
    bool SetDestination(const glm::vec3& target);
    /// Drops the current path; the agent brakes to a stop where it is.
    void ResetPath();
    /// Puts the agent at `position` at once (its object follows), keeping its destination.
    void Warp(const glm::vec3& position);

    bool pathPending() const { return pending; }
    bool hasPath() const { return hasPath_; }
    /// Path length left to the destination; infinity while no path is known.
    float remainingDistance() const { return remaining; }
    /// World velocity; exactly zero once arrived, and while disabled.
    glm::vec3 velocity() const;
    glm::vec3 destination() const { return target; }
    /// True while the agent stands on a navigation mesh.
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Register(TypeBuilder<NavMeshAgent>& t);

private:
    friend class NavSystem;
    int slot = -1;  ///< Crowd index, or -1 when not in the crowd.
    glm::vec3 target{0.0f};
    bool hasTarget = false;
    bool pending = false;
    bool hasPath_ = false;
    float remaining = std::numeric_limits<float>::infinity();
    glm::vec3 lastPosition{0.0f};
};

void RegisterNavTypes();

}  // namespace engine
