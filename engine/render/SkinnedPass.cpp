// GPU skinning: the vertex shader blends four joint matrices per vertex; bodies are painted by region and drawn at
// the detail their size on screen asks for.
#include "engine/render/SkinnedPass.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <meshoptimizer.h>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::render {

namespace {

// The joint array is sized from SkinnedMeshRenderer::kMaxJoints where the programs are built.
const char* kSkinning = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aJoints;
layout(location = 3) in vec4 aWeights;
layout(location = 4) in float aRegion;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uJoints[MAX_JOINTS];
vec4 SkinnedWorld() {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)]
              + aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    return uModel * (skin * vec4(aPos, 1.0));
}
)";

const char* kVertex = R"(
uniform vec4 uColors[5];
out highp vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = SkinnedWorld();
    vWorld = world.xyz;
    vColor = uColors[int(aRegion + 0.5)];
    ShadowCoord(world);
    gl_Position = uViewProj * world;
}
)";

// The facet's own normal from the screen-space slopes of its position: shared vertices, flat low-poly look.
const char* kFragment = R"(
in highp vec3 vWorld;
in vec4 vColor;
out vec4 fragColor;
void main() {
    highp vec3 n = cross(dFdx(vWorld), dFdy(vWorld));
    n = normalize(n + vec3(0.0, 1e-12, 0.0));
    if (dot(n, uCamera - vWorld) < 0.0) n = -n;
    fragColor = vec4(Shade(vColor.rgb, n, vWorld), vColor.a);
}
)";

const char* kDepthVertex = R"(
void main() { gl_Position = uViewProj * SkinnedWorld(); }
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

/// Where a vertex takes its colour from, by the name of the joint that moves it most.
enum Region { kUpper = 0, kLower = 1, kSkin = 2, kShoe = 3, kHair = 4 };

Region RegionOf(const std::string& joint) {
    auto has = [&](const char* part) { return joint.find(part) != std::string::npos; };
    if (has("Hair")) return kHair;
    if (has("Head") || has("Neck") || has("Hand")) return kSkin;
    if (has("Foot") || has("Toe")) return kShoe;
    if (has("UpLeg") || has("Leg") || has("Knee")) return kLower;
    return kUpper;
}

struct Vertex {
    glm::vec3 position;
    std::uint8_t joints[4];
    glm::vec4 weights;
    float region;
};

std::string WithJoints(std::string source) {
    source.replace(source.find("MAX_JOINTS"), 10, std::to_string(SkinnedMeshRenderer::kMaxJoints));
    return source;
}

}  // namespace

struct SkinnedPass::Body {
    unsigned vao = 0, vbo = 0, ibo = 0;
    struct Level {
        int first = 0, count = 0;
    } levels[kLevels];
    std::size_t joints = 0, positions = 0;  ///< What the rig had when uploaded, to notice a different rig at the same address.
    std::vector<glm::mat4> inverseBind;
    glm::vec3 centre{0.0f};  ///< Of the bind pose, rig space.
    float radius = 0.0f;
    ~Body() {
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

SkinnedPass::SkinnedPass() {
    for (int s = 0; s < 2; ++s) {
        programs[s] = LinkProgram("skinned", VertexWithShading(WithJoints(kSkinning) + kVertex, s).c_str(),
                                  FragmentWithShading(kFragment, s).c_str());
        if (!programs[s]) return;
        auto u = [&](const char* name) { return glGetUniformLocation(programs[s], name); };
        uModel[s] = u("uModel"), uViewProj[s] = u("uViewProj"), uJoints[s] = u("uJoints"), uColors[s] = u("uColors");
        shading[s].Find(programs[s]);
    }
    depthProgram = LinkProgram("skinned shadow", (std::string("#version 300 es\n") + WithJoints(kSkinning) + kDepthVertex).c_str(),
                               kDepthFragment);
    if (depthProgram) {
        uDepthModel = glGetUniformLocation(depthProgram, "uModel");
        uDepthViewProj = glGetUniformLocation(depthProgram, "uViewProj");
        uDepthJoints = glGetUniformLocation(depthProgram, "uJoints");
    }
}

SkinnedPass::~SkinnedPass() {
    bodies.clear();
    for (unsigned p : programs)
        if (p) glDeleteProgram(p);
    if (depthProgram) glDeleteProgram(depthProgram);
}

const SkinnedPass::Body* SkinnedPass::BodyOf(const Rig& rig) {
    const SkinnedMesh& mesh = rig.mesh;
    auto& slot = bodies[&rig];
    if (slot && slot->joints == rig.skeleton.joints.size() && slot->positions == mesh.positions.size()) return slot.get();
    slot = std::make_unique<Body>();
    slot->joints = rig.skeleton.joints.size();
    slot->positions = mesh.positions.size();
    std::vector<glm::mat4> bind;
    rig.skeleton.GlobalMatrices(rig.skeleton.BindPose(), bind);
    for (const glm::mat4& m : bind) slot->inverseBind.push_back(glm::inverse(m));

    std::size_t n = std::min({mesh.positions.size(), mesh.joints.size(), mesh.weights.size()});
    auto jointCount = static_cast<int>(rig.skeleton.joints.size());
    std::vector<Vertex> vertices(n);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t v = 0; v < n; ++v) {
        Vertex out{mesh.positions[v], {0, 0, 0, 0}, mesh.weights[v], 0.0f};
        int heaviest = 0;
        for (int k = 0; k < 4; ++k) {
            // A joint out of range would read past the uniform array: it takes no weight.
            bool valid = mesh.joints[v][k] < jointCount;
            out.joints[k] = valid ? mesh.joints[v][k] : 0;
            if (!valid) out.weights[k] = 0;
            if (out.weights[k] > out.weights[heaviest]) heaviest = k;
        }
        float sum = out.weights.x + out.weights.y + out.weights.z + out.weights.w;
        out.weights = sum > 0 ? out.weights / sum : glm::vec4(1, 0, 0, 0);
        if (jointCount > 0) out.region = static_cast<float>(RegionOf(rig.skeleton.joints[out.joints[heaviest]].name));
        vertices[v] = out;
        lo = glm::min(lo, out.position), hi = glm::max(hi, out.position);
    }
    std::vector<unsigned> full;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (std::any_of(i, i + 3, [&](std::uint32_t v) { return v >= n; })) continue;
        full.insert(full.end(), i, i + 3);
    }
    if (full.empty()) return slot.get();
    slot->centre = (lo + hi) * 0.5f;
    slot->radius = glm::length(hi - lo) * 0.5f;

