// Cameras, the static batch, meshes, people, shadows, sky, light and fog.
#include "engine/render/ScenePass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/GlErrors.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {

// Static batches carry a colour per vertex and where each corner reads the light map; other meshes leave those
// attributes off and read them as white and the light map's sunny corner. Light and fog are worked out per vertex:
// every face is flat, and the batch splits large ones.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aLight;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform mediump float uBakedShadow;
uniform mediump float uMarkShadows;
out vec2 vUv;
out vec4 vColor;
#ifdef LIGHTMAP
out highp vec2 vLight;
#endif
#ifdef CORNER_LIGHT
uniform sampler2D uLightMap;
#endif
#ifdef MARK
out float vShare;
#endif
float Luma(vec3 c) { return dot(c, vec3(0.3, 0.59, 0.11)); }
void main() {
    vUv = aUv;
    vColor = uColor * aColor;
    vec4 world = uModel * vec4(aPos, 1.0);
    vec3 normal = uNormal * aNormal;
    VertexLight(normal, world.xyz);
    // Where the sun still reaches, the share of the light a person's flat shadow may take is left for it in the
    // picture's alpha: the sun's part of the light, scaled (with the light map) by how much of the sun the baked
    // shadow left there; exact where the map reads all or nothing, a little low inside a shadow's fading edge.
#ifdef CORNER_LIGHT
    // A face that reads one of the light map's shared blocks has the same light all over: read at its corners.
    float seen = textureLod(uLightMap, aLight, 0.0).r;
    float sun = 1.0 - uBakedShadow * (1.0 - seen);
    vShare = uMarkShadows * uBakedShadow * seen * Luma(vSun) / max(Luma(vAmbient + vSun * sun), 0.001) * vClear;
    vSun *= sun;
#elif defined(MARK) && defined(SHADOWS)
    // With the shadow map the pixel scales this by how much of the sun the map lets through, and by its strength.
    vShare = uMarkShadows * Luma(vSun) / max(Luma(vAmbient + vSun), 0.001) * vClear;
#elif defined(MARK)
    vShare = uMarkShadows * uBakedShadow * Luma(vSun) / max(Luma(vAmbient + vSun), 0.001) * vClear;
#endif
#ifdef LIGHTMAP
    // The pixel adds the part of the sun the baked shadow can take as much as the map lets through.
    vLight = aLight;
    vAmbient += vSun * (1.0 - uBakedShadow);
    vSun *= uBakedShadow;
#endif
    ShadowCoord(world, normal);
    gl_Position = uViewProj * world;
}
)";

// An untextured material reads no texture at all; the light map's scenery reads it once a pixel and the shadow map
// never. No branches: a software renderer pays for both sides.
const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vAmbient;
in vec3 vSun;
in float vClear;
uniform vec3 uFogColor;
uniform mediump float uMarkShadows;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef LIGHTMAP
uniform sampler2D uLightMap;
in highp vec2 vLight;
#endif
#ifdef MARK
in float vShare;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = vColor * texture(uTexture, vUv);
#else
    vec4 base = vColor;
#endif
#ifdef LIGHTMAP
    // The baked shadow takes the share of the sun the shadow map would take.
    float seen = texture(uLightMap, vLight).r;
    vec3 light = vAmbient + vSun * seen;
#else
    float sun = Sunlight();
    vec3 light = vAmbient + vSun * sun;
#endif
    // Where no flat shadow is drawn (a scene without shadows, or a picture without alpha) nothing is left in the
    // alpha for one.
#if !defined(MARK)
    fragColor = vec4(mix(uFogColor, base.rgb * light, vClear), base.a);
#elif defined(LIGHTMAP)
    fragColor = vec4(mix(uFogColor, base.rgb * light, vClear), mix(base.a, vShare * seen, uMarkShadows));
#elif defined(SHADOWS)
    // The share of the sun the map let through, times the shadow's strength: none left where the map shades.
    fragColor = vec4(mix(uFogColor, base.rgb * light, vClear),
                     mix(base.a, vShare * (sun - 1.0 + uShadowStrength), uMarkShadows));
#else
    fragColor = vec4(mix(uFogColor, base.rgb * light, vClear), mix(base.a, vShare, uMarkShadows));
#endif
}
)";

