// Fitting the sun's shadow map, drawing the scenery's depth when its region changes (and again where something moved
// over it) and the moving casters.
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";
const char* kFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

/// A depth texture of kSize texels, looked up by filtered comparison, with a frame buffer drawing into it; false when
/// the GL cannot make one.
bool MakeDepthTarget(unsigned& fbo, unsigned& texture) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMap::kSize, ShadowMap::kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        glDeleteFramebuffers(1, &fbo);
        fbo = 0;
    }
    return complete;
}

/// The edge texels stay as cleared: a lookup outside the map clamps to them and finds the sun.
void ScissorInsideEdge() { glScissor(1, 1, ShadowMap::kSize - 2, ShadowMap::kSize - 2); }

bool Inside(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& regionLo, const glm::vec3& regionHi) {
    return glm::all(glm::greaterThanEqual(lo, regionLo)) && glm::all(glm::lessThanEqual(hi, regionHi));
}
}  // namespace

ShadowMap::ShadowMap() {
    program = LinkProgram("shadow", kVertex, kFragment);
    if (!program) return;
    uModel = glGetUniformLocation(program, "uModel");
    uViewProj = glGetUniformLocation(program, "uViewProj");
    if (!MakeDepthTarget(fbo, texture))
        Log::Error("the shadow map's frame buffer is not complete: scenes are drawn without shadows");
    // Clip space -1..1 to texture space 0..1, depth included.
    bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
}

ShadowMap::~ShadowMap() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    if (program) glDeleteProgram(program);
}

void ShadowMap::Fit(const Camera& camera, float aspect, const glm::vec3& lightDir, float distance, const glm::vec3& sceneLo,
                    const glm::vec3& sceneHi, std::uint64_t generation) {
    float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    // A narrow view looks far: its shadows reach further, over a slice that is still thin.
    float reach = std::clamp(std::tan(glm::radians(30.0f)) / std::tan(fov * 0.5f), 1.0f, 2.5f);
    float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    float farPlane = std::max(std::min(camera.farClipPlane, distance * reach), nearPlane * 1.01f);
    glm::mat4 cameraWorld = glm::inverse(camera.ViewMatrix());
    // A view looking down (a scope on the street) sees nothing past where its highest edge meets the lowest scenery:
    // the region ends there, and its texels are the finer for it.
    const glm::vec3 eye(cameraWorld[3]);
    if (sceneLo.x <= sceneHi.x && eye.y > sceneLo.y) {
        const float tanHalf = std::tan(fov * 0.5f);
        float ground = 0.0f;
        bool down = true;
        for (int i = 0; i < 4 && down; ++i) {
            // Where the edge ray is one unit deeper into the view.
            glm::vec4 edge((i & 1 ? 1.0f : -1.0f) * tanHalf * aspect, (i & 2 ? 1.0f : -1.0f) * tanHalf, 1.0f, 0.0f);
            glm::vec3 step(cameraWorld * edge);
            down = step.y < -1e-4f;
            if (down) ground = std::max(ground, (sceneLo.y - eye.y) / step.y);
        }
        if (down) farPlane = std::clamp(ground, nearPlane * 1.01f, farPlane);
    }
    // The sun's view turns with the light only, never moves: the same scenery lands on the same texels.
    glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), lightDir, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        float z = i < 4 ? nearPlane : farPlane;
        float h = z * std::tan(fov * 0.5f), w = h * aspect;
        glm::vec4 corner = cameraWorld * glm::vec4((i & 1 ? w : -w), (i & 2 ? h : -h), z, 1.0f);
        glm::vec3 p = glm::vec3(view * corner);
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    glm::vec2 need = glm::max(glm::vec2(hi - lo), glm::vec2(0.01f));
    glm::vec2 have = glm::vec2(regionHi - regionLo);
    // Across the light the view must stay inside the region; along it only the casters count, and the scenery's
    // are all in range (a view tilting up to the sky needs no new map).
    bool scenery = sceneLo.x <= sceneHi.x;
    glm::vec3 checkLo(glm::vec2(lo), scenery ? regionLo.z : lo.z), checkHi(glm::vec2(hi), scenery ? regionHi.z : hi.z);
    bool keep = !stale && generation == generationDrawn && lightDir == lightDirDrawn &&
                Inside(checkLo, checkHi, regionLo, regionHi) && have.x <= need.x * kSlack && have.y <= need.y * kSlack;
    if (keep) return;

    // Every caster of the scenery, however far towards the sun (a tower across the street), stays in the depth range.
    glm::vec3 zLo = lo, zHi = hi;
    for (int i = 0; scenery && i < 8; ++i) {
        glm::vec3 corner(i & 1 ? sceneHi.x : sceneLo.x, i & 2 ? sceneHi.y : sceneLo.y, i & 4 ? sceneHi.z : sceneLo.z);
        glm::vec3 p = glm::vec3(view * glm::vec4(corner, 1.0f));
        zLo.z = std::min(zLo.z, p.z), zHi.z = std::max(zHi.z, p.z);
    }
    // Whole texels, so the scenery falls on the texels it fell on before whenever the region moves.
    glm::vec2 size = need * kMargin;
    glm::vec2 texel = size / static_cast<float>(kSize);
    glm::vec2 centre = glm::round((glm::vec2(lo) + glm::vec2(hi)) * 0.5f / texel) * texel;
    regionLo = glm::vec3(centre - size * 0.5f, zLo.z - 10.0f);
    regionHi = glm::vec3(centre + size * 0.5f, zHi.z + 10.0f);
    texelWorld = std::max(texel.x, texel.y);
    lightViewProj = glm::orthoLH_NO(regionLo.x, regionHi.x, regionLo.y, regionHi.y, regionLo.z, regionHi.z) * view;
    generationDrawn = generation;
    lightDirDrawn = lightDir;
    stale = true;
}