    // The lower levels: meshoptimizer's simplifier, keeping the shape within a share of the body's size; where
    // that cannot get near the target (a body already low in triangles), its sloppy variant.
    std::vector<unsigned> levels[kLevels];
    levels[0] = full;
    const float shares[kLevels] = {1.0f, 0.4f, 0.15f}, errors[kLevels] = {0.0f, 0.02f, 0.06f};
    for (int l = 1; l < kLevels; ++l) {
        std::size_t target = std::max<std::size_t>(3, static_cast<std::size_t>(full.size() * shares[l]) / 3 * 3);
        std::vector<unsigned> out(full.size());
        std::size_t got = meshopt_simplify(out.data(), full.data(), full.size(), &vertices[0].position.x, n, sizeof(Vertex),
                                           target, errors[l], 0, nullptr);
        if (got > target * 3 / 2)
            got = meshopt_simplifySloppy(out.data(), full.data(), full.size(), &vertices[0].position.x, n, sizeof(Vertex),
                                         target, errors[l] * 2, nullptr);
        out.resize(got);
        levels[l] = out.empty() || out.size() >= levels[l - 1].size() ? levels[l - 1] : out;
    }
    std::vector<unsigned> indices;
    for (int l = 0; l < kLevels; ++l) {
        meshopt_optimizeVertexCache(levels[l].data(), levels[l].data(), levels[l].size(), n);
        slot->levels[l] = {static_cast<int>(indices.size()), static_cast<int>(levels[l].size())};
        indices.insert(indices.end(), levels[l].begin(), levels[l].end());
    }

    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(), GL_STATIC_DRAW);
    auto offset = [](std::size_t o) { return reinterpret_cast<const void*>(o); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, joints)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, weights)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, region)));
    glBindVertexArray(0);
    return slot.get();
}

void SkinnedPass::Prepare(const std::vector<ViewInfo>& views, FrameSignature& signature) {
    ++frame;
    people.clear();
    posed = 0;
    std::fill(atLevel, atLevel + kLevels, 0);
    if (!Ready() || views.empty()) return;
    std::vector<SkinnedMeshRenderer*> renderers = FindObjectsOfType<SkinnedMeshRenderer>();
    if (renderers.empty()) {
        poses.clear();
        return;
    }
    std::vector<Frustum> frustums;
    for (const ViewInfo& v : views) frustums.emplace_back(v.viewProj);
    static std::set<const Rig*> reported;
    engine::Pose pose;
    std::vector<glm::mat4> globals;
    for (SkinnedMeshRenderer* r : renderers) {
        const Rig* rig = r->GetRig();
        if (!rig) continue;
        if (rig->skeleton.joints.size() > static_cast<std::size_t>(SkinnedMeshRenderer::kMaxJoints)) {
            if (reported.insert(rig).second)
                Log::Error("SkinnedMeshRenderer on " + r->gameObject().Path() + ": the rig has " +
                           std::to_string(rig->skeleton.joints.size()) + " joints, more than the " +
                           std::to_string(SkinnedMeshRenderer::kMaxJoints) + " the shader takes");
            continue;
        }
        const Body* body = BodyOf(*rig);
        if (body->levels[0].count == 0) continue;
        glm::mat4 world = r->RigObject().transform().LocalToWorldMatrix();
        glm::vec3 centre = glm::vec3(world * glm::vec4(body->centre, 1.0f));
        float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
        float radius = body->radius * scale, pixels = 0.0f;
        std::uint32_t seen = 0;
        for (std::size_t v = 0; v < views.size() && v < 32; ++v) {
            if (!frustums[v].Sphere(centre, radius)) continue;
            seen |= 1u << v;
            float d = std::max(glm::distance(views[v].eye, centre), 0.1f);
            pixels = std::max(pixels, 2.0f * radius * views[v].pixelsPerUnit / d);
        }
        if (!seen) continue;  // nobody sees it: not posed at all
        int level = pixels >= kNearPixels ? 0 : pixels >= kMidPixels ? 1 : 2;
        ObjectId id = r->Id();
        Pose& cached = poses[(static_cast<std::uint64_t>(id.index) << 32) | id.generation];
        std::int64_t interval = std::int64_t{1} << level;
        bool animated = r->FindAnimator() != nullptr;
        bool stale = cached.joints.size() != body->inverseBind.size();
        if (stale || (animated && frame - cached.frame >= interval)) {
            if (!r->EvaluatePose(pose)) continue;
            rig->skeleton.GlobalMatrices(pose, globals);
            if (globals.size() != body->inverseBind.size()) continue;
            cached.joints.resize(globals.size());
            for (std::size_t j = 0; j < globals.size(); ++j) cached.joints[j] = globals[j] * body->inverseBind[j];
            // A newcomer starts at its own phase, so people far away do not all take their turn on the same frame.
            cached.frame = stale ? frame - static_cast<std::int64_t>(id.index % interval) : frame;
            ++posed;
        }
        cached.used = frame;
        const Material& m = r->EffectiveMaterial();
        Person person{r, body, level, seen, world, {m.color * r->color, m.lowerColor * r->color, m.skinColor * r->color,
                                                    m.shoeColor * r->color, m.hairColor * r->color},
                      r->lit, &cached.joints};
        signature.Add(world), signature.Add(level), signature.Add(seen), signature.Add(cached.frame);
        signature.Add(person.colors), signature.Add(person.lit);
        ++atLevel[level];
        people.push_back(person);
    }
    std::erase_if(poses, [this](const auto& entry) { return entry.second.used != frame; });
}