// One triangle over the whole screen that makes the picture opaque (with only alpha written).
const char* kOpaqueVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kOpaqueFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// One triangle over the whole viewport at the far plane: drawn after everything else, it fills only what is empty.
const char* kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and takes the difference as the view ray, so the
// eye position drops out. Directions below the horizon have `up` clamped to 0 and get plain
// uHorizon. The sun is a narrow and a wide glow added to the gradient, then a disc mixed over it:
// uSunSize is the disc's angular radius in radians, solid up to 80% of it and faded out at the
// edge. With 1.2 degrees that is solid to 0.96.
const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverse;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSun;
uniform vec3 uSunColor;
uniform float uSunSize;
out vec4 fragColor;
void main() {
    vec4 a = uInverse * vec4(vNdc, -1.0, 1.0), b = uInverse * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = max(dir.y, 0.0);
    vec3 rgb = mix(uHorizon, uZenith, pow(up, 0.55));
    float c = dot(dir, uSun);
    float angle = acos(clamp(c, -1.0, 1.0));
    float glow = pow(max(c, 0.0), 300.0) * 0.5 + pow(max(c, 0.0), 12.0) * 0.18;
    rgb += uSunColor * glow;
    float disc = 1.0 - smoothstep(uSunSize * 0.8, uSunSize, angle);
    rgb = mix(rgb, uSunColor, disc);
    fragColor = vec4(rgb, 1.0);
}
)";

/// Distance from `p` to the box (0 inside).
float BoxDistance(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi) {
    // On each axis at most one of the two differences is positive, and the clamp to 0 drops the
    // axes where p lies between the faces. For a box from 0 to 10 and p = (13, 5, -4) this leaves
    // (3, 0, 4), a distance of 5.
    return glm::length(glm::max(glm::max(lo - p, p - hi), glm::vec3(0.0f)));
}

}  // namespace

ScenePass::ScenePass() : skinned(std::make_unique<SkinnedPass>()), streaks(std::make_unique<StreakPass>()) {
    for (int textured = 0; textured < 2; ++textured)
        for (int shade = 0; shade < kShades; ++shade) {
            Program& p = programs[textured][shade];
            const bool shadows = shade == kShadowMap;
            const std::string defines = std::string(textured ? "#define TEXTURED\n" : "") +
                                        (shade == kLightMap ? "#define LIGHTMAP\n" : "") +
                                        (shade == kCornerLight ? "#define CORNER_LIGHT\n" : "") +
                                        (shade >= kMarked || shadows ? "#define MARK\n" : "");
            std::string fragment = FragmentWithSunlight(kFragment, shadows, defines);
            p.id = LinkProgram(textured ? "scene textured" : "scene", VertexWithShading(defines + kVertex, shadows, true).c_str(),
                               fragment.c_str());
            if (!p.id) continue;
            auto u = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
            p.uModel = u("uModel"), p.uNormal = u("uNormal"), p.uViewProj = u("uViewProj"), p.uColor = u("uColor");
            p.uTexture = u("uTexture");
            p.shading.Find(p.id);
            if (const int light = u("uLightMap"); light >= 0) {
                glUseProgram(p.id);
                glUniform1i(light, kLightMapUnit);
            }
        }
    glUseProgram(0);
    skyProgram = LinkProgram("sky", kSkyVertex, kSkyFragment);
    opaqueProgram = LinkProgram("opaque", kOpaqueVertex, kOpaqueFragment);
    if (skyProgram) {
        auto u = [this](const char* name) { return glGetUniformLocation(skyProgram, name); };
        uSkyInverse = u("uInverse"), uSkyHorizon = u("uHorizon"), uSkyZenith = u("uZenith"), uSkySun = u("uSun");
        uSkySunColor = u("uSunColor"), uSkySunSize = u("uSunSize");
    }
    glGenVertexArrays(1, &emptyVao);
    // People's flat shadows keep the share of light they may take in the picture's alpha.
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    pictureAlpha = alphaBits > 0;
}

ScenePass::~ScenePass() {
    for (auto& row : programs)
        for (Program& p : row)
            if (p.id) glDeleteProgram(p.id);
    if (skyProgram) glDeleteProgram(skyProgram);
    if (opaqueProgram) glDeleteProgram(opaqueProgram);
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
}

