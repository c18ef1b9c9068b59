// The light every scene shader shares: the sun (with its shadow map), hemisphere ambient light from the sky and
// the ground, and distance fog, written once in GLSL and set from the frame's Light and RenderSettings.
#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine::render {

class FrameSignature;

/// The light, fog and sky of the frame.
struct SceneLighting {
    glm::vec3 lightDir{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{0.0f};        ///< From above.
    glm::vec3 groundAmbient{0.0f};  ///< From below.
    bool fog = false;
    glm::vec3 fogColor{0.0f};
    glm::vec2 fogRange{0.0f};
    bool sky = false;
    glm::vec3 skyColor{0.0f};
    float sunSize = 1.2f;  ///< Degrees.
    bool shadows = false;  ///< Wanted by the scene and there is a sun to cast them.
    /// With shadows: drawn with the real-time shadow map (Graphics High); otherwise (Low) the scenery shows the
    /// shadow baked into it and people lay theirs flat on the ground.
    bool mapShadows = false;
    /// Low's people's shadows are drawn: the scene programs leave in the picture's alpha the share of light a
    /// shadow would take at each pixel (set by the pass, which knows whether the picture has an alpha channel).
    bool flatShadows = false;
    float shadowStrength = 0.6f;
    float shadowDistance = 160.0f;

    /// From the first Light and RenderSettings of the live scenes (defaults where there are none).
    static SceneLighting Find();
    void AddTo(FrameSignature& signature) const;
};

/// The sun's shadow map as the shaders sample it.
struct ShadowSampling {
    unsigned texture = 0;  ///< 0: no shadows this frame.
    glm::mat4 matrix{1.0f};  ///< World to shadow-map coordinates (0..1 on every axis).
    float texel = 1.0f / 2048.0f;
    float normalOffset = 0.0f;  ///< World units the lookup moves off a surface: about two texels.
};

/// A vertex shader: the version line, `#define SHADOWS` when `shadows`, the shadow uniforms and
/// `void ShadowCoord(vec4 world)` or `ShadowCoord(vec4 world, vec3 normal)` (one to be called from main), then `body`.
/// With `vertexLight` also the lighting uniforms and `void VertexLight(vec3 normal, vec3 world)`, which sets the
/// outputs `vAmbient`, `vSun` (sunlight before shadow) and `vClear` (1 where there is no fog).
std::string VertexWithShading(const std::string& body, bool shadows, bool vertexLight = false);

/// A fragment shader with only `float Sunlight()` (1, or less in the sun's shadow), for light worked out per vertex.
std::string FragmentWithSunlight(const std::string& body, bool shadows, const std::string& defines = "");

/// Where the shading uniforms sit in one program.
struct ShadingUniforms {
    int lit = -1, lightDir = -1, lightColor = -1, ambient = -1, groundAmbient = -1, camera = -1, fog = -1,
        fogColor = -1, fogRange = -1, shadowMap = -1, shadowMatrix = -1, shadowStrength = -1, shadowTexel = -1,
        shadowOffset = -1, bakedShadow = -1, markShadows = -1;

    void Find(unsigned program);
    /// The program must be in use; the shadow map is bound to texture unit 1.
    void SetLighting(const SceneLighting& lighting, const ShadowSampling& shadow) const;
    void SetCamera(const glm::vec3& position) const;
    void SetLit(bool on) const;
};

}  // namespace engine::render
