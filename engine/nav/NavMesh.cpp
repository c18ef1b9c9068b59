// Building the navigation mesh: Recast voxelises the level's triangles into one Detour tile.
#include "engine/nav/NavMesh.h"

#include <cmath>
#include <limits>
#include <memory>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

// Collects boxes and quads as triangles, with the boxes also kept as solids, and runs them through
// Recast's stages into a single Detour tile that NavSystem then holds. BuildFromScene gathers the
// geometry from the NavMeshSource components and passes it to Build, which does the work. The
// queries at the end read whatever mesh NavSystem has at that moment, so they give 0 or false
// while there is none. Geometry without triangles or without walkable ground clears the current
// mesh; the other failures in Build return before SetMesh is reached.
void NavMeshGeometry::AddBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    // A negative size would mirror the corners and turn the faces inside out, hence the abs.
    glm::vec3 h = glm::abs(size) * 0.5f;
    solids.push_back({center, h, rotation});
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: bit 0 is x, bit 1 is y, bit 2 is z, so corner 5 is (+x,
        // -y, +z). The face table below depends on this numbering.
        glm::vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices.push_back(center + rotation * corner);
    }
    // Each face wound so that cross(b - a, c - a) points out of the box.
    static const std::uint32_t faces[6][4] = {
        {2, 6, 7, 3},  // top (+Y)
        {0, 1, 5, 4},  // bottom (-Y)
        {1, 3, 7, 5},  // +X
        {0, 4, 6, 2},  // -X
        {4, 5, 7, 6},  // +Z
        {0, 2, 3, 1},  // -Z
    };
    // Each face is split along the diagonal from its first corner: the top becomes 2, 6, 7 and 2,
    // 7, 3. Adding base moves the numbers past the vertices already collected.
    for (const auto& f : faces)
        for (std::uint32_t i : {f[0], f[1], f[2], f[0], f[2], f[3]}) indices.push_back(base + i);
}

// A flat rectangle that adds no solid, so FillSolids never sees it. With positive sizes both
// triangles wind so that their normals point up, which the slope test needs to count them as
// ground.
void NavMeshGeometry::AddQuad(const glm::vec3& center, const glm::vec2& size) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    glm::vec2 h = size * 0.5f;
    vertices.push_back(center + glm::vec3(-h.x, 0, -h.y));
    vertices.push_back(center + glm::vec3(h.x, 0, -h.y));
    vertices.push_back(center + glm::vec3(-h.x, 0, h.y));
    vertices.push_back(center + glm::vec3(h.x, 0, h.y));
    for (std::uint32_t i : {0u, 2u, 3u, 0u, 3u, 1u}) indices.push_back(base + i);
}

// The centre takes the full transform, while the size takes only the scale, because AddBox applies
// the rotation itself.
void NavMeshSource::AddTo(NavMeshGeometry& geometry) const {
    const Transform& t = transform();
    glm::vec3 scale = glm::abs(t.lossyScale());
    geometry.AddBox(t.TransformPoint(center), size * scale, t.rotation());
}

void NavMeshSource::Register(TypeBuilder<NavMeshSource>& t) {
    t.Field("center", &NavMeshSource::center).Field("size", &NavMeshSource::size);
}