std::uint64_t ScenePass::Prepare(glm::vec2 screen) {
    views.clear();
    FrameSignature signature;
    signature.Add(screen);
    std::vector<Camera*> cameras = FindObjectsOfType<Camera>();
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    batch.Update(FindObjectsOfType<MeshRenderer>(), models, dynamic);
    signature.Add(batch.Generation());
    lighting = SceneLighting::Find();
    // People's shadows lie flat on the ground at either quality: the shadow map's texels over a street seen from a
    // rooftop are as wide as a person seen side on, so a person on the map casts a broken shadow, and the lookup's
    // offset off the ground cuts a low sun's long shadows short.
    lighting.flatShadows = lighting.shadows && pictureAlpha;
    lighting.AddTo(signature);

    // Each camera's viewport and the part of it that can be seen, in pixels.
    struct Placed {
        Camera* camera;
        int x, y, w, h, sx, sy, sw, sh;
        glm::vec2 lo, hi;  ///< The seen part as a fraction of the viewport.
    };
    std::vector<Placed> placed;
    for (Camera* camera : cameras) {
        glm::vec4 r = glm::clamp(camera->rect, glm::vec4(0.0f), glm::vec4(1.0f));
        Placed p{camera};
        p.x = static_cast<int>(r.x * screen.x), p.y = static_cast<int>(r.y * screen.y);
        p.w = static_cast<int>(std::min(r.z, 1.0f - r.x) * screen.x), p.h = static_cast<int>(std::min(r.w, 1.0f - r.y) * screen.y);
        if (p.w <= 0 || p.h <= 0) continue;
        // Only the part that can be seen is drawn, and culled for.
        glm::vec4 seen = glm::clamp(camera->visibleRect, glm::vec4(0.0f), glm::vec4(1.0f));
        p.lo = glm::vec2(seen.x, seen.y), p.hi = glm::vec2(std::min(seen.x + seen.z, 1.0f), std::min(seen.y + seen.w, 1.0f));
        p.sx = p.x + static_cast<int>(std::floor(p.lo.x * static_cast<float>(p.w)));
        p.sy = p.y + static_cast<int>(std::floor(p.lo.y * static_cast<float>(p.h)));
        p.sw = p.x + static_cast<int>(std::ceil(p.hi.x * static_cast<float>(p.w))) - p.sx;
        p.sh = p.y + static_cast<int>(std::ceil(p.hi.y * static_cast<float>(p.h))) - p.sy;
        if (p.sw <= 0 || p.sh <= 0) continue;
        placed.push_back(p);
    }
    // A camera whose every pixel a later one clears with its own colour (the bullet camera over the zoom and target
    // cameras) cannot be seen: it stays enabled but is not drawn.
    std::vector<Placed> seen;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        auto covers = [&p](const Placed& q) {
            return q.camera->clearFlags == CameraClearFlags::SolidColor && q.sx <= p.sx && q.sy <= p.sy &&
                   q.sx + q.sw >= p.sx + p.sw && q.sy + q.sh >= p.sy + p.sh;
        };
        if (std::none_of(placed.begin() + static_cast<std::ptrdiff_t>(i) + 1, placed.end(), covers)) seen.push_back(p);
    }

    std::vector<SkinnedPass::ViewInfo> skinnedViews;
    for (const Placed& p : seen) {
        Camera* camera = p.camera;
        View v;
        v.camera = camera;
        v.x = p.x, v.y = p.y, v.w = p.w, v.h = p.h, v.sx = p.sx, v.sy = p.sy, v.sw = p.sw, v.sh = p.sh;
        v.viewProj = camera->ProjectionMatrix(static_cast<float>(v.w) / static_cast<float>(v.h)) * camera->ViewMatrix();
        v.eye = camera->transform().position();
        const glm::vec2 lo = p.lo, hi = p.hi;
        const glm::mat4 cull = ClipWindow(lo * 2.0f - 1.0f, hi * 2.0f - 1.0f) * v.viewProj;
        signature.Add(v.viewProj), signature.Add(v.x), signature.Add(v.y), signature.Add(v.w), signature.Add(v.h);
        signature.Add(v.sx), signature.Add(v.sy), signature.Add(v.sw), signature.Add(v.sh);
        signature.Add(camera->clearFlags), signature.Add(camera->backgroundColor), signature.Add(camera->cullingMask);
        Frustum frustum(cull);
        const auto& cells = batch.Cells();
        std::vector<std::pair<float, int>> near;
        for (int c = 0; c < static_cast<int>(cells.size()); ++c)
            if (frustum.Box(cells[c].lo, cells[c].hi)) near.push_back({BoxDistance(v.eye, cells[c].lo, cells[c].hi), c});
        std::sort(near.begin(), near.end());
        float fov = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f));
        float pixelsPerRadian = static_cast<float>(v.h) / (2.0f * std::tan(fov * 0.5f));
        for (auto& [d, c] : near) {
            v.cells.push_back(c);
            v.coarse.push_back(batch.Coarse(c, v.eye, pixelsPerRadian));
        }
        std::vector<std::pair<float, MeshRenderer*>> meshes;
        for (MeshRenderer* mr : dynamic) {
            const Model* model = models.Get(mr->mesh);
            if (!model || !(camera->cullingMask & (1 << (mr->gameObject().layer & 31)))) continue;
            glm::vec3 lo, hi;
            TransformBox(mr->transform().LocalToWorldMatrix(), model->BoundsMin(), model->BoundsMax(), lo, hi);
            if (frustum.Box(lo, hi)) meshes.push_back({BoxDistance(v.eye, lo, hi), mr});
        }
        std::stable_sort(meshes.begin(), meshes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [d, mr] : meshes) v.meshes.push_back(mr);
        skinnedViews.push_back({cull, v.eye, pixelsPerRadian, camera->cullingMask});
        views.push_back(std::move(v));
    }
    for (MeshRenderer* mr : dynamic) {
        signature.Add(mr->transform().LocalToWorldMatrix());
        signature.Add(mr->color), signature.Add(mr->lit), signature.Add(models.Get(mr->mesh));
    }
    // People out of view may cast a shadow into one, on the map or flat on the ground alike.
    skinned->Prepare(skinnedViews, signature, lighting.shadows ? lighting.lightDir : glm::vec3(0.0f),
                     lighting.shadows && !lighting.mapShadows ? &batch : nullptr);
    streaks->Prepare(signature);

    // The camera that fills most of the screen (the later one of equals: it is on top) orders the scenery and fits
    // the shadow map.
    const View* active = views.empty() ? nullptr : &views.front();
    for (const View& v : views)
        if (v.w * v.h >= active->w * active->h) active = &v;
    if (active) batch.OrderFrom(active->eye);
    shadowsOn = lighting.mapShadows && shadow.Ready() && active;
    if (shadowsOn) {
        glm::vec3 sceneLo(1e30f), sceneHi(-1e30f);
        for (const StaticBatch::Cell& cell : batch.Cells()) sceneLo = glm::min(sceneLo, cell.lo), sceneHi = glm::max(sceneHi, cell.hi);
        shadow.Fit(*active->camera, static_cast<float>(active->w) / static_cast<float>(active->h), lighting.lightDir,
                   lighting.shadowDistance, sceneLo, sceneHi, batch.Generation());
        sampling = shadow.Sampling();
        Frustum sun(shadow.LightViewProj());
        const auto& cells = batch.Cells();
        for (View& v : views) {
            v.cellShadows.clear();
            for (int c : v.cells)
                v.cellShadows.push_back(sun.Box(cells[c].lo, cells[c].hi) &&
                                        (!lighting.fog || BoxDistance(v.eye, cells[c].lo, cells[c].hi) < lighting.fogRange.y));
        }
        shadowMeshes.clear();
        for (MeshRenderer* mr : dynamic) {
            const Model* model = models.Get(mr->mesh);
            if (!model || !mr->lit) continue;
            glm::vec3 lo, hi;
            TransformBox(mr->transform().LocalToWorldMatrix(), model->BoundsMin(), model->BoundsMax(), lo, hi);
            if (sun.Box(lo, hi)) shadowMeshes.push_back(mr);
        }
    } else {
        sampling = ShadowSampling{};
    }
    return signature.Value();
}

