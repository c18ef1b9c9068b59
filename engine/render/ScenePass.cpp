// Cameras, meshes, light and fog.
#include "engine/render/ScenePass.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Gl.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SceneShading.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vUv = aUv;
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormal * aNormal;
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform bool uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = uTextured ? uColor * texture(uTexture, vUv) : uColor;
    fragColor = vec4(Shade(base.rgb, vNormal, vWorld), base.a);
}
)";

}  // namespace

ScenePass::ScenePass() : skinned(std::make_unique<SkinnedPass>()) {
    program = LinkProgram("scene", kVertex, FragmentWithShading(kFragment).c_str());
    if (!program) return;
    auto u = [this](const char* name) { return glGetUniformLocation(program, name); };
    uModel = u("uModel"), uNormal = u("uNormal"), uViewProj = u("uViewProj"), uColor = u("uColor");
    shading.Find(program);
    uTextured = u("uTextured"), uTexture = u("uTexture");
}

ScenePass::~ScenePass() {
    if (program) glDeleteProgram(program);
}

std::uint64_t ScenePass::Prepare(glm::vec2 screen) {
    FrameSignature signature;
    signature.Add(screen);
    for (Camera* c : FindObjectsOfType<Camera>()) {
        signature.Add(c->transform().LocalToWorldMatrix());
        signature.Add(c->rect), signature.Add(c->fieldOfView), signature.Add(c->depth), signature.Add(c->clearFlags);
        signature.Add(c->backgroundColor), signature.Add(c->nearClipPlane), signature.Add(c->farClipPlane);
    }
    for (MeshRenderer* mr : FindObjectsOfType<MeshRenderer>()) {
        signature.Add(mr->transform().LocalToWorldMatrix());
        signature.Add(mr->color), signature.Add(mr->lit), signature.Add(models.Get(mr->mesh));
    }
    // A posed body may move every frame.
    if (!FindObjectsOfType<SkinnedMeshRenderer>().empty()) signature.Add(Time::FrameCount());
    SceneLighting l = SceneLighting::Find();
    signature.Add(l.lightDir), signature.Add(l.lightColor), signature.Add(l.ambient), signature.Add(l.fog);
    signature.Add(l.fogColor), signature.Add(l.fogRange);
    return signature.Value();
}

int ScenePass::Submit(glm::vec2 screen) {
    draws = 0;
    if (!program) return 0;
    std::vector<Camera*> cameras = FindObjectsOfType<Camera>();
    if (cameras.empty()) return 0;
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    std::vector<MeshRenderer*> renderers = FindObjectsOfType<MeshRenderer>();

    SceneLighting lighting = SceneLighting::Find();
    glUseProgram(program);
    shading.SetLighting(lighting);
    glUniform1i(uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    int drawn = 0;
    for (Camera* camera : cameras) {
        glm::vec4 r = glm::clamp(camera->rect, glm::vec4(0.0f), glm::vec4(1.0f));
        int x = static_cast<int>(r.x * screen.x), y = static_cast<int>(r.y * screen.y);
        int w = static_cast<int>(std::min(r.z, 1.0f - r.x) * screen.x), h = static_cast<int>(std::min(r.w, 1.0f - r.y) * screen.y);
        if (w <= 0 || h <= 0) continue;
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        if (camera->clearFlags == CameraClearFlags::SolidColor) {
            glm::vec4 c = camera->backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glm::mat4 viewProj = camera->ProjectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * camera->ViewMatrix();
        glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        shading.SetCamera(camera->transform().position());
        for (MeshRenderer* mr : renderers) {
            const Model* model = models.Get(mr->mesh);
            if (!model) continue;
            glm::mat4 world = mr->transform().LocalToWorldMatrix();
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(world)));
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(world));
            glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(normal));
            for (const Model::Part& part : model->Parts()) {
                glUniform4fv(uColor, 1, glm::value_ptr(mr->color * part.baseColor));
                shading.SetLit(mr->lit && part.lit);
                glUniform1i(uTextured, part.texture ? 1 : 0);
                if (part.texture) glBindTexture(GL_TEXTURE_2D, part.texture);
                part.mesh->Draw();
                ++draws;
            }
        }
        draws += skinned->Draw(lighting, viewProj, camera->transform().position());
        glUseProgram(program);
        ++drawn;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    return drawn;
}

}  // namespace engine::render
