// How the engine's crowd steers its agents (Detour's avoidance and agent parameters), written once: the
// navigation system builds every crowd with it, and the crowd benchmark times Detour directly with the same.
#pragma once
#include <DetourCrowd.h>

namespace engine {

class NavMeshAgent;

/// The avoidance every crowd uses, over Detour's own `defaults`.
dtObstacleAvoidanceParams CrowdAvoidance(dtObstacleAvoidanceParams defaults);

/// Detour's parameters for the agent: its size, acceleration and top speed (clamped to what Detour takes),
/// with the engine's query ranges, separation and steering flags.
dtCrowdAgentParams CrowdAgentParams(const NavMeshAgent& agent);

}  // namespace engine