ScenePass::Program& ScenePass::Use(bool textured, int view, Shade shade) {
    if (shade == kShadowMap && !shadowsOn) shade = kPlain;
    if (shade == kPlain && lighting.flatShadows) shade = kMarked;
    Program& p = programs[textured][shade];
    glUseProgram(p.id);
    if (p.view != view) {
        const View& v = views[view];
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
        p.shading.SetLighting(lighting, sampling);
        p.shading.SetCamera(v.eye);
        if (p.uTexture >= 0) glUniform1i(p.uTexture, 0);
        p.view = view;
    }
    return p;
}

void ScenePass::DrawSceneryCasters(const Frustum& area) {
    shadow.SetModel(glm::mat4(1.0f));
    const auto& materials = batch.Materials();
    for (const StaticBatch::Cell& cell : batch.Cells()) {
        if (!area.Box(cell.lo, cell.hi)) continue;
        for (const StaticBatch::Range& range : cell.ranges) {
            if (!materials[range.material].lit) continue;
            glBindVertexArray(materials[range.material].vao);
            glDrawElements(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(unsigned)));
            ++draws;
        }
    }
}

void ScenePass::DrawShadowMap() {
    const glm::mat4& sunViewProj = shadow.LightViewProj();
    // The scenery's depth whole only when its region or the scenery changed; after that only where something moved.
    if (shadow.Stale()) {
        shadow.BeginStatic();
        DrawSceneryCasters(Frustum(sunViewProj));
        shadow.EndStatic();
    }
    if (glm::mat4 area; shadow.BeginMoving(area)) {
        DrawSceneryCasters(Frustum(area));
        shadow.EndRestore();
    }
    for (MeshRenderer* mr : shadowMeshes) {
        const Model* model = models.Get(mr->mesh);
        glm::mat4 world = mr->transform().LocalToWorldMatrix();
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            glm::vec3 c(i & 1 ? model->BoundsMax().x : model->BoundsMin().x, i & 2 ? model->BoundsMax().y : model->BoundsMin().y,
                        i & 4 ? model->BoundsMax().z : model->BoundsMin().z);
            glm::vec2 p = glm::vec2(sunViewProj * (world * glm::vec4(c, 1.0f)));
            lo = glm::min(lo, p), hi = glm::max(hi, p);
        }
        shadow.Cover(lo, hi);
        shadow.SetModel(world);
        for (const Model::Part& part : model->Parts()) {
            part.mesh->Draw();
            ++draws;
        }
    }
    glDisable(GL_CULL_FACE);  // bodies are not closed everywhere
    // People go on the map only where the picture has no alpha to lay their flat shadows with.
    if (!lighting.flatShadows) {
        glm::vec2 lo(1e30f), hi(-1e30f);
        draws += skinned->DrawShadow(sunViewProj, lo, hi);
        shadow.Cover(lo, hi);
    }
    shadow.End();
}

