// GPU skinning: the vertex shader blends four joint matrices per vertex (one, for a body skinned rigidly); bodies are
// painted by region and drawn at the detail their size on screen asks for, from the levels baked into their file.
#include "engine/render/SkinnedPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/anim/BodyDetail.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Frustum.h"
#include "engine/render/Gl.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/StaticBatch.h"

namespace engine::render {

namespace {

// The view pass draws every person of a kind in one instanced call: instance i reads row uFirst + i of a float
// texture holding the person's five colours, the baked sun's share at their feet, and then each joint's matrix,
// already in world space, as four texels.
const char* kInstancedSkinning = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aJoints;
layout(location = 3) in vec4 aWeights;
layout(location = 4) in float aRegion;
uniform highp sampler2D uPeople;
uniform int uFirst;
uniform mat4 uViewProj;
#define FEET_TEXEL (COLOURS - 1)
highp mat4 Joint(int row, float joint) {
    int x = COLOURS + int(joint) * 4;
    return mat4(texelFetch(uPeople, ivec2(x, row), 0), texelFetch(uPeople, ivec2(x + 1, row), 0),
                texelFetch(uPeople, ivec2(x + 2, row), 0), texelFetch(uPeople, ivec2(x + 3, row), 0));
}
highp mat4 Skin(int row) {
#ifdef RIGID
    return Joint(row, aJoints.x);
#else
    return aWeights.x * Joint(row, aJoints.x) + aWeights.y * Joint(row, aJoints.y)
         + aWeights.z * Joint(row, aJoints.z) + aWeights.w * Joint(row, aJoints.w);
#endif
}
vec4 SkinnedWorld(int row) { return Skin(row) * vec4(aPos, 1.0); }
)";

// Light and fog per vertex: every face of the body has vertices of its own carrying its normal, so the light is
// the face's own (the flat, low-poly look) and the pixel only adds the sun's shadow and the fog. The face is lit
// from the side the camera sees, as an open body's inside would be.
const char* kVertex = R"(
uniform mediump float uBakedShadow;
out vec4 vColor;
flat out vec3 vFaceAmbient;
flat out vec3 vFaceSun;
flat out float vFaceClear;
void main() {
    int row = uFirst + gl_InstanceID;
    highp mat4 skin = Skin(row);
    vec4 world = skin * vec4(aPos, 1.0);
    vec3 n = mat3(skin) * aNormal;
    if (dot(n, uCamera - world.xyz) < 0.0) n = -n;
    vColor = texelFetch(uPeople, ivec2(int(aRegion + 0.5), row), 0);
    VertexLight(n, world.xyz);
    // Without the shadow map a person in the scenery's shadow takes the share of the sun the light map has at
    // their feet, as the street under them does.
    float feet = texelFetch(uPeople, ivec2(FEET_TEXEL, row), 0).x;
    vFaceAmbient = vAmbient, vFaceSun = vSun * (1.0 - uBakedShadow * (1.0 - feet)), vFaceClear = vClear;
    ShadowCoord(world);
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
in vec4 vColor;
flat in vec3 vFaceAmbient;
flat in vec3 vFaceSun;
flat in float vFaceClear;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 light = vFaceAmbient + vFaceSun * Sunlight();
    fragColor = vec4(mix(uFogColor, vColor.rgb * light, vFaceClear), vColor.a);
}
)";

// The sun's shadow map takes the people from the same texture, in rows of their own.
const char* kDepthVertex = R"(
void main() { gl_Position = uViewProj * SkinnedWorld(uFirst + gl_InstanceID); }
)";

// Writes no colour, since only the depth of the rasterised triangle is wanted.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Each person's coarsest body is laid flat along the sun onto the ground it stands on (a
// shadow row's first texel holds that height), a little above it so it wins the depth test against the ground and
// loses it against anything nearer. Blending darkens the picture by the share of light its alpha says a shadow
// takes there and clears that alpha, so a second shadow over the same pixel, or one on ground already in the
// scenery's shadow (alpha 0), darkens nothing more.
const char* kFlatVertex = R"(
uniform vec3 uSunTravel;
void main() {
    int row = uFirst + gl_InstanceID;
    vec4 world = SkinnedWorld(row);
    float ground = texelFetch(uPeople, ivec2(0, row), 0).x;
    vec3 p = world.xyz + uSunTravel * (max(world.y - ground, 0.0) / -uSunTravel.y);
    gl_Position = uViewProj * vec4(p.x, ground + 0.03, p.z, 1.0);
}
)";

