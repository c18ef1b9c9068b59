// Point and path questions on the navigation mesh in use, through Detour's query.
#include "engine/nav/NavMeshPaths.h"

#include <cmath>
#include <vector>

#include <DetourNavMeshQuery.h>

#include "engine/nav/NavSystem.h"

namespace engine::navpaths {

namespace {
// Answers mesh questions by snapping points to polygons. Nearest does this for both public
// functions and returns 0 when there is no mesh or no polygon in range, which they turn into
// false. OnMesh reports the snapped point, while Reachable snaps both ends and searches for a path
// between their polygons.
constexpr int kMaxPathPolygons = 4096;

dtPolyRef Nearest(const glm::vec3& point, float horizontal, float vertical, glm::vec3& at) {
    dtNavMeshQuery* query = NavSystem::Get().query();
    if (!query) return 0;
    dtQueryFilter filter;
    const float extents[3] = {horizontal, vertical, horizontal};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, nearest)) || !ref) return 0;
    at = {nearest[0], nearest[1], nearest[2]};
    // Detour's box search may return a polygon whose nearest point lies outside the asked distance.
    glm::vec2 side(at.x - point.x, at.z - point.z);
    // With horizontal 0.5, offsets of 0.4 along both X and Z fit the search box but lie about 0.57
    // away, so the point is refused.
    if (glm::length(side) > horizontal || std::abs(at.y - point.y) > vertical) return 0;
    return ref;
}
}  // namespace

bool OnMesh(const glm::vec3& point, float horizontal, float vertical, glm::vec3* nearest) {
    glm::vec3 at;
    if (!Nearest(point, horizontal, vertical, at)) return false;
    if (nearest) *nearest = at;
    return true;
}

bool Reachable(const glm::vec3& from, const glm::vec3& to, float horizontal, float vertical) {
    glm::vec3 a, b;
    dtPolyRef start = Nearest(from, horizontal, vertical, a), end = Nearest(to, horizontal, vertical, b);
    if (!start || !end) return false;
    if (start == end) return true;
    dtQueryFilter filter;
    std::vector<dtPolyRef> path(kMaxPathPolygons);
    int count = 0;
    dtStatus status = NavSystem::Get().query()->findPath(start, end, &a.x, &b.x, &filter, path.data(), &count, kMaxPathPolygons);
    // Detour also reports success for a path that stops at the polygon closest to the goal, so the
    // partial flag and the last polygon are checked too.
    return dtStatusSucceed(status) && !dtStatusDetail(status, DT_PARTIAL_RESULT) && count > 0 && path[count - 1] == end;
}

}  // namespace engine::navpaths
