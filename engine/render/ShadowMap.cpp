// Fitting and rendering the sun's shadow map.
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {
// Reads attribute 0 alone, the slot ScenePass also uses for positions, so the same vertex arrays
// serve both passes.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPos, 1.0)); }
)";
// Writes no colour; the depth that rasterization stores is the whole result.
const char* kFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";
}  // namespace

ShadowMap::ShadowMap() {
    program = LinkProgram("shadow", kVertex, kFragment);
    if (!program) return;
    uModel = glGetUniformLocation(program, "uModel");
    uViewProj = glGetUniformLocation(program, "uViewProj");
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage without filling it; Begin clears it before each use.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow lookup return the result of a comparison: 1 where the reference is
    // no farther than the stored depth. With linear filtering, neighbouring results are blended.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // The framebuffer has no colour attachment, so colour drawing and reading are both switched
    // off.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("the shadow map's frame buffer is not complete: scenes are drawn without shadows");
        glDeleteFramebuffers(1, &fbo);
        // The zero keeps the destructor from deleting the framebuffer twice.
        fbo = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Clip space -1..1 to texture space 0..1, depth included.
    bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
}

ShadowMap::~ShadowMap() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    if (program) glDeleteProgram(program);
}

// Takes the camera's frustum up to the shadow distance, finds its box as seen from the sun and
// makes that box the orthographic projection. lightDir must be of unit length, as
// SceneLighting::Find leaves it.
void ShadowMap::Fit(const Camera& camera, float aspect, const glm::vec3& lightDir, float distance) {
    // This angle also sets the reach below: 60 degrees gives 1, 30 degrees about 2.15, and 20
    // degrees would give 3.27 but is held at 2.5, which turns a distance of 160 into 400.
    float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    // A narrow view looks far: its shadows reach further, over a slice that is still thin.
    float reach = std::clamp(std::tan(glm::radians(30.0f)) / std::tan(fov * 0.5f), 1.0f, 2.5f);
    float nearPlane = std::max(camera.nearClipPlane, 0.01f);
    float farPlane = std::min(camera.farClipPlane, distance * reach);
    glm::mat4 cameraWorld = glm::inverse(camera.ViewMatrix());
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Corners 0 to 3 are near and 4 to 7 far; bit 0 picks right and bit 1 top. So i = 5 is the
        // far, right, bottom corner. View space looks along +z here.
        float z = i < 4 ? nearPlane : farPlane;
        float h = z * std::tan(fov * 0.5f), w = h * aspect;
        corners[i] = glm::vec3(cameraWorld * glm::vec4((i & 1 ? w : -w), (i & 2 ? h : -h), z, 1.0f));
    }
    glm::vec3 centre(0.0f);
    for (const glm::vec3& c : corners) centre += c / 8.0f;
    // lookAt needs an up vector that is not parallel to the view direction, so a nearly vertical
    // sun uses z instead.
    glm::vec3 up = std::abs(lightDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // The sun has no position; the eye is set 500 units back along the light, which puts the
    // slice's centre at depth 500.
    glm::mat4 view = glm::lookAtLH(centre - lightDir * 500.0f, centre, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : corners) {
        glm::vec3 p = glm::vec3(view * glm::vec4(c, 1.0f));
        lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    // Whole texels, so the map does not crawl as the camera turns and moves.
    glm::vec2 texel = glm::max(glm::vec2(hi - lo) / static_cast<float>(kSize), glm::vec2(1e-4f));
    // The coarser of the two axes, kept as the texel's size in world units.
    texelWorld = std::max(texel.x, texel.y);
    // Rounds outwards, so the box still holds all the corners: with a texel of 0.1, an edge at
    // -12.34 moves to -12.4 and one at 7.81 to 7.9.
    lo = glm::vec3(glm::floor(glm::vec2(lo) / texel) * texel, lo.z);
    hi = glm::vec3(glm::ceil(glm::vec2(hi) / texel) * texel, hi.z);
    // Casters between the sun and the view (a tower across the street) are kept by starting near the sun.
    lightViewProj = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, std::max(0.0f, lo.z - 300.0f), hi.z + 5.0f) * view;
}

// Sets all the state the depth pass needs and leaves its program in use. Fit must have run for
// this frame, and End must follow, or later drawing would still go into the map.
void ShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, kSize, kSize);
    // A scissor left on from the last frame would limit both the clear and the casters to part of
    // the map.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);  // keeps lit surfaces from shadowing themselves
    // Only the faces turned away from the sun: half the fill, and the ground's underside casts nothing on its top.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glUseProgram(program);
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
}

// Writes to the program in use, so it belongs after Begin and before another program is selected.
void ShadowMap::SetModel(const glm::mat4& model) const { glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model)); }

// Restores culling, polygon offset and the framebuffer, but not the viewport, the scissor or the
// program; ScenePass::Submit sets those again for each view.
void ShadowMap::End() const {
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::render
