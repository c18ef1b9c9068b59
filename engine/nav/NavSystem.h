// The navigation state behind NavMesh and NavMeshAgent: the Detour mesh, its query and the crowd.
// Internal to engine/nav.
#pragma once
#include <memory>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine {

class NavMeshAgent;
class World;

struct DetourDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

class NavSystem {
public:
    static constexpr int kInitialCrowdSlots = 64;

    static NavSystem& Get();

    /// Takes a new mesh (or none) and puts every enabled agent on it.
    void SetMesh(dtNavMesh* mesh);
    dtNavMesh* mesh() const { return navMesh.get(); }
    dtNavMeshQuery* query() const { return navQuery.get(); }
    int CrowdCapacity() const { return capacity; }

    void Enable(NavMeshAgent& agent);
    void Disable(NavMeshAgent& agent);
    /// Puts the agent back into the crowd where its object now stands.
    void Warp(NavMeshAgent& agent);
    /// Asks the crowd for the agent's path; false when the target is off the mesh.
    bool Request(NavMeshAgent& agent);
    void Reset(NavMeshAgent& agent);
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
    /// One crowd step of `dt` game seconds, then the agents' objects follow.
    void Update(float dt);

private:
    NavSystem() = default;
    void HookInto(World& world);
    void Place(NavMeshAgent& agent);
    void RebuildCrowd(int newCapacity);
    void Arrive(NavMeshAgent& agent, dtCrowdAgent& ca);

    std::unique_ptr<dtNavMesh, DetourDeleter> navMesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> navQuery;
    std::unique_ptr<dtCrowd, DetourDeleter> crowd;
    int capacity = kInitialCrowdSlots;
    float crowdRadius = 1.0f;  ///< The crowd's largest agent radius, fixed at its creation.
    std::vector<NavMeshAgent*> agents;  ///< Enabled agents, in the crowd or waiting for a mesh.
    std::vector<NavMeshAgent*> bySlot;
    World* hookedWorld = nullptr;
};

}  // namespace engine