// A person drawn at less than full detail lays a blob instead: six corners from the feet along the sun, as long as
// the body's shadow and about as wide as its shoulders. Each flattened body is a few hundred small triangles on the
// ground, and a software renderer pays for setting up every one: 200 of them cost more than the people themselves. aBlob: (share of the length, units past it, share of the width).
const char* kBlobVertex = R"(#version 300 es
layout(location = 0) in vec3 aBlob;
uniform highp sampler2D uPeople;
uniform int uFirst;
uniform mat4 uViewProj;
uniform vec3 uSunTravel;
void main() {
    vec4 feet = texelFetch(uPeople, ivec2(0, uFirst + gl_InstanceID), 0);  // ground, x, z, height
    vec2 along = normalize(uSunTravel.xz);
    vec2 side = vec2(-along.y, along.x);
    float length = feet.w * length(uSunTravel.xz) / -uSunTravel.y;
    vec2 p = feet.yz + along * (aBlob.x * length + aBlob.y) + side * (aBlob.z * 0.45);
    gl_Position = uViewProj * vec4(p.x, feet.x + 0.03, p.y, 1.0);
}
)";

const char* kFlatFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

/// Where a vertex takes its colour from, by the name of the joint that moves it most.
enum Region { kUpper = 0, kLower = 1, kSkin = 2, kShoe = 3, kHair = 4 };

// The tests run in order and the first match wins, so a joint naming both Hair and Head counts as
// hair. Matching is case-sensitive, and a name with none of these parts, such as "Spine", falls to
// kUpper. The enum values index uColors, so they must keep the order in which Prepare fills
// Person::colors.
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
    glm::vec3 normal;  ///< Of the face the vertex belongs to, in the bind pose.
    std::uint8_t joints[4];
    glm::vec4 weights;
    float region;
};

/// Texels of a person's row before their joints: one colour per region, then the baked sun's share at their feet.
constexpr int kColours = 5;
constexpr int kLead = kColours + 1;
/// The width of the people texture: the colours and the most joints a rig may have.
constexpr int kRowTexels = kLead + 4 * SkinnedMeshRenderer::kMaxJoints;

/// Whether the triangles close up: every edge is shared by exactly two of them, running opposite ways. Only such a
/// level can have its inside faces culled without holes showing.
bool Closed(const std::vector<unsigned>& indices) {
    std::map<std::pair<unsigned, unsigned>, int> edges;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            unsigned a = indices[t + k], b = indices[t + (k + 1) % 3];
            if (a == b) return false;
            ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) return false;
    }
    return !edges.empty();
}

/// The signed volume the triangles enclose: its sign says which way they wind seen from outside.
float SignedVolume(const std::vector<unsigned>& indices, const std::vector<Vertex>& vertices) {
    double volume = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        glm::dvec3 a = vertices[indices[t]].position, b = vertices[indices[t + 1]].position, c = vertices[indices[t + 2]].position;
        volume += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(volume / 6.0);
}

/// Whether the shadow of a person (a sphere at `centre`, standing at height `feet`) may fall in one of `views`: the
/// sun's line from the centre down to the feet' height, no further than kShadowReach, in steps of a radius.
bool ShadowInView(const std::vector<Frustum>& views, const glm::vec3& centre, float radius, float feet,
                  const glm::vec3& sun) {
    if (sun.y >= -1e-3f || radius <= 0.0f) return false;  // no sun, or one that throws no shadow down
    float reach = std::min((centre.y - feet + radius) / -sun.y, SkinnedPass::kShadowReach);
    int steps = std::clamp(static_cast<int>(std::ceil(reach / radius)), 1, 16);
    for (int i = 1; i <= steps; ++i) {
        glm::vec3 at = centre + sun * (reach * static_cast<float>(i) / static_cast<float>(steps));
        for (const Frustum& f : views)
            if (f.Sphere(at, radius)) return true;
    }
    return false;
}

}  // namespace

