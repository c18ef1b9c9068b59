// Drawing of skinned bodies for the 3D pass: each rig's body is uploaded once, and every frame each body is
// skinned on the GPU from its pose's joint matrices (up to four weights per vertex), lit and fogged like meshes.
#pragma once
#include <map>
#include <memory>

#include <glm/glm.hpp>

namespace engine {
struct Rig;
}

namespace engine::render {

/// The light and fog of the frame, as the scene pass found them.
struct SceneLighting {
    glm::vec3 lightDir{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    bool fog = false;
    glm::vec3 fogColor{0.6f, 0.65f, 0.7f};
    glm::vec2 fogRange{20.0f, 300.0f};
};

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
    int uModel = -1, uNormal = -1, uViewProj = -1, uJoints = -1, uColors = -1, uLit = -1, uLightDir = -1,
        uLightColor = -1, uAmbient = -1, uCamera = -1, uFog = -1, uFogColor = -1, uFogRange = -1;
    std::map<const Rig*, std::unique_ptr<Body>> bodies;
};

}  // namespace engine::render
