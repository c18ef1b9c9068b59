// The shared scene shading: GLSL and its uniforms.
#include "engine/render/SceneShading.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Gl.h"
#include "engine/render/Graphics.h"
#include "engine/render/SceneComponents.h"

namespace engine::render {

namespace {

// A shader body can call either ShadowCoord overload whether or not SHADOWS is defined; without it
// both are empty and cost nothing. The result is taken as xyz with no division by w, so
// uShadowMatrix has to be an affine matrix, as for a sun with parallel rays.
const char* kShadowVertex = R"(
#ifdef SHADOWS
uniform highp mat4 uShadowMatrix;
uniform highp float uShadowOffset;
out highp vec3 vShadow;
void ShadowCoord(vec4 world) { vShadow = (uShadowMatrix * world).xyz; }
// Looked up a little off the surface, along its normal, so a lit face never shadows itself.
void ShadowCoord(vec4 world, vec3 normal) {
    vShadow = (uShadowMatrix * vec4(world.xyz + normalize(normal) * uShadowOffset, 1.0)).xyz;
}
#else
void ShadowCoord(vec4 world) {}
void ShadowCoord(vec4 world, vec3 normal) {}
#endif
)";

// Written without branches: a software renderer runs both sides of one for every pixel and pays for the test too.
const char* kSunlight = R"(
#ifdef SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform highp float uShadowTexel;
in highp vec3 vShadow;
// One filtered comparison: a 2x2 blend of the map, so the edge is soft over a texel of the map. Outside the map the
// lookup clamps to its edge, which nothing is drawn on: lit.
float Sunlight() {
    highp vec3 p = vShadow;
    p.z = min(p.z, 1.0) - 0.0004;
    return 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, p));
}
#else
float Sunlight() { return 1.0; }
#endif
)";

// Light worked out per vertex, for scenery of flat faces (exact on each face) split into pieces small enough that
// fog read at their corners is right between them.
const char* kVertexLight = R"(
uniform bool uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamera;
uniform bool uFog;
uniform vec2 uFogRange;
out vec3 vAmbient;
out vec3 vSun;
out float vClear;
void VertexLight(vec3 normal, vec3 world) {
    vec3 n = normalize(normal);
    if (uLit) {
        vAmbient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
        vSun = uLightColor * max(dot(n, -uLightDir), 0.0);
    } else {
        vAmbient = vec3(1.0);
        vSun = vec3(0.0);
    }
    float d = length(world - uCamera);
    vClear = uFog ? clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) : 1.0;
}
)";

}  // namespace

// Built afresh from the live components at each call. flatShadows stays false here, because the
// caller sets it afterwards.
SceneLighting SceneLighting::Find() {
    RenderSettings defaults;
    RenderSettings* found = FindObjectOfType<RenderSettings>();
    // Binds to the local defaults when the scene has no RenderSettings, so everything below reads
    // one source and needs no null checks.
    const RenderSettings& settings = found ? *found : defaults;
    SceneLighting lighting;
    lighting.ambient = glm::vec3(settings.ambientLight);
    // Zero alpha means no separate ground light: both ends of the hemisphere blend are then equal,
    // and a face gets the same ambient whichever way it points.
    lighting.groundAmbient = settings.groundLight.a > 0 ? glm::vec3(settings.groundLight) : lighting.ambient;
    lighting.fog = settings.fog;
    lighting.fogColor = glm::vec3(settings.fogColor);
    lighting.fogRange = {settings.fogStartDistance, settings.fogEndDistance};
    lighting.sky = settings.skyColor.a > 0;
    lighting.skyColor = glm::vec3(settings.skyColor);
    lighting.sunSize = std::clamp(settings.sunSize, 0.0f, 10.0f);
    lighting.shadowStrength = std::clamp(settings.shadowStrength, 0.0f, 1.0f);
    lighting.shadowDistance = std::max(1.0f, settings.shadowDistance);
    // Without a Light the sun keeps its black colour and shadows stay off, leaving ambient light
    // alone.
    if (Light* light = FindObjectOfType<Light>()) {
        lighting.lightDir = glm::normalize(light->transform().forward());
        // A negative intensity is raised to 0, so a sun at -2 gives black instead of subtracting
        // light; the test below then turns its shadows off too.
        lighting.lightColor = glm::vec3(light->color) * std::max(0.0f, light->intensity);
        lighting.shadows = settings.shadows && light->intensity > 0;
    }
    lighting.mapShadows = lighting.shadows && Graphics::Quality() == GraphicsQuality::High;
    return lighting;
}