namespace {
// Recast objects must go back through their own free functions. One overload per type lets a
// single deleter serve them all, so every early return in Build releases what was allocated so
// far.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastDeleter>;

// A default dtQueryFilter accepts only polygons that share a flag bit with its include mask, so a
// polygon with flags 0 is invisible to queries.
constexpr unsigned short kWalkFlag = 1;

/// Rasterised triangles are only surfaces; a solid box fills every cell under its footprint from its
/// bottom to its top, so the ground it stands on is covered.
void FillSolids(const NavMeshGeometry& g, const rcConfig& cfg, rcHeightfield& hf, rcContext* ctx) {
    // The up axis of a box has y equal to the cosine of its tilt, so comparing with this tells
    // whether its top is gentle enough to walk on.
    const float cosSlope = std::cos(glm::radians(cfg.walkableSlopeAngle));
    for (const auto& box : g.solids) {
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c((i & 1) ? box.halfSize.x : -box.halfSize.x, (i & 2) ? box.halfSize.y : -box.halfSize.y,
                        (i & 4) ? box.halfSize.z : -box.halfSize.z);
            glm::vec3 p = box.center + box.rotation * c;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // A tilted box is filled to the height of its bounds: it blocks a little more than it covers.
        bool flatTop = (box.rotation * glm::vec3(0, 1, 0)).y >= cosSlope;
        // A box that is too steep still blocks the space it fills, but nobody may stand on it.
        unsigned char area = flatTop ? RC_WALKABLE_AREA : RC_NULL_AREA;
        // Rounds outward so that the span covers the whole height: with ch 0.25, a box from 0.3 to
        // 1.1 above bmin gives 1 to 5. The upper limit is the largest height a Recast span can
        // store.
        int smin = std::max(0, static_cast<int>(std::floor((lo.y - cfg.bmin[1]) / cfg.ch)));
        int smax = std::min(static_cast<int>(RC_SPAN_MAX_HEIGHT), static_cast<int>(std::ceil((hi.y - cfg.bmin[1]) / cfg.ch)));
        int x0 = std::max(0, static_cast<int>((lo.x - cfg.bmin[0]) / cfg.cs)), x1 = std::min(cfg.width - 1, static_cast<int>((hi.x - cfg.bmin[0]) / cfg.cs));
        int z0 = std::max(0, static_cast<int>((lo.z - cfg.bmin[2]) / cfg.cs)), z1 = std::min(cfg.height - 1, static_cast<int>((hi.z - cfg.bmin[2]) / cfg.cs));
        glm::quat inverse = glm::inverse(box.rotation);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // The cell's centre is tested in the box's own axes, so a box turned about Y fills
                // its own footprint and not the larger rectangle of its bounds. Taking y from the
                // box keeps the offset horizontal.
                glm::vec3 cell(cfg.bmin[0] + (x + 0.5f) * cfg.cs, box.center.y, cfg.bmin[2] + (z + 0.5f) * cfg.cs);
                glm::vec3 local = inverse * (cell - box.center);
                bool outside = std::abs(local.x) > box.halfSize.x || std::abs(local.z) > box.halfSize.z;
                if (flatTop && outside) continue;  // a tilted box fills its whole bounds
                // Where this span merges with one whose top is within walkableClimb, Recast keeps
                // the higher area id, so walkable wins over null.
                rcAddSpan(ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), area,
                          cfg.walkableClimb);
            }
    }
}

bool Fail(const std::string& why) {
    Log::Error("navigation mesh: " + why);
    return false;
}
}  // namespace

