// The crowd's steering settings.
#include "engine/nav/CrowdTuning.h"

#include <algorithm>

#include "engine/nav/NavMeshAgent.h"

namespace engine {

// Fills in Detour's crowd settings: one function overrides the velocity bias and the sampling
// pattern of the avoidance parameters it is given and keeps the rest, the other derives an agent's
// parameters from its NavMeshAgent.
dtObstacleAvoidanceParams CrowdAvoidance(dtObstacleAvoidanceParams oa) {
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    return oa;
}

dtCrowdAgentParams CrowdAgentParams(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(a.radius, 0.01f);
    p.height = std::max(a.height, 0.01f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Both ranges follow the clamped radius: 0.5 gives 6 and 15, and a radius of 0 still gives
    // 0.12 and 0.3.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

}  // namespace engine