void ScenePass::DrawSky(const View& v) {
    if (!skyProgram) return;
    glUseProgram(skyProgram);
    // Takes clip space back to the world, from which the shader builds its view rays.
    glm::mat4 inverse = glm::inverse(v.viewProj);
    glUniformMatrix4fv(uSkyInverse, 1, GL_FALSE, glm::value_ptr(inverse));
    // The horizon has the fog's colour, so scenery that has faded out completely blends into the
    // sky behind it.
    glUniform3fv(uSkyHorizon, 1, glm::value_ptr(lighting.fogColor));
    glUniform3fv(uSkyZenith, 1, glm::value_ptr(lighting.skyColor));
    // lightDir is the way the light travels; the shader wants the direction towards the sun.
    glm::vec3 sun = -lighting.lightDir;
    glUniform3fv(uSkySun, 1, glm::value_ptr(sun));
    // The disc is made brighter than the light and capped at white: a channel of 0.4 becomes 0.6,
    // and one of 0.8 would be 1.1 and is held at 1.
    glm::vec3 sunColor = glm::min(lighting.lightColor * 1.25f + glm::vec3(0.1f), glm::vec3(1.0f));
    glUniform3fv(uSkySunColor, 1, glm::value_ptr(sunColor));
    glUniform1f(uSkySunSize, glm::radians(lighting.sunSize));
    // The triangle lies at depth 1.0, the same as the cleared buffer, so GL_LESS would reject it
    // everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++draws;
    // Has to be restored before the next camera, because glClear leaves the depth buffer alone
    // while depth writes are off.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

int ScenePass::Submit(glm::vec2) {
    draws = 0;
    if (!Ready() || views.empty()) return 0;
    for (auto& row : programs)
        for (Program& p : row) p.view = -1;
    if (shadowsOn) DrawShadowMap();
    if (checkErrors) ReportGlErrors("the shadow map");
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? sampling.texture : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_SCISSOR_TEST);
    const glm::mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    const glm::vec4 white(1.0f);
    int drawn = 0;
    for (int vi = 0; vi < static_cast<int>(views.size()); ++vi) {
        const View& v = views[vi];
        Camera* camera = v.camera;
        glViewport(v.x, v.y, v.w, v.h);
        glScissor(v.sx, v.sy, v.sw, v.sh);
        bool sky = false;
        if (camera->clearFlags == CameraClearFlags::SolidColor) {
            glm::vec4 c = camera->backgroundColor;
            glClearColor(c.r, c.g, c.b, lighting.flatShadows ? 0.0f : 1.0f);  // no flat shadow on the empty sky
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            sky = lighting.sky;
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // The static scenery, nearest cells first and each cell's triangles nearest first (StaticBatch::OrderFrom), so
        // what lies behind fails the depth test before it is shaded: a software renderer then looks the shadow up
        // about once per pixel, with no separate depth pass to pay for.
        const auto& materials = batch.Materials();
        auto drawRange = [&](int first, int count) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(unsigned)));
            ++draws;
        };
        // At Low the scenery reads the sun's light from its light map, where it has one.
        const bool baked = lighting.shadows && !lighting.mapShadows;
        unsigned lightMap = 0;
        auto use = [&](const StaticBatch::Material& m, Shade shade) {
            Program& p = Use(m.texture != 0, vi, shade);
            glUniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(identity));
            glUniformMatrix3fv(p.uNormal, 1, GL_FALSE, glm::value_ptr(identity3));
            glUniform4fv(p.uColor, 1, glm::value_ptr(white));
            p.shading.SetLit(m.lit);
        };
        for (std::size_t i = 0; i < v.cells.size(); ++i)
            for (const StaticBatch::Range& range : batch.Cells()[v.cells[i]].ranges) {
                const StaticBatch::Material& m = materials[range.material];
                if (m.texture) glBindTexture(GL_TEXTURE_2D, m.texture);
                glBindVertexArray(m.vao);
                const bool coarse = v.coarse[i];
                if (!(baked && m.lightMap)) {
                    use(m, m.lit && i < v.cellShadows.size() && v.cellShadows[i] ? kShadowMap : kPlain);
                    drawRange(coarse ? range.coarseFirst : range.first, coarse ? range.coarseCount : range.count);
                    continue;
                }
                if (m.lightMap != lightMap) {
                    glActiveTexture(GL_TEXTURE0 + kLightMapUnit);
                    glBindTexture(GL_TEXTURE_2D, m.lightMap);
                    glActiveTexture(GL_TEXTURE0);
                    lightMap = m.lightMap;
                }
                // The faces whose light varies over them read the map per pixel, the rest at their corners.
                const int first = coarse ? range.coarseFirst : range.first, count = coarse ? range.coarseCount : range.count;
                const int charted = coarse ? range.coarseCharted : range.charted;
                if (charted > 0) use(m, kLightMap), drawRange(first, charted);
                if (count > charted) use(m, kCornerLight), drawRange(first + charted, count - charted);
            }
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
        glVertexAttrib4f(4, 0.0f, 0.0f, 0.0f, 1.0f);  // other meshes have no light map: the plain program ignores it
        for (MeshRenderer* mr : v.meshes) {
            const Model* model = models.Get(mr->mesh);
            glm::mat4 world = mr->transform().LocalToWorldMatrix();
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(world)));
            for (const Model::Part& part : model->Parts()) {
                Program& p = Use(part.texture != 0, vi, kShadowMap);
                glUniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(world));
                glUniformMatrix3fv(p.uNormal, 1, GL_FALSE, glm::value_ptr(normal));
                glUniform4fv(p.uColor, 1, glm::value_ptr(mr->color * part.baseColor));
                p.shading.SetLit(mr->lit && part.lit);
                if (part.texture) glBindTexture(GL_TEXTURE_2D, part.texture);
                part.mesh->Draw();
                ++draws;
            }
        }
        if (lighting.flatShadows) draws += skinned->DrawFlatShadows(v.viewProj, lighting.lightDir);
        draws += skinned->Draw(vi, lighting, sampling, shadowsOn, v.viewProj, v.eye);
        if (sky) DrawSky(v);
        // Translucent, so over everything solid and the sky.
        draws += streaks->Draw(v.viewProj, v.eye);
        if (checkErrors) ReportGlErrors(("the picture of camera " + camera->gameObject().Path()).c_str());
        ++drawn;
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0 + kLightMapUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    if (lighting.flatShadows && opaqueProgram) {
        // The picture is opaque again: a compositor, or a window with an alpha channel, must see no holes. One
        // triangle over the screen writing alpha alone: a software renderer clears a masked channel far slower.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glUseProgram(opaqueProgram);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++draws;
        glBindVertexArray(0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    return drawn;
}

}  // namespace engine::render
