// A mesh bound to a skeleton, and the CPU bake of a pose into plain positions (for mesh colliders).
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Skeleton.h"

namespace engine {

/// Positions in the skinned object's local space, with the mesh's triangle list.
struct BakedMesh {
    std::vector<glm::vec3> positions;
    std::vector<std::uint32_t> indices;
};

class SkinnedMesh {
public:
    std::vector<glm::vec3> positions;                ///< Bind-pose positions, object space.
    std::vector<std::array<std::uint8_t, 4>> joints;  ///< Up to four joints per vertex.
    std::vector<glm::vec4> weights;                  ///< Their weights, summing to 1.
    std::vector<std::uint32_t> indices;
    /// Coarser bodies over the same vertices, each with fewer triangles than the one before, as the asset tools
    /// bake them into the file; empty when the file has none (the renderer then makes its own).
    std::vector<std::vector<std::uint32_t>> lowerDetail;

    /// The inverse bind matrices, from the skeleton's bind pose. Call once the mesh and skeleton are complete.
    void Bind(const Skeleton& skeleton);
    /// Skins every vertex with `pose`. Needs Bind first; vertices naming a joint out of range keep their
    /// bind position.
    void Bake(const Skeleton& skeleton, const Pose& pose, BakedMesh& out) const;

private:
    std::vector<glm::mat4> inverseBind;
};

/// A skeleton, its skinned body and the clips that animate it.
struct Rig {
    Skeleton skeleton;
    SkinnedMesh mesh;
    std::vector<AnimationClip> clips;
    const AnimationClip* FindClip(std::string_view name) const;
};

}  // namespace engine