struct SkinnedPass::Body {
    unsigned vao = 0, vbo = 0, ibo = 0;
    struct Level {
        int first = 0, count = 0;
        unsigned cull = 0;  ///< The faces that look inward (GL_FRONT or GL_BACK) on a closed level, else 0.
    } levels[kLevels];
    bool rigid = false;  ///< Every vertex follows one joint alone.
    std::size_t joints = 0, positions = 0;  ///< What the rig had when uploaded, to notice a different rig at the same address.
    std::vector<glm::mat4> inverseBind;
    glm::vec3 centre{0.0f};  ///< Of the bind pose, rig space.
    float radius = 0.0f;
    float height = 0.0f;  ///< Of the bind pose, rig space.
    ~Body() {
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

SkinnedPass::SkinnedPass() {
    std::string skinning = std::string(kInstancedSkinning);
    for (std::size_t at; (at = skinning.find("COLOURS")) != std::string::npos;) skinning.replace(at, 7, std::to_string(kLead));
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s) {
            Program& p = programs[r][s];
            p.id = LinkProgram(r ? "skinned rigid" : "skinned",
                               VertexWithShading((r ? "#define RIGID\n" : "") + skinning + kVertex, s, true).c_str(),
                               FragmentWithSunlight(kFragment, s).c_str());
            if (!p.id) return;
            auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
            p.uViewProj = u("uViewProj"), p.uFirst = u("uFirst");
            p.shading.Find(p.id);
            glUseProgram(p.id);
            glUniform1i(u("uPeople"), kPeopleUnit);
        }
    for (int r = 0; r < 2; ++r) {
        DepthProgram& d = depthPrograms[r];
        d.id = LinkProgram(r ? "skinned rigid shadow" : "skinned shadow",
                           (std::string("#version 300 es\n") + (r ? "#define RIGID\n" : "") + skinning + kDepthVertex).c_str(),
                           kDepthFragment);
        if (!d.id) continue;
        d.uViewProj = glGetUniformLocation(d.id, "uViewProj"), d.uFirst = glGetUniformLocation(d.id, "uFirst");
        glUseProgram(d.id);
        glUniform1i(glGetUniformLocation(d.id, "uPeople"), kPeopleUnit);
    }
    // A flat shadow follows each vertex's heaviest joint alone (as a rigid body does all of them): a quarter of
    // the skinning's reads, and a shadow on the ground shows no difference.
    blobProgram.id = LinkProgram("blob shadow", kBlobVertex, kFlatFragment);
    if (blobProgram.id) {
        const unsigned id = blobProgram.id;
        blobProgram.uViewProj = glGetUniformLocation(id, "uViewProj"), blobProgram.uFirst = glGetUniformLocation(id, "uFirst");
        blobProgram.uSunTravel = glGetUniformLocation(id, "uSunTravel");
        glUseProgram(id);
        glUniform1i(glGetUniformLocation(id, "uPeople"), kPeopleUnit);
        // A fan round the middle: behind the heels, the feet's width, the head's, past the head.
        const float corners[] = {0.0f, -0.15f, 0.0f, 0.0f, 0.0f, -0.5f, 1.0f, 0.0f, -0.4f,
                                 1.0f, 0.15f, 0.0f, 1.0f, 0.0f, 0.4f, 0.0f, 0.0f, 0.5f};
        glGenVertexArrays(1, &blobVao);
        glGenBuffers(1, &blobVbo);
        glBindVertexArray(blobVao);
        glBindBuffer(GL_ARRAY_BUFFER, blobVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }
    FlatProgram& f = flatProgram;
    f.id = LinkProgram("skinned flat shadow", (std::string("#version 300 es\n#define RIGID\n") + skinning + kFlatVertex).c_str(),
                       kFlatFragment);
    if (f.id) {
        f.uViewProj = glGetUniformLocation(f.id, "uViewProj"), f.uFirst = glGetUniformLocation(f.id, "uFirst");
        f.uSunTravel = glGetUniformLocation(f.id, "uSunTravel");
        glUseProgram(f.id);
        glUniform1i(glGetUniformLocation(f.id, "uPeople"), kPeopleUnit);
    }
    glUseProgram(0);
}

SkinnedPass::~SkinnedPass() {
    bodies.clear();
    if (peopleTexture) glDeleteTextures(1, &peopleTexture);
    for (auto& row : programs)
        for (Program& p : row)
            if (p.id) glDeleteProgram(p.id);
    for (DepthProgram& d : depthPrograms)
        if (d.id) glDeleteProgram(d.id);
    if (flatProgram.id) glDeleteProgram(flatProgram.id);
    if (blobProgram.id) glDeleteProgram(blobProgram.id);
    if (blobVbo) glDeleteBuffers(1, &blobVbo);
    if (blobVao) glDeleteVertexArrays(1, &blobVao);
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
        Vertex out{mesh.positions[v], glm::vec3(0.0f), {0, 0, 0, 0}, mesh.weights[v], 0.0f};
        int heaviest = 0;
        for (int k = 0; k < 4; ++k) {
            // A joint out of range would read past the person's joints: it takes no weight.
            bool valid = mesh.joints[v][k] < jointCount;
            out.joints[k] = valid ? mesh.joints[v][k] : 0;
            if (!valid) out.weights[k] = 0;
            if (out.weights[k] > out.weights[heaviest]) heaviest = k;
        }
        float sum = out.weights.x + out.weights.y + out.weights.z + out.weights.w;
        out.weights = sum > 0 ? out.weights / sum : glm::vec4(1, 0, 0, 0);
        // The heaviest joint first: a flat shadow follows it alone (the blend does not care about the order).
        std::swap(out.joints[0], out.joints[heaviest]);
        std::swap(out.weights[0], out.weights[heaviest]);
        heaviest = 0;
        if (jointCount > 0) out.region = static_cast<float>(RegionOf(rig.skeleton.joints[out.joints[heaviest]].name));
        vertices[v] = out;
        lo = glm::min(lo, out.position), hi = glm::max(hi, out.position);
    }
    std::vector<unsigned> levels[kLevels];
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (std::any_of(i, i + 3, [&](std::uint32_t v) { return v >= n; })) continue;
        levels[0].insert(levels[0].end(), i, i + 3);
    }
    if (levels[0].empty()) return slot.get();
    slot->centre = (lo + hi) * 0.5f;
    slot->radius = glm::length(hi - lo) * 0.5f;
    slot->height = hi.y - lo.y;

