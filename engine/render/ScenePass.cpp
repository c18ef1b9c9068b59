// Cameras, meshes, light and fog.
#include "engine/render/ScenePass.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Gl.h"
#include "engine/render/SceneComponents.h"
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

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform bool uTextured;
uniform sampler2D uTexture;
uniform bool uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 base = uTextured ? uColor * texture(uTexture, vUv) : uColor;
    vec3 rgb = base.rgb;
    if (uLit) {
        float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
        rgb *= uAmbient + uLightColor * diffuse;
    }
    if (uFog) {
        float d = length(vWorld - uCamera);
        float clear = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        rgb = mix(uFogColor, rgb, clear);
    }
    fragColor = vec4(rgb, base.a);
}
)";

}  // namespace

ScenePass::ScenePass() : skinned(std::make_unique<SkinnedPass>()) {
    program = LinkProgram("scene", kVertex, kFragment);
    if (!program) return;
    auto u = [this](const char* name) { return glGetUniformLocation(program, name); };
    uModel = u("uModel"), uNormal = u("uNormal"), uViewProj = u("uViewProj"), uColor = u("uColor"), uLit = u("uLit");
    uLightDir = u("uLightDir"), uLightColor = u("uLightColor"), uAmbient = u("uAmbient"), uCamera = u("uCamera");
    uFog = u("uFog"), uFogColor = u("uFogColor"), uFogRange = u("uFogRange");
    uTextured = u("uTextured"), uTexture = u("uTexture");
}

ScenePass::~ScenePass() {
    if (program) glDeleteProgram(program);
}

int ScenePass::Draw(glm::vec2 screen) {
    draws = 0;
    if (!program) return 0;
    std::vector<Camera*> cameras = FindObjectsOfType<Camera>();
    if (cameras.empty()) return 0;
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    std::vector<MeshRenderer*> renderers = FindObjectsOfType<MeshRenderer>();

    RenderSettings defaults;
    RenderSettings* found = FindObjectOfType<RenderSettings>();
    const RenderSettings& settings = found ? *found : defaults;
    glm::vec3 lightDir(0.0f, -1.0f, 0.0f), lightColor(0.0f);
    if (Light* light = FindObjectOfType<Light>()) {
        lightDir = glm::normalize(light->transform().forward());
        lightColor = glm::vec3(light->color) * std::max(0.0f, light->intensity);
    }

    glUseProgram(program);
    glUniform3fv(uLightDir, 1, glm::value_ptr(lightDir));
    glUniform3fv(uLightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(uAmbient, 1, glm::value_ptr(glm::vec3(settings.ambientLight)));
    glUniform1i(uFog, settings.fog ? 1 : 0);
    glUniform3fv(uFogColor, 1, glm::value_ptr(glm::vec3(settings.fogColor)));
    glUniform2f(uFogRange, settings.fogStartDistance, settings.fogEndDistance);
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
        glUniform3fv(uCamera, 1, glm::value_ptr(camera->transform().position()));
        for (MeshRenderer* mr : renderers) {
            const Model* model = models.Get(mr->mesh);
            if (!model) continue;
            glm::mat4 world = mr->transform().LocalToWorldMatrix();
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(world)));
            glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(world));
            glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(normal));
            for (const Model::Part& part : model->Parts()) {
                glUniform4fv(uColor, 1, glm::value_ptr(mr->color * part.baseColor));
                glUniform1i(uLit, mr->lit && part.lit ? 1 : 0);
                glUniform1i(uTextured, part.texture ? 1 : 0);
                if (part.texture) glBindTexture(GL_TEXTURE_2D, part.texture);
                part.mesh->Draw();
                ++draws;
            }
        }
        draws += skinned->Draw({lightDir, lightColor, glm::vec3(settings.ambientLight), settings.fog,
                                glm::vec3(settings.fogColor), {settings.fogStartDistance, settings.fogEndDistance}},
                               viewProj, camera->transform().position());
        glUseProgram(program);
        ++drawn;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    return drawn;
}

}  // namespace engine::render