void ShadowMap::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kSize, kSize);
    glEnable(GL_SCISSOR_TEST);
    ScissorInsideEdge();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);  // keeps lit surfaces from shadowing themselves
    // Only the faces turned away from the sun: half the fill, and the ground's underside casts nothing on its top.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glUseProgram(program);
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
}

void ShadowMap::BeginStatic() {
    Bind();
    glDisable(GL_SCISSOR_TEST);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
}

void ShadowMap::EndStatic() {
    dirty = glm::ivec4(0);
    stale = false;
    ++staticDraws;
}

bool ShadowMap::BeginMoving(glm::mat4& area) {
    covered = glm::ivec4(0);
    Bind();
    // Inside the edge kept clear. Drawing the scenery again over a few texels costs far less than copying them back
    // from a picture of the scenery alone would on a software renderer (and needs no second map).
    glm::ivec4 r(glm::max(glm::ivec2(dirty), glm::ivec2(1)),
                 glm::min(glm::ivec2(dirty.z, dirty.w), glm::ivec2(kSize - 1)));
    if (r.z <= r.x || r.w <= r.y) return false;
    glScissor(r.x, r.y, r.z - r.x, r.w - r.y);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glm::vec2 lo = glm::vec2(r.x, r.y) / static_cast<float>(kSize) * 2.0f - 1.0f;
    glm::vec2 hi = glm::vec2(r.z, r.w) / static_cast<float>(kSize) * 2.0f - 1.0f;
    area = ClipWindow(lo, hi) * lightViewProj;
    return true;
}

void ShadowMap::EndRestore() { ScissorInsideEdge(); }

void ShadowMap::Cover(const glm::vec2& lo, const glm::vec2& hi) {
    // Two texels over: the polygon offset and rounding never reach past them. Clamped while still in floats: an
    // empty area (nothing drawn: lo above hi, at the float limits) must not be turned into an int it cannot be.
    const float size = static_cast<float>(kSize);
    glm::ivec2 a(glm::clamp(glm::floor((lo * 0.5f + 0.5f) * size) - 2.0f, glm::vec2(0.0f), glm::vec2(size)));
    glm::ivec2 b(glm::clamp(glm::ceil((hi * 0.5f + 0.5f) * size) + 2.0f, glm::vec2(0.0f), glm::vec2(size)));
    if (b.x <= a.x || b.y <= a.y) return;
    if (covered.z <= covered.x) {
        covered = glm::ivec4(a, b);
    } else {
        covered = glm::ivec4(glm::min(glm::ivec2(covered), a), glm::max(glm::ivec2(covered.z, covered.w), b));
    }
}

// Writes to the program in use, so it belongs after Begin and before another program is selected.
void ShadowMap::SetModel(const glm::mat4& model) const { glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model)); }

void ShadowMap::End() {
    dirty = covered;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::render