    // The lower levels come baked in the rig's file; a body without them (or with broken ones) is simplified here,
    // the way the asset tools would have done it.
    std::vector<std::vector<std::uint32_t>> lower = mesh.lowerDetail;
    if (!BodyDetail::Usable(lower, n)) {
        Log::Info("SkinnedPass: a body of " + std::to_string(n) + " vertices has no baked levels of detail; simplifying it on load");
        BodyDetail::OptimizeTriangles(levels[0], mesh.positions);
        lower = BodyDetail::Simplify(mesh);
    }
    for (int l = 1; l < kLevels; ++l) levels[l] = l - 1 < static_cast<int>(lower.size()) && !lower[l - 1].empty() ? lower[l - 1] : levels[l - 1];
    // Each face takes its light from its last corner (the GL's provoking vertex, read flat), which carries the face's
    // normal: every face is then lit on its own without splitting the body into three vertices a face. A corner that
    // is already the last of another face is rotated away from, or copied when all three are taken.
    std::vector<unsigned> indices;
    std::vector<Vertex> faceted;
    std::vector<bool> provoking;  // by index into `faceted`
    for (int l = 0; l < kLevels; ++l) {
        // The engine's world and the screen are both left-handed, so faces wound anticlockwise seen from outside
        // (the GL's front faces) enclose a negative volume.
        float volume = SignedVolume(levels[l], vertices);
        unsigned cull = !Closed(levels[l]) || volume == 0.0f ? 0u : volume < 0.0f ? GL_BACK : GL_FRONT;
        slot->levels[l] = {static_cast<int>(indices.size()), static_cast<int>(levels[l].size()), cull};
        std::unordered_map<unsigned, unsigned> copy;  // the body's vertex -> its copy in this level
        auto place = [&](unsigned source) {
            auto [at, added] = copy.try_emplace(source, static_cast<unsigned>(faceted.size()));
            if (added) faceted.push_back(vertices[source]), provoking.push_back(false);
            return at->second;
        };
        for (std::size_t t = 0; t + 2 < levels[l].size(); t += 3) {
            unsigned corner[3] = {levels[l][t], levels[l][t + 1], levels[l][t + 2]};
            glm::vec3 p0 = vertices[corner[0]].position, p1 = vertices[corner[1]].position, p2 = vertices[corner[2]].position;
            glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
            float length = glm::length(n);
            n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
            unsigned out[3];
            bool placed = false;
            for (int r = 0; r < 3 && !placed; ++r) {
                unsigned last = place(corner[(r + 2) % 3]);
                if (provoking[last]) continue;
                out[0] = place(corner[r]), out[1] = place(corner[(r + 1) % 3]), out[2] = last;
                placed = true;
            }
            if (!placed) {
                out[0] = place(corner[0]), out[1] = place(corner[1]);
                out[2] = static_cast<unsigned>(faceted.size());
                faceted.push_back(vertices[corner[2]]), provoking.push_back(false);
            }
            provoking[out[2]] = true;
            faceted[out[2]].normal = n;
            indices.insert(indices.end(), out, out + 3);
        }
    }
    vertices = std::move(faceted);
    slot->rigid = std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.weights.x == 1.0f; });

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

