// GPU skinning: the vertex shader blends four joint matrices per vertex; bodies are painted by region.
#include "engine/render/SkinnedPass.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::render {

namespace {

// The joint array is sized from SkinnedMeshRenderer::kMaxJoints where the program is built.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aJoints;
layout(location = 3) in vec4 aWeights;
layout(location = 4) in float aRegion;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
uniform mat4 uJoints[MAX_JOINTS];
uniform vec4 uColors[5];
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 skin = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)]
              + aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
    vec4 world = uModel * (skin * vec4(aPos, 1.0));
    vWorld = world.xyz;
    vNormal = uNormal * (mat3(skin) * aNormal);
    vColor = uColors[int(aRegion + 0.5)];
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(Shade(vColor.rgb, vNormal, vWorld), vColor.a);
}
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
    glm::vec3 normal;
    std::uint8_t joints[4];
    glm::vec4 weights;
    float region;
};

}  // namespace

struct SkinnedPass::Body {
    unsigned vao = 0, vbo = 0;
    int count = 0;
    std::size_t joints = 0, positions = 0;  ///< What the rig had when uploaded, to notice a different rig at the same address.
    std::vector<glm::mat4> inverseBind;
    ~Body() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

SkinnedPass::SkinnedPass() {
    std::string vertex = kVertex;
    vertex.replace(vertex.find("MAX_JOINTS"), 10, std::to_string(SkinnedMeshRenderer::kMaxJoints));
    program = LinkProgram("skinned", vertex.c_str(), FragmentWithShading(kFragment).c_str());
    if (!program) return;
    auto u = [this](const char* name) { return glGetUniformLocation(program, name); };
    uModel = u("uModel"), uNormal = u("uNormal"), uViewProj = u("uViewProj"), uJoints = u("uJoints");
    uColors = u("uColors");
    shading.Find(program);
}

SkinnedPass::~SkinnedPass() {
    bodies.clear();
    if (program) glDeleteProgram(program);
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

    // Flat-shaded facets: each triangle gets its own corners with the face's normal, which suits a low-poly body.
    std::vector<Vertex> vertices;
    vertices.reserve(mesh.indices.size());
    auto jointCount = static_cast<int>(rig.skeleton.joints.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (std::any_of(i, i + 3, [&](std::uint32_t v) {
                return v >= mesh.positions.size() || v >= mesh.joints.size() || v >= mesh.weights.size();
            }))
            continue;
        glm::vec3 n = glm::cross(mesh.positions[i[1]] - mesh.positions[i[0]], mesh.positions[i[2]] - mesh.positions[i[0]]);
        n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
        for (std::uint32_t v : i) {
            Vertex out{mesh.positions[v], n, {0, 0, 0, 0}, mesh.weights[v], 0.0f};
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
            vertices.push_back(out);
        }
    }
    slot->count = static_cast<int>(vertices.size());
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STATIC_DRAW);
    auto offset = [](std::size_t o) { return reinterpret_cast<const void*>(o); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, joints)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, weights)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, region)));
    glBindVertexArray(0);
    return slot.get();
}

int SkinnedPass::Draw(const SceneLighting& lighting, const glm::mat4& viewProj, const glm::vec3& camera) {
    if (!program) return 0;
    std::vector<SkinnedMeshRenderer*> renderers = FindObjectsOfType<SkinnedMeshRenderer>();
    if (renderers.empty()) return 0;
    glUseProgram(program);
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    shading.SetCamera(camera);
    shading.SetLighting(lighting);

    static std::set<const Rig*> reported;
    int drawn = 0;
    Pose pose;
    std::vector<glm::mat4> globals, joints;
    for (SkinnedMeshRenderer* r : renderers) {
        const Rig* rig = r->GetRig();
        if (!rig || !r->EvaluatePose(pose)) continue;
        if (rig->skeleton.joints.size() > static_cast<std::size_t>(SkinnedMeshRenderer::kMaxJoints)) {
            if (reported.insert(rig).second)
                Log::Error("SkinnedMeshRenderer on " + r->gameObject().Path() + ": the rig has " +
                           std::to_string(rig->skeleton.joints.size()) + " joints, more than the " +
                           std::to_string(SkinnedMeshRenderer::kMaxJoints) + " the shader takes");
            continue;
        }
        const Body* body = BodyOf(*rig);
        rig->skeleton.GlobalMatrices(pose, globals);
        if (body->count == 0 || globals.size() != body->inverseBind.size()) continue;
        joints.resize(globals.size());
        for (std::size_t j = 0; j < globals.size(); ++j) joints[j] = globals[j] * body->inverseBind[j];
        glm::mat4 world = r->RigObject().transform().LocalToWorldMatrix();
        glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(world)));
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(world));
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(normal));
        glUniformMatrix4fv(uJoints, static_cast<GLsizei>(joints.size()), GL_FALSE, glm::value_ptr(joints[0]));
        const Material& m = r->EffectiveMaterial();
        glm::vec4 colors[5] = {m.color * r->color, m.lowerColor * r->color, m.skinColor * r->color,
                               m.shoeColor * r->color, m.hairColor * r->color};
        glUniform4fv(uColors, 5, glm::value_ptr(colors[0]));
        shading.SetLit(r->lit);
        glBindVertexArray(body->vao);
        glDrawArrays(GL_TRIANGLES, 0, body->count);
        ++drawn;
    }
    glBindVertexArray(0);
    return drawn;
}

}  // namespace engine::render
