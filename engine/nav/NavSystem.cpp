// Agents on Detour's crowd: slots, paths, arrival, growth of the crowd, and the frame update.
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/CrowdTuning.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine {

namespace {
glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
void Zero(float* p) { p[0] = p[1] = p[2] = 0.0f; }
constexpr float kWarpEpsilon = 1e-4f;

/// Field by field: the struct has padding after its flags, whose bytes a memcmp would compare too.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType && a.userData == b.userData;
}
}  // namespace

NavSystem& NavSystem::Get() {
    static NavSystem system;
    return system;
}

void NavSystem::HookInto(World& world) {
    if (hookedWorld == &world) return;
    // The guard lives in the hook: when the world goes, so does the hook, and the next world gets a new one.
    struct Guard {
        NavSystem* system;
        World* world;
        ~Guard() {
            if (system->hookedWorld == world) system->hookedWorld = nullptr;
        }
    };
    auto guard = std::make_shared<Guard>(Guard{this, &world});
    hookedWorld = &world;
    world.AddFrameHook(FramePhase::Animation, [this, guard] { Update(Time::DeltaTime()); });
}

void NavSystem::SetMesh(dtNavMesh* mesh) {
    for (NavMeshAgent* a : agents) a->slot = -1;
    crowd.reset();
    bySlot.clear();
    navQuery.reset();
    navMesh.reset(mesh);
    if (mesh) {
        navQuery.reset(dtAllocNavMeshQuery());
        if (!navQuery || dtStatusFailed(navQuery->init(mesh, 4096))) {
            Log::Error("navigation: the path query could not be created");
            navQuery.reset();
        }
    }
    // A new level starts with a crowd of the first size again (or what its waiting agents need).
    RebuildCrowd(kInitialCrowdSlots);
}

void NavSystem::RebuildCrowd(int newCapacity) {
    // Detour's crowd is sized once; growing means a new crowd with every agent added again.
    std::vector<std::pair<NavMeshAgent*, glm::vec3>> moving;
    if (crowd)
        for (NavMeshAgent* a : agents)
            if (a->slot >= 0) moving.emplace_back(a, V(crowd->getAgent(a->slot)->vel));
    for (NavMeshAgent* a : agents) a->slot = -1;
    crowd.reset();
    bySlot.clear();
    // Room for every enabled agent at once, so placing them below never has to grow the crowd again.
    while (newCapacity < static_cast<int>(agents.size())) newCapacity *= 2;
    capacity = newCapacity;
    if (!navMesh || !navQuery) return;  // agents wait, as they do for a mesh
    for (NavMeshAgent* a : agents) crowdRadius = std::max(crowdRadius, a->radius);
    crowd.reset(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, crowdRadius, navMesh.get())) {
        Log::Error("navigation: the crowd could not be created for " + std::to_string(capacity) + " agents");
        crowd.reset();
        return;
    }
    const dtObstacleAvoidanceParams oa = CrowdAvoidance(*crowd->getObstacleAvoidanceParams(0));
    crowd->setObstacleAvoidanceParams(0, &oa);
    bySlot.assign(capacity, nullptr);
    for (NavMeshAgent* a : agents) Place(*a);
    for (auto& [a, vel] : moving)
        if (a->slot >= 0) std::memcpy(crowd->getEditableAgent(a->slot)->vel, &vel.x, sizeof(float) * 3);
}

void NavSystem::Place(NavMeshAgent& a) {
    if (!crowd || a.slot >= 0) return;
    if (a.radius > crowdRadius) {
        crowdRadius = a.radius;
        RebuildCrowd(capacity);  // places every agent, this one included
        return;
    }
    glm::vec3 pos = a.transform().position();
    dtCrowdAgentParams params = CrowdAgentParams(a);
    int idx = crowd->addAgent(&pos.x, &params);
    if (idx < 0) {
        RebuildCrowd(capacity * 2);
        return;
    }
    a.slot = idx;
    bySlot[idx] = &a;
    a.lastPosition = V(crowd->getAgent(idx)->npos);
    if (a.hasTarget && (a.pending || a.hasPath_)) Request(a);
}

void NavSystem::Enable(NavMeshAgent& a) {
    if (World::Exists()) HookInto(World::Current());
    if (std::find(agents.begin(), agents.end(), &a) == agents.end()) agents.push_back(&a);
    if (a.slot < 0) Place(a);
}

void NavSystem::Warp(NavMeshAgent& a) {
    if (!crowd || a.slot < 0) return;
    crowd->removeAgent(a.slot);
    bySlot[a.slot] = nullptr;
    a.slot = -1;
    Place(a);
}

void NavSystem::Disable(NavMeshAgent& a) {
    if (crowd && a.slot >= 0) {
        crowd->removeAgent(a.slot);
        bySlot[a.slot] = nullptr;
    }
    a.slot = -1;
    std::erase(agents, &a);
}