void SkinnedPass::Prepare(const std::vector<ViewInfo>& views, FrameSignature& signature, const glm::vec3& sun,
                          const StaticBatch* baked) {
    ++frame;
    people.clear();
    batches.clear();
    eyes.clear();
    posed = 0;
    std::fill(atLevel, atLevel + kLevels, 0);
    if (!Ready() || views.empty()) return;
    std::vector<SkinnedMeshRenderer*> renderers = FindObjectsOfType<SkinnedMeshRenderer>();
    if (renderers.empty()) {
        poses.clear();
        return;
    }
    std::vector<Frustum> frustums;
    eyes.clear();
    for (const ViewInfo& v : views) frustums.emplace_back(v.viewProj), eyes.push_back(v.eye);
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
        const int layerBit = 1 << (r->gameObject().layer & 31);
        for (std::size_t v = 0; v < views.size() && v < 32; ++v) {
            if (!(views[v].cullingMask & layerBit) || !frustums[v].Sphere(centre, radius)) continue;
            seen |= 1u << v;
            float d = std::max(glm::distance(views[v].eye, centre), 0.1f);
            pixels = std::max(pixels, 2.0f * radius * views[v].pixelsPerUnit / d);
        }
        int level = pixels >= kNearPixels ? 0 : pixels >= kMidPixels ? 1 : 2;
        if (!seen) {
            // Out of every view, it may still cast a shadow into one (a low sun throws it far): then it is posed for
            // the shadow map only. Otherwise it is not posed at all.
            if (!r->lit || !ShadowInView(frustums, centre, radius, static_cast<float>(world[3].y), sun)) continue;
            level = kLevels - 1;
        }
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
                      r->lit, &cached.joints, baked && r->lit ? baked->SunAt(glm::vec3(world[3])) : 1.0f, scale};
        // The body too: another rig worn in the same place is another picture.
        signature.Add(body), signature.Add(world), signature.Add(level), signature.Add(seen), signature.Add(cached.frame);
        signature.Add(person.colors), signature.Add(person.lit), signature.Add(person.sun);
        ++atLevel[level];
        people.push_back(person);
    }
    std::erase_if(poses, [this](const auto& entry) { return entry.second.used != frame; });
}