int SkinnedPass::Draw(int view, const SceneLighting& lighting, const ShadowSampling& shadow, bool shadows,
                      const glm::mat4& viewProj, const glm::vec3& camera) {
    if (!Ready() || people.empty()) return 0;
    int s = shadows ? 1 : 0;
    bool started = false;
    int drawn = 0;
    for (const Person& p : people) {
        if (!(p.views & (1u << view))) continue;
        if (!started) {
            glUseProgram(programs[s]);
            glUniformMatrix4fv(uViewProj[s], 1, GL_FALSE, glm::value_ptr(viewProj));
            shading[s].SetCamera(camera);
            shading[s].SetLighting(lighting, shadow);
            started = true;
        }
        glUniformMatrix4fv(uModel[s], 1, GL_FALSE, glm::value_ptr(p.world));
        glUniformMatrix4fv(uJoints[s], static_cast<GLsizei>(p.joints->size()), GL_FALSE, glm::value_ptr((*p.joints)[0]));
        glUniform4fv(uColors[s], 5, glm::value_ptr(p.colors[0]));
        shading[s].SetLit(p.lit);
        glBindVertexArray(p.body->vao);
        const Body::Level& level = p.body->levels[p.level];
        glDrawElements(GL_TRIANGLES, level.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(level.first) * sizeof(unsigned)));
        ++drawn;
    }
    glBindVertexArray(0);
    return drawn;
}

int SkinnedPass::DrawShadow(const glm::mat4& lightViewProj, glm::vec2& lo, glm::vec2& hi) {
    if (!depthProgram || people.empty()) return 0;
    glUseProgram(depthProgram);
    glUniformMatrix4fv(uDepthViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    // Clip units of one world unit across the sun's view (an orthographic one: the same everywhere).
    glm::vec2 perUnit(glm::length(glm::vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0])),
                      glm::length(glm::vec3(lightViewProj[0][1], lightViewProj[1][1], lightViewProj[2][1])));
    int drawn = 0;
    for (const Person& p : people) {
        if (!p.lit) continue;
        glm::vec3 centre = glm::vec3(p.world * glm::vec4(p.body->centre, 1.0f));
        float scale = std::max({glm::length(glm::vec3(p.world[0])), glm::length(glm::vec3(p.world[1])), glm::length(glm::vec3(p.world[2]))});
        // The bind pose's sphere, with room for a limb that swings out of it.
        glm::vec2 at = glm::vec2(lightViewProj * glm::vec4(centre, 1.0f)), reach = perUnit * (p.body->radius * scale * 1.5f);
        lo = glm::min(lo, at - reach), hi = glm::max(hi, at + reach);
        glUniformMatrix4fv(uDepthModel, 1, GL_FALSE, glm::value_ptr(p.world));
        glUniformMatrix4fv(uDepthJoints, static_cast<GLsizei>(p.joints->size()), GL_FALSE, glm::value_ptr((*p.joints)[0]));
        glBindVertexArray(p.body->vao);
        const Body::Level& level = p.body->levels[std::max(p.level, 1)];
        glDrawElements(GL_TRIANGLES, level.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(level.first) * sizeof(unsigned)));
        ++drawn;
    }
    glBindVertexArray(0);
    return drawn;
}

}  // namespace engine::render
