// A blood mark rides on the bone it was made on: the joint whose part of the posed body is nearest the hit.
#include "game/gameplay/BoneAttachment.h"

#include <limits>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

namespace {

/// The point of triangle abc nearest p (by the triangle's regions: corners, edges, face).
glm::vec3 ClosestOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The dot products place p along ab and ac as seen from each corner; corners and edges are
    // ruled out first, so the face formula runs only when p projects inside.
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    // For a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4, d3 is -12 and vc is -128, so
    // edge ab wins at 4/16 of its length: (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here va, vb and vc are the unscaled weights of a, b and c; dividing by their sum makes them
    // add up to one.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

/// A world matrix's rotation, its scale taken out.
glm::quat RotationOf(const glm::mat4& m) {
    // quat_cast expects unit axes, so a scale left in the columns would distort the rotation.
    return glm::quat_cast(glm::mat3(glm::normalize(glm::vec3(m[0])), glm::normalize(glm::vec3(m[1])),
                                    glm::normalize(glm::vec3(m[2]))));
}

}  // namespace

BoneAttachment* BoneAttachment::Attach(engine::GameObject& object, engine::render::SkinnedMeshRenderer& body, glm::vec3 at) {
    const engine::Rig* rig = body.GetRig();
    engine::Pose pose;
    if (!rig || !body.EvaluatePose(pose)) return nullptr;
    engine::BakedMesh baked;
    rig->mesh.Bake(rig->skeleton, pose, baked);
    // The body is skinned rigidly, a box per bone: the nearest triangle's first corner names the bone.
    const glm::vec3 local = glm::vec3(body.RigObject().transform().WorldToLocalMatrix() * glm::vec4(at, 1.0f));
    // The hit was brought into the rig object's space, so one point is transformed instead of
    // every vertex.
    const auto& indices = rig->mesh.indices;
    float best = std::numeric_limits<float>::max();
    int joint = -1;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= baked.positions.size() || b >= baked.positions.size() || c >= baked.positions.size()) continue;
        const glm::vec3 q = ClosestOnTriangle(local, baked.positions[a], baked.positions[b], baked.positions[c]);
        const float d = glm::distance(q, local);
        // On equal distances the earlier triangle stays. A corner without a joint entry leaves
        // best untouched, so a farther triangle can still be chosen.
        if (d < best && a < rig->mesh.joints.size()) best = d, joint = rig->mesh.joints[a][0];
    }
    // Returning before AddComponent leaves the object unchanged when no triangle could be used.
    if (joint < 0) return nullptr;
    auto* attachment = object.AddComponent<BoneAttachment>();
    attachment->Body = &body;
    attachment->Joint = joint;
    attachment->MadeAt = engine::Time::GameTime();
    glm::mat4 world;
    if (!attachment->JointWorld(world)) return attachment;
    const engine::Transform& t = object.transform();
    // With an unrotated, unscaled joint at (2,1,0) and the object at (2,1.5,0), the offset is
    // (0,0.5,0); once the joint drops to (2,0,0), LateUpdate puts the object at (2,0.5,0).
    attachment->OffsetPosition = glm::vec3(glm::inverse(world) * glm::vec4(t.position(), 1.0f));
    attachment->OffsetRotation = glm::inverse(RotationOf(world)) * t.rotation();
    attachment->LateUpdate();  // hidden from this frame on until game time moves
    return attachment;
}

bool BoneAttachment::JointWorld(glm::mat4& out) {
    const engine::render::SkinnedMeshRenderer* body = Body.Get();
    const engine::Rig* rig = body ? body->GetRig() : nullptr;
    if (!rig || Joint < 0 || static_cast<std::size_t>(Joint) >= rig->skeleton.joints.size()) return false;
    if (!body->EvaluatePose(pose)) return false;
    rig->skeleton.GlobalMatrices(pose, joints);
    // The joint matrices are relative to the rig object, so its own world matrix goes on the left.
    out = body->RigObject().transform().LocalToWorldMatrix() * joints[static_cast<std::size_t>(Joint)];
    return true;
}

void BoneAttachment::LateUpdate() {
    // Strictly later: at a game time equal to MadeAt the renderers stay off. This runs before the
    // pose is needed, so visibility changes even when JointWorld fails.
    const bool shown = engine::Time::GameTime() > MadeAt;
    for (auto* mesh : gameObject().GetComponents<engine::render::MeshRenderer>())
        if (mesh->enabled() != shown) mesh->SetEnabled(shown);
    glm::mat4 world;
    // Without a usable pose the object stays where it was last put.
    if (!JointWorld(world)) return;
    transform().SetPosition(glm::vec3(world * glm::vec4(OffsetPosition, 1.0f)));
    transform().SetRotation(RotationOf(world) * OffsetRotation);
}

// The pose and joint matrices are not registered, as JointWorld works them out again on each
// successful call.
void BoneAttachment::Register(engine::TypeBuilder<BoneAttachment>& t) {
    t.Field("Body", &BoneAttachment::Body);
    t.Field("Joint", &BoneAttachment::Joint);
    t.Field("OffsetPosition", &BoneAttachment::OffsetPosition);
    t.Field("OffsetRotation", &BoneAttachment::OffsetRotation);
    t.Field("MadeAt", &BoneAttachment::MadeAt);
}

}  // namespace game