bool NavSystem::Request(NavMeshAgent& a) {
    if (!crowd || a.slot < 0) return true;  // asked again once the agent is on a mesh
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(navQuery->findNearestPoly(&a.target.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref,
                                                 nearest)) ||
        !ref)
        return false;
    return crowd->requestMoveTarget(a.slot, ref, nearest);
}

void NavSystem::Reset(NavMeshAgent& a) {
    if (crowd && a.slot >= 0) crowd->resetMoveTarget(a.slot);
}

const dtCrowdAgent* NavSystem::CrowdAgent(const NavMeshAgent& a) const {
    return crowd && a.slot >= 0 ? crowd->getAgent(a.slot) : nullptr;
}

void NavSystem::Arrive(NavMeshAgent& a, dtCrowdAgent& ca) {
    crowd->resetMoveTarget(a.slot);
    Zero(ca.vel);
    Zero(ca.dvel);
    Zero(ca.nvel);
    a.hasPath_ = false;
    a.hasTarget = false;
}

namespace {
/// Path length left along the crowd agent's corners, straight on from the last one to the corridor's end.
float Remaining(const dtCrowdAgent& ca) {
    glm::vec3 at = V(ca.npos);
    glm::vec3 end = V(ca.corridor.getTarget());
    if (ca.ncorners == 0) return glm::distance(at, end);
    float sum = 0;
    for (int i = 0; i < ca.ncorners; ++i) {
        glm::vec3 c = V(&ca.cornerVerts[i * 3]);
        sum += glm::distance(at, c);
        at = c;
    }
    if (!(ca.cornerFlags[ca.ncorners - 1] & DT_STRAIGHTPATH_END)) sum += glm::distance(at, end);
    return sum;
}
}  // namespace

void NavSystem::Update(float dt) {
    if (!crowd) return;
    // Bring the crowd up to date with what gameplay changed since the last frame.
    for (NavMeshAgent* a : agents) {
        if (a->slot < 0) continue;
        dtCrowdAgent* ca = crowd->getEditableAgent(a->slot);
        glm::vec3 pos = a->transform().position();
        if (glm::distance(pos, a->lastPosition) > kWarpEpsilon) {
            Warp(*a);
            if (a->slot < 0) continue;
            ca = crowd->getEditableAgent(a->slot);
        }
        dtCrowdAgentParams p = CrowdAgentParams(*a);
        if (!SameParams(p, ca->params)) crowd->updateAgentParameters(a->slot, &p);
    }
    if (dt > 0) {
        crowd->update(dt, nullptr);
    } else {
        // Frozen time still computes the paths asked for, but the crowd's collision step would push
        // overlapping agents apart even with no time passing: everyone is put back where they stood.
        std::vector<glm::vec3> stood;
        for (NavMeshAgent* a : agents) stood.push_back(a->slot >= 0 ? V(crowd->getAgent(a->slot)->npos) : glm::vec3(0));
        crowd->update(0.0f, nullptr);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (agents[i]->slot < 0) continue;
            dtCrowdAgent* ca = crowd->getEditableAgent(agents[i]->slot);
            if (V(ca->npos) == stood[i]) continue;
            std::memcpy(ca->npos, &stood[i].x, sizeof(float) * 3);
            ca->corridor.movePosition(ca->npos, navQuery.get(), crowd->getFilter(0));
        }
    }
    std::vector<NavMeshAgent*> snapshot = agents;
    for (NavMeshAgent* a : snapshot) {
        if (a->slot < 0) continue;
        dtCrowdAgent* ca = crowd->getEditableAgent(a->slot);
        if (a->hasTarget) {
            unsigned char state = ca->targetState;
            if (a->pending && (state == DT_CROWDAGENT_TARGET_VALID || state == DT_CROWDAGENT_TARGET_FAILED)) {
                a->pending = false;
                a->hasPath_ = state == DT_CROWDAGENT_TARGET_VALID;
            }
            if (a->hasPath_ && state == DT_CROWDAGENT_TARGET_VALID) {
                a->remaining = Remaining(*ca);
                if (a->remaining <= std::max(a->stoppingDistance, NavMeshAgent::kArrivalTolerance)) Arrive(*a, *ca);
            }
        }
        glm::vec3 pos = V(ca->npos);
        Transform& t = a->transform();
        t.SetPosition(pos);
        a->lastPosition = t.position();
        glm::vec3 v = V(ca->vel);
        if (dt > 0 && v.x * v.x + v.z * v.z > 1e-4f) {
            glm::quat want = glm::angleAxis(std::atan2(v.x, v.z), glm::vec3(0, 1, 0));
            glm::quat have = t.rotation();
            float angle = glm::degrees(glm::angle(glm::inverse(have) * want));
            if (angle > 180.0f) angle = 360.0f - angle;
            float step = a->angularSpeed * dt;
            t.SetRotation(angle <= step || angle < 1e-3f ? want : glm::slerp(have, want, step / angle));
        }
    }
}

}  // namespace engine
