// Drawing of skinned bodies for the 3D pass: each rig's body is uploaded once, and every frame each body is
// skinned on the GPU from its pose's joint matrices (up to four weights per vertex), lit and fogged like meshes.
#pragma once
#include <map>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/SceneShading.h"

namespace engine {
struct Rig;
}

namespace engine::render {

class SkinnedPass {
public:
    SkinnedPass();
    ~SkinnedPass();
    SkinnedPass(const SkinnedPass&) = delete;
    SkinnedPass& operator=(const SkinnedPass&) = delete;

    bool Ready() const { return program != 0; }
    /// Draws every enabled SkinnedMeshRenderer for one camera; leaves its own program bound. Returns the bodies drawn.
    int Draw(const SceneLighting& lighting, const glm::mat4& viewProj, const glm::vec3& camera);

private:
    struct Body;
    const Body* BodyOf(const Rig& rig);
    unsigned program = 0;
    int uModel = -1, uNormal = -1, uViewProj = -1, uJoints = -1, uColors = -1;
    ShadingUniforms shading;
    std::map<const Rig*, std::unique_ptr<Body>> bodies;
};

}  // namespace engine::render