// Covers every field of the struct. A field added later belongs here as well, or a change in it
// alone would leave the signature the same.
void SceneLighting::AddTo(FrameSignature& s) const {
    s.Add(lightDir), s.Add(lightColor), s.Add(ambient), s.Add(groundAmbient), s.Add(fog), s.Add(fogColor);
    s.Add(fogRange), s.Add(sky), s.Add(skyColor), s.Add(sunSize), s.Add(shadows), s.Add(shadowStrength);
    s.Add(shadowDistance), s.Add(mapShadows), s.Add(flatShadows);
}

// GLSL ES wants the version line first, ahead of the newline that opens each raw string. The
// defines follow it, since the #ifdef blocks read them.
std::string VertexWithShading(const std::string& body, bool shadows, bool vertexLight) {
    return std::string("#version 300 es\n") + (shadows ? "#define SHADOWS\n" : "") + kShadowVertex +
           (vertexLight ? kVertexLight : "") + body;
}

// Pass the same `shadows` as to the vertex shader it is linked with: vShadow is declared on both
// sides only under SHADOWS. The precision line is needed because fragment shaders in GLSL ES have
// no default precision for floats.
std::string FragmentWithSunlight(const std::string& body, bool shadows, const std::string& defines) {
    return std::string("#version 300 es\nprecision mediump float;\n") + (shadows ? "#define SHADOWS\n" : "") + defines +
           kSunlight + body;
}

// Needs a linked program. A uniform the program lacks, or that its compiler dropped, gets -1,
// which glUniform calls silently ignore, so one set of setters serves programs with different
// shading.
void ShadingUniforms::Find(unsigned program) {
    auto u = [program](const char* name) { return glGetUniformLocation(program, name); };
    lit = u("uLit"), lightDir = u("uLightDir"), lightColor = u("uLightColor"), ambient = u("uAmbient");
    groundAmbient = u("uGroundAmbient"), camera = u("uCamera"), fog = u("uFog"), fogColor = u("uFogColor");
    fogRange = u("uFogRange"), shadowMap = u("uShadowMap"), shadowMatrix = u("uShadowMatrix");
    shadowStrength = u("uShadowStrength"), shadowTexel = u("uShadowTexel"), shadowOffset = u("uShadowOffset");
    bakedShadow = u("uBakedShadow"), markShadows = u("uMarkShadows");
}

void ShadingUniforms::SetLighting(const SceneLighting& l, const ShadowSampling& shadow) const {
    glUniform3fv(lightDir, 1, glm::value_ptr(l.lightDir));
    glUniform3fv(lightColor, 1, glm::value_ptr(l.lightColor));
    glUniform3fv(ambient, 1, glm::value_ptr(l.ambient));
    glUniform3fv(groundAmbient, 1, glm::value_ptr(l.groundAmbient));
    glUniform1i(fog, l.fog ? 1 : 0);
    glUniform3fv(fogColor, 1, glm::value_ptr(l.fogColor));
    // Start and end of the fog: with 50 and 150, VertexLight gives a vertex 100 away a vClear of
    // (150 - 100) / 100 = 0.5.
    glUniform2f(fogRange, l.fogRange.x, l.fogRange.y);
    // Only one kind of scenery shadow is active: at strength 0.6 this is 0.6 on Low, and 0 with
    // the shadow map or with shadows off.
    glUniform1f(bakedShadow, l.shadows && !l.mapShadows ? l.shadowStrength : 0.0f);
    glUniform1f(markShadows, l.flatShadows ? 1.0f : 0.0f);
    // Only programs built with SHADOWS have the sampler, so the others skip the whole group.
    if (shadowMap >= 0) {
        glUniform1i(shadowMap, 1);
        glUniformMatrix4fv(shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow.matrix));
        glUniform1f(shadowStrength, l.shadowStrength);
        glUniform1f(shadowTexel, shadow.texel);
        glUniform1f(shadowOffset, shadow.normalOffset);
    }
}

// VertexLight measures fog distance from this point, so it has to be set again for each view a
// program draws.
void ShadingUniforms::SetCamera(const glm::vec3& position) const { glUniform3fv(camera, 1, glm::value_ptr(position)); }

// Unlit surfaces get full white ambient and no sun, but still fade into the fog.
void ShadingUniforms::SetLit(bool on) const { glUniform1i(lit, on ? 1 : 0); }

}  // namespace engine::render