void SkinnedPass::Upload(bool sunRows) {
    uploaded = frame;
    uploadedSunRows = sunRows;
    batches.clear();
    // Every view's people in one texture, written once before anything is drawn from it: the people of a view in
    // runs of the same program, body, level, light and winding, each run nearest first.
    struct Entry {
        const Person* person;
        int view;
        int level;
        bool mirrored;
        float distance;
        bool blob = false;
    };
    std::vector<Entry> entries;
    for (int v = 0; v < static_cast<int>(eyes.size()) && v < 32; ++v)
        for (const Person& p : people)
            if (p.views & (1u << v))
                entries.push_back({&p, v, p.level, glm::determinant(glm::mat3(p.world)) < 0.0f,
                                   glm::distance(eyes[v], glm::vec3(p.world[3]))});
    // Rows of the sun's view last, so that past the limit its people go before anyone's picture does; the coarsest
    // body is fine enough for a shadow, and every vertex of it is skinned again for the sun.
    if (sunRows)
        for (const Person& p : people)
            if (p.lit)
                entries.push_back({&p, kShadowView, kLevels - 1, false, glm::distance(eyes[0], glm::vec3(p.world[3])),
                                   p.level > 0});
    auto key = [](const Entry& e) {
        return std::make_tuple(e.view, !e.person->body->rigid, e.person->body, e.level, e.person->lit, e.mirrored, e.blob);
    };
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        return key(a) != key(b) ? key(a) < key(b) : a.distance < b.distance;
    });
    if (entries.size() > static_cast<std::size_t>(kMaxRows)) {
        if (!overflowReported)
            Log::Warning("SkinnedPass: " + std::to_string(entries.size()) + " people in view, more than the " +
                         std::to_string(kMaxRows) + " it draws; the rest are left out");
        overflowReported = true;
        entries.resize(kMaxRows);
    }
    int width = kLead;
    for (const Entry& e : entries) width = std::max(width, kLead + 4 * static_cast<int>(e.person->joints->size()));
    std::vector<glm::vec4> texels(entries.size() * static_cast<std::size_t>(width), glm::vec4(0.0f));
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const Entry& e = entries[row];
        const Person& p = *e.person;
        glm::vec4* out = &texels[row * static_cast<std::size_t>(width)];
        std::copy(p.colors, p.colors + kColours, out);
        out[kColours] = glm::vec4(p.sun, 0.0f, 0.0f, 0.0f);
        // The ground a flat shadow lies on, where the feet are and how tall the body stands.
        if (e.view == kShadowView) out[0] = glm::vec4(p.world[3].y, p.world[3].x, p.world[3].z, p.body->height * p.scale);
        for (std::size_t j = 0; j < p.joints->size(); ++j) {
            glm::mat4 m = p.world * (*p.joints)[j];
            for (int c = 0; c < 4; ++c) out[kLead + j * 4 + c] = m[c];
        }
        if (batches.empty() || key(entries[row - 1]) != key(e))
            batches.push_back({e.view, p.body, e.level, p.lit, e.mirrored, static_cast<int>(row), 0, e.blob});
        ++batches.back().count;
    }
    if (entries.empty()) return;
    glActiveTexture(GL_TEXTURE0 + kPeopleUnit);
    if (!peopleTexture) {
        glGenTextures(1, &peopleTexture);
        glBindTexture(GL_TEXTURE_2D, peopleTexture);
        // Float texels are read with texelFetch alone: no filtering, no mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, peopleTexture);
    if (static_cast<int>(entries.size()) > rowsAllocated) {
        rowsAllocated = std::min(kMaxRows, std::max(64, rowsAllocated * 2));
        while (rowsAllocated < static_cast<int>(entries.size())) rowsAllocated = std::min(kMaxRows, rowsAllocated * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kRowTexels, rowsAllocated, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, static_cast<GLsizei>(entries.size()), GL_RGBA, GL_FLOAT, texels.data());
    glActiveTexture(GL_TEXTURE0);
}

int SkinnedPass::Draw(int view, const SceneLighting& lighting, const ShadowSampling& shadow, bool shadows,
                      const glm::mat4& viewProj, const glm::vec3& camera) {
    if (!Ready() || people.empty()) return 0;
    if (uploaded != frame) Upload(false);
    int s = shadows ? 1 : 0;
    int drawn = 0;
    unsigned culling = 0;
    const Program* bound = nullptr;
    glActiveTexture(GL_TEXTURE0 + kPeopleUnit);
    glBindTexture(GL_TEXTURE_2D, peopleTexture);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches) {
        if (b.view != view) continue;
        const Program& program = programs[b.body->rigid ? 1 : 0][s];
        if (&program != bound) {
            glUseProgram(program.id);
            glUniformMatrix4fv(program.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            program.shading.SetCamera(camera);
            program.shading.SetLighting(lighting, shadow);
            bound = &program;
        }
        program.shading.SetLit(b.lit);
        glUniform1i(program.uFirst, b.first);
        const Body::Level& level = b.body->levels[b.level];
        // A mirroring transform turns the winding, and with it the faces to cull.
        unsigned cull = level.cull;
        if (cull && b.mirrored) cull = cull == GL_BACK ? GL_FRONT : GL_BACK;
        if (cull != culling) {
            if (cull) glEnable(GL_CULL_FACE), glCullFace(cull);
            else glDisable(GL_CULL_FACE);
            culling = cull;
        }
        DrawInstances(b);
        ++drawn;
    }
    if (culling) glDisable(GL_CULL_FACE), glCullFace(GL_BACK);
    glBindVertexArray(0);
    return drawn;
}

std::array<int, SkinnedPass::kLevels> SkinnedPass::LevelTriangles(const Rig& rig) {
    std::array<int, kLevels> triangles{};
    if (!Ready()) return triangles;
    const Body* body = BodyOf(rig);
    for (int l = 0; l < kLevels; ++l) triangles[l] = body->levels[l].count / 3;
    return triangles;
}

void SkinnedPass::DrawInstances(const Batch& b) {
    const Body::Level& level = b.body->levels[b.level];
    glBindVertexArray(b.body->vao);
    glDrawElementsInstanced(GL_TRIANGLES, level.count, GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::size_t>(level.first) * sizeof(unsigned)), b.count);
}

