// Linear blend skinning on the CPU.
#include "engine/anim/SkinnedMesh.h"

namespace engine {

void SkinnedMesh::Bind(const Skeleton& skeleton) {
    std::vector<glm::mat4> bind;
    skeleton.GlobalMatrices(skeleton.BindPose(), bind);
    inverseBind.resize(bind.size());
    // The inverse takes a bind-pose vertex from object space into the joint's own space, where it
    // stays fixed as the joint moves.
    for (std::size_t i = 0; i < bind.size(); ++i) inverseBind[i] = glm::inverse(bind[i]);
}

void SkinnedMesh::Bake(const Skeleton& skeleton, const Pose& pose, BakedMesh& out) const {
    std::vector<glm::mat4> global;
    skeleton.GlobalMatrices(pose, global);
    std::vector<glm::mat4> skin(global.size());
    // In the bind pose each product is the identity, so vertices stay put.
    for (std::size_t i = 0; i < global.size() && i < inverseBind.size(); ++i) skin[i] = global[i] * inverseBind[i];
    out.positions.resize(positions.size());
    for (std::size_t v = 0; v < positions.size(); ++v) {
        glm::vec4 p(positions[v], 1.0f);
        glm::vec4 sum(0.0f);
        float total = 0;
        for (int k = 0; k < 4 && v < joints.size() && v < weights.size(); ++k) {
            float w = weights[v][k];
            std::size_t j = joints[v][k];
            if (w <= 0 || j >= skin.size() || j >= inverseBind.size()) continue;
            sum += w * (skin[j] * p);
            total += w;
        }
        // Dividing by the weight actually used makes up for skipped influences: if only 0.5 and
        // 0.25 count, the sum is divided by 0.75.
        out.positions[v] = total > 0 ? glm::vec3(sum) / total : positions[v];
    }
    out.indices = indices;
}

// The first match wins. The pointer refers into clips, so adding or removing clips can invalidate
// it.
const AnimationClip* Rig::FindClip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace engine
