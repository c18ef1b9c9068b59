// NavMeshAgent: the component face of an agent; the crowd work is done by NavSystem.
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/LevelNavigation.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

// Passes enabling, destinations and warps on to the shared NavSystem, and keeps the path state
// that the getters report. SetDestination marks a path as pending and ResetPath clears it, while
// velocity and isOnNavMesh read the live crowd agent on each call.
NavMeshAgent::NavMeshAgent() = default;

// Disable is also called from OnDisable and OnDestroy, so it must accept an agent that has already
// left.
NavMeshAgent::~NavMeshAgent() { NavSystem::Get().Disable(*this); }

void NavMeshAgent::OnEnable() {
    lastPosition = transform().position();
    NavSystem::Get().Enable(*this);
}
void NavMeshAgent::OnDisable() { NavSystem::Get().Disable(*this); }
void NavMeshAgent::OnDestroy() { NavSystem::Get().Disable(*this); }

bool NavMeshAgent::SetDestination(const glm::vec3& newTarget) {
    glm::vec3 previous = target;
    bool hadTarget = hasTarget;
    // Request receives only the agent, so the new target must be stored first; a refusal restores
    // the old one and leaves the path state untouched.
    target = newTarget;
    hasTarget = true;
    if (!NavSystem::Get().Request(*this)) {
        target = previous;
        hasTarget = hadTarget;
        return false;
    }
    pending = true;
    hasPath_ = false;
    // Infinity keeps a "remaining <= stoppingDistance" test from passing before the path is known.
    remaining = std::numeric_limits<float>::infinity();
    return true;
}

void NavMeshAgent::ResetPath() {
    NavSystem::Get().Reset(*this);
    // The target itself stays, so destination() still returns the last one.
    hasTarget = pending = hasPath_ = false;
    remaining = std::numeric_limits<float>::infinity();
}

void NavMeshAgent::Warp(const glm::vec3& position) {
    // Must come first, since NavSystem::Warp is given no position.
    transform().SetPosition(position);
    NavSystem::Get().Warp(*this);
}

glm::vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ca = NavSystem::Get().CrowdAgent(*this);
    return ca ? glm::vec3(ca->vel[0], ca->vel[1], ca->vel[2]) : glm::vec3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const {
    const dtCrowdAgent* ca = NavSystem::Get().CrowdAgent(*this);
    // Crossing an off-mesh connection is a different state and gives false.
    return ca && ca->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavMeshAgent::Register(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}

void RegisterNavTypes() {
    TypeRegistry::Register<NavMeshAgent>("NavMeshAgent");
    TypeRegistry::Register<NavMeshSource>("NavMeshSource");
    TypeRegistry::Register<LevelNavigation>("LevelNavigation");
}

}  // namespace engine