int SkinnedPass::DrawShadow(const glm::mat4& lightViewProj, glm::vec2& lo, glm::vec2& hi) {
    if (!depthPrograms[0].id || !depthPrograms[1].id || people.empty()) return 0;
    // The texture may have been written this frame without the sun's rows (a picture drawn before the shadow map).
    if (uploaded != frame || !uploadedSunRows) Upload(true);
    // Clip units of one world unit across the sun's view (an orthographic one: the same everywhere).
    glm::vec2 perUnit(glm::length(glm::vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0])),
                      glm::length(glm::vec3(lightViewProj[0][1], lightViewProj[1][1], lightViewProj[2][1])));
    for (const Person& p : people) {
        if (!p.lit) continue;
        glm::vec3 centre = glm::vec3(p.world * glm::vec4(p.body->centre, 1.0f));
        float scale = std::max({glm::length(glm::vec3(p.world[0])), glm::length(glm::vec3(p.world[1])), glm::length(glm::vec3(p.world[2]))});
        // The bind pose's sphere, with room for a limb that swings out of it.
        glm::vec2 at = glm::vec2(lightViewProj * glm::vec4(centre, 1.0f)), reach = perUnit * (p.body->radius * scale * 1.5f);
        lo = glm::min(lo, at - reach), hi = glm::max(hi, at + reach);
    }
    glActiveTexture(GL_TEXTURE0 + kPeopleUnit);
    glBindTexture(GL_TEXTURE_2D, peopleTexture);
    glActiveTexture(GL_TEXTURE0);
    int drawn = 0;
    const DepthProgram* bound = nullptr;
    for (const Batch& b : batches) {
        if (b.view != kShadowView) continue;
        const DepthProgram& program = depthPrograms[b.body->rigid ? 1 : 0];
        if (&program != bound) {
            glUseProgram(program.id);
            glUniformMatrix4fv(program.uViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
            bound = &program;
        }
        glUniform1i(program.uFirst, b.first);
        DrawInstances(b);
        ++drawn;
    }
    glBindVertexArray(0);
    return drawn;
}

int SkinnedPass::DrawFlatShadows(const glm::mat4& viewProj, const glm::vec3& sun) {
    if (!flatProgram.id || !blobProgram.id || people.empty() || !(sun.y < -0.05f)) return 0;
    if (uploaded != frame || !uploadedSunRows) Upload(true);
    glActiveTexture(GL_TEXTURE0 + kPeopleUnit);
    glBindTexture(GL_TEXTURE_2D, peopleTexture);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_DST_ALPHA, GL_ZERO, GL_ZERO);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    glDisable(GL_CULL_FACE);  // a flattened body shows both its sides
    int drawn = 0;
    const FlatProgram* bound = nullptr;
    for (const Batch& b : batches) {
        if (b.view != kShadowView) continue;
        const FlatProgram& program = b.blob ? blobProgram : flatProgram;
        if (&program != bound) {
            glUseProgram(program.id);
            glUniformMatrix4fv(program.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(program.uSunTravel, 1, glm::value_ptr(sun));
            bound = &program;
        }
        glUniform1i(program.uFirst, b.first);
        if (b.blob) {
            glBindVertexArray(blobVao);
            glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 6, b.count);
        } else {
            DrawInstances(b);
        }
        ++drawn;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    return drawn;
}

}  // namespace engine::render
