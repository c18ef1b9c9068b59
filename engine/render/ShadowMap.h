// The sun's shadow map: one depth picture from the sun, fitted each frame to the part of the active camera's view
// that shadows are drawn in, sampled with filtered comparisons for soft edges.
#pragma once
#include <glm/glm.hpp>

#include "engine/render/SceneShading.h"

namespace engine::render {

class Camera;

class ShadowMap {
public:
    static constexpr int kSize = 1024;  ///< Texels on a side. [Limit: what the GL's depth textures allow]

    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    bool Ready() const { return fbo != 0 && program != 0; }

    /// Fits the sun's view (shining along `lightDir`) around the camera's view out to `distance` (further for a
    /// narrow view, which sees far), for a viewport of `aspect`.
    void Fit(const Camera& camera, float aspect, const glm::vec3& lightDir, float distance);
    /// What the sun sees: for culling and drawing the casters.
    const glm::mat4& LightViewProj() const { return lightViewProj; }
    /// Binds the map as the target with the depth-only program in use; the caller draws the casters with
    /// SetModel and then calls End.
    void Begin();
    void SetModel(const glm::mat4& model) const;
    void End() const;
    ShadowSampling Sampling() const { return {texture, bias * lightViewProj, 1.0f / kSize, texelWorld * 2.0f}; }

private:
    unsigned fbo = 0, texture = 0, program = 0;
    int uModel = -1, uViewProj = -1;
    glm::mat4 lightViewProj{1.0f}, bias{1.0f};
    float texelWorld = 0.0f;  ///< World units of one texel.
};

}  // namespace engine::render
