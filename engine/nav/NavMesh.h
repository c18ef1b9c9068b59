// The navigation mesh of the level: built with Recast from walkable static geometry, queried through Detour.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Triangles in world space. A triangle (a, b, c) faces up when cross(b - a, c - a) points up;
/// only faces turned up (within the slope limit) are walkable, all geometry blocks. Triangles are surfaces:
/// the inside of a closed mesh is hollow and its floor stays walkable. Boxes are solid.
struct NavMeshGeometry {
    struct Solid {
        glm::vec3 center, halfSize;
        glm::quat rotation;
    };
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Solid> solids;

    /// A solid box: its top is walkable, its sides block, and nothing under it stays walkable.
    void AddBox(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    /// A flat rectangle facing up, centred on `center`, `size` along X and Z.
    void AddQuad(const glm::vec3& center, const glm::vec2& size);
    std::size_t TriangleCount() const { return indices.size() / 3; }
};

/// Recast settings in world units. Defaults suit people 1.8 units tall.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;          ///< Horizontal voxel size. [Limit: > 0]
    float cellHeight = 0.1f;        ///< Vertical voxel size. [Limit: > 0]
    float agentHeight = 1.8f;       ///< Least clearance to walk under. [Limit: > 0]
    float agentRadius = 0.3f;       ///< Walls are kept this far from the walkable area. [Limit: >= 0]
    float agentMaxClimb = 0.4f;     ///< Highest step walked up. [Limit: >= 0]
    float agentMaxSlope = 45.0f;    ///< Steepest walkable slope, degrees. [Limit: 0..90)
    float regionMinSize = 8.0f;     ///< Smaller islands are dropped, in cells per side.
    float regionMergeSize = 20.0f;  ///< Smaller regions are merged, in cells per side.
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
};

/// A component that adds its object's box (in local space: `center`, `size`) to the geometry the level's
/// navigation mesh is built from.
class NavMeshSource : public Component {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    void AddTo(NavMeshGeometry& geometry) const;
    static void Register(TypeBuilder<NavMeshSource>& t);
};

class NavMesh {
public:
    /// Builds the mesh and makes it the one agents walk on; agents already enabled are placed on it.
    /// Returns false (and logs why) when nothing walkable came out; agents then stand still.
    static bool Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
    /// Builds from every active, enabled NavMeshSource of the open scenes.
    static bool BuildFromScene(const NavMeshBuildSettings& settings = {});
    static void Clear();
    static bool HasMesh();
    static int PolygonCount();
    /// Agents the crowd holds before it next grows (it doubles when full).
    static int CrowdCapacity();
    /// The nearest point of the mesh within `maxDistance` (horizontally and vertically) of `position`.
    static bool SamplePosition(const glm::vec3& position, glm::vec3& onMesh, float maxDistance);
};

}  // namespace engine
