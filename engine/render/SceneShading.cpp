// The shared scene shading: GLSL and its uniforms.
#include "engine/render/SceneShading.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Gl.h"
#include "engine/render/SceneComponents.h"

namespace engine::render {

namespace {
const char* kShading = R"(
uniform bool uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 Shade(vec3 rgb, vec3 normal, vec3 world) {
    if (uLit) {
        float diffuse = max(dot(normalize(normal), -uLightDir), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    if (uFog) {
        float d = length(world - uCamera);
        float clear = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        rgb = mix(uFogColor, rgb, clear);
    }
    return rgb;
}
)";
}  // namespace

SceneLighting SceneLighting::Find() {
    RenderSettings defaults;
    RenderSettings* found = FindObjectOfType<RenderSettings>();
    const RenderSettings& settings = found ? *found : defaults;
    SceneLighting lighting;
    lighting.ambient = glm::vec3(settings.ambientLight);
    lighting.fog = settings.fog;
    lighting.fogColor = glm::vec3(settings.fogColor);
    lighting.fogRange = {settings.fogStartDistance, settings.fogEndDistance};
    if (Light* light = FindObjectOfType<Light>()) {
        lighting.lightDir = glm::normalize(light->transform().forward());
        lighting.lightColor = glm::vec3(light->color) * std::max(0.0f, light->intensity);
    }
    return lighting;
}

std::string FragmentWithShading(const char* body) {
    return std::string("#version 300 es\nprecision mediump float;\n") + kShading + body;
}

void ShadingUniforms::Find(unsigned program) {
    auto u = [program](const char* name) { return glGetUniformLocation(program, name); };
    lit = u("uLit"), lightDir = u("uLightDir"), lightColor = u("uLightColor"), ambient = u("uAmbient");
    camera = u("uCamera"), fog = u("uFog"), fogColor = u("uFogColor"), fogRange = u("uFogRange");
}

void ShadingUniforms::SetLighting(const SceneLighting& l) const {
    glUniform3fv(lightDir, 1, glm::value_ptr(l.lightDir));
    glUniform3fv(lightColor, 1, glm::value_ptr(l.lightColor));
    glUniform3fv(ambient, 1, glm::value_ptr(l.ambient));
    glUniform1i(fog, l.fog ? 1 : 0);
    glUniform3fv(fogColor, 1, glm::value_ptr(l.fogColor));
    glUniform2f(fogRange, l.fogRange.x, l.fogRange.y);
}

void ShadingUniforms::SetCamera(const glm::vec3& position) const { glUniform3fv(camera, 1, glm::value_ptr(position)); }

void ShadingUniforms::SetLit(bool on) const { glUniform1i(lit, on ? 1 : 0); }

}  // namespace engine::render
