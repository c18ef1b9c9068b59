// The light and fog every scene shader shares: one directional light, ambient light and distance fog,
// written once in GLSL and set from the frame's Light and RenderSettings.
#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine::render {

/// The light and fog of the frame.
struct SceneLighting {
    glm::vec3 lightDir{0.0f, -1.0f, 0.0f};
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{0.0f};
    bool fog = false;
    glm::vec3 fogColor{0.0f};
    glm::vec2 fogRange{0.0f};

    /// From the first Light and RenderSettings of the live scenes (defaults where there are none).
    static SceneLighting Find();
};

/// A fragment shader: the version and precision lines, the shading uniforms and `vec3 Shade(vec3 rgb,
/// vec3 normal, vec3 world)`, then `body` (its inputs and main()).
std::string FragmentWithShading(const char* body);

/// Where the shading uniforms sit in one program.
struct ShadingUniforms {
    int lit = -1, lightDir = -1, lightColor = -1, ambient = -1, camera = -1, fog = -1, fogColor = -1, fogRange = -1;

    void Find(unsigned program);
    /// The program must be in use.
    void SetLighting(const SceneLighting& lighting) const;
    void SetCamera(const glm::vec3& position) const;
    void SetLit(bool on) const;
};

}  // namespace engine::render