// Runs the stages in a fixed order, each consuming the result of the one before. The new mesh
// reaches NavSystem only in the last step.
bool NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
    const int nv = static_cast<int>(geometry.vertices.size());
    std::vector<int> tris;
    tris.reserve(geometry.indices.size());
    // An incomplete triple at the end is ignored, and a triangle naming a vertex that does not
    // exist is dropped, since Recast reads vertices without checking.
    for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        std::uint32_t a = geometry.indices[i], b = geometry.indices[i + 1], c = geometry.indices[i + 2];
        if (a >= static_cast<std::uint32_t>(nv) || b >= static_cast<std::uint32_t>(nv) || c >= static_cast<std::uint32_t>(nv))
            continue;
        tris.insert(tris.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    const int nt = static_cast<int>(tris.size() / 3);
    if (nt == 0) {
        NavSystem::Get().SetMesh(nullptr);
        return Fail("no triangles to build from");
    }
    // Written as negated comparisons so that NaN is refused too; the cell sizes are divisors
    // below.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0)) return Fail("cell sizes and agent height must be above 0");
    const float* verts = &geometry.vertices[0].x;

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the grid never grants more room than
    // the agent has: with ch 0.25, a height of 1.9 becomes 8 cells and a climb of 0.4 becomes 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The setting is the side of a square in cells and Recast wants its area: 8 becomes 64.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    // Detour polygons hold at most 6 vertices; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    rcCalcBounds(verts, nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RcPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("the heightfield could not be created");
    // Starts as the null area, because marking only writes the triangles that are gentle enough.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
        return Fail("the triangles could not be rasterised");
    // Solids go in before the filters, so that ledges and headroom are judged against the filled
    // boxes.
    FillSolids(geometry, cfg, *solid, &ctx);
    // This filter makes low steps walkable again and would undo the ledge filter if it ran after
    // it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("the compact heightfield could not be built");
    // The compact form replaces the heightfield, so its memory is released before the later stages
    // allocate theirs.
    solid.reset();
    // Pulls the area back from walls and edges by the agent's radius, so that paths can treat the
    // agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("the walkable area could not be eroded");
    // Regions grow from the distance field, which must exist first. The border is 0 because there
    // are no neighbouring tiles.
    if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail("the regions could not be built");
    RcPtr<rcContourSet> contours(rcAllocContourSet());
    if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("the contours could not be built");
    RcPtr<rcPolyMesh> poly(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly)) return Fail("the polygons could not be built");
    RcPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Fail("the detail mesh could not be built");
    if (poly->npolys == 0) {
        NavSystem::Get().SetMesh(nullptr);
        return Fail("no walkable area in the geometry");
    }
    for (int i = 0; i < poly->npolys; ++i)
        if (poly->areas[i] == RC_WALKABLE_AREA) poly->flags[i] = kWalkFlag;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Fail("the Detour data could not be created");
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successful init hands data to the mesh, which frees it along with
    // the tile.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // A refused tile was never taken, so the data is still ours.
        if (mesh) dtFreeNavMesh(mesh);
        dtFree(data);
        return Fail("the Detour mesh could not be created");
    }
    NavSystem::Get().SetMesh(mesh);
    return true;
}

// A scene without sources leaves the geometry empty, so Build clears the current mesh and returns
// false.
bool NavMesh::BuildFromScene(const NavMeshBuildSettings& settings) {
    NavMeshGeometry geometry;
    for (NavMeshSource* source : FindObjectsOfType<NavMeshSource>()) source->AddTo(geometry);
    return Build(geometry, settings);
}

void NavMesh::Clear() { NavSystem::Get().SetMesh(nullptr); }
bool NavMesh::HasMesh() { return NavSystem::Get().mesh() != nullptr; }

int NavMesh::CrowdCapacity() { return NavSystem::Get().CrowdCapacity(); }

int NavMesh::PolygonCount() {
    const dtNavMesh* mesh = NavSystem::Get().mesh();
    if (!mesh) return 0;
    int count = 0;
    // Unused tile slots have no header and are skipped.
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh->getTile(i); tile && tile->header) count += tile->header->polyCount;
    return count;
}

// Without a mesh, or with a negative or NaN distance, the answer is false. Use onMesh only when
// the result is true.
bool NavMesh::SamplePosition(const glm::vec3& position, glm::vec3& onMesh, float maxDistance) {
    dtNavMeshQuery* query = NavSystem::Get().query();
    if (!query || !(maxDistance >= 0)) return false;
    dtQueryFilter filter;
    float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a ref of 0 when no polygon lies in the search box, so both are
    // checked.
    if (dtStatusFailed(query->findNearestPoly(&position.x, extents, &filter, &ref, nearest)) || !ref) return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    // The search box is a cube, whose corners lie sqrt(3) times maxDistance away: for 2, a point
    // up to about 3.46 away is accepted.
    return glm::distance(onMesh, position) <= maxDistance * 1.7320508f;
}

}  // namespace engine
