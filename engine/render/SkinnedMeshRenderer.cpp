// The skinned body component: where its rig and pose come from, and the CPU bake for colliders.
#include "engine/render/SkinnedMeshRenderer.h"

#include <map>

#include "engine/anim/Animator.h"
#include "engine/anim/GltfRig.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/FieldCodec.h"

namespace engine::render {

namespace {
/// Rigs by file, shared by every body that names the same file; a file that cannot be read stays null.
std::shared_ptr<const Rig> LoadRigFile(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const Rig>> cache;
    // A failed load is kept as null as well, so a bad path is tried once and then answers null for
    // the rest of the run.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto rig = std::make_shared<Rig>();
    std::shared_ptr<const Rig> result;
    // The rig is filled in first and published only on success, so a half-read one never reaches a
    // body.
    if (GltfRig::Load(path, *rig)) result = rig;
    cache.emplace(path, result);
    return result;
}
}  // namespace

const Material& SkinnedMeshRenderer::EffectiveMaterial() const {
    // Static, so the reference handed back outlives the call.
    static const Material plain;
    return material ? *material : plain;
}

Animator* SkinnedMeshRenderer::FindAnimator() const { return gameObject().GetComponentInParent<Animator>(); }

const Rig* SkinnedMeshRenderer::GetRig() const {
    if (!rig.empty()) {
        // `loadedPath` starts empty and `rig` is not empty here, so the first call loads; later
        // calls load again only after `rig` has been given another name.
        if (loadedPath != rig) {
            loaded = LoadRigFile(rig);
            loadedPath = rig;
        }
        return loaded.get();
    }
    Animator* animator = FindAnimator();
    return animator ? animator->rig() : nullptr;
}

const GameObject& SkinnedMeshRenderer::RigObject() const {
    Animator* animator = FindAnimator();
    return animator ? animator->gameObject() : gameObject();
}

// With a 24-joint file under an Animator whose rig has 20, the counts differ and the body holds
// its bind pose. Without a rig, `out` is left as it was.
bool SkinnedMeshRenderer::EvaluatePose(Pose& out) const {
    const Rig* r = GetRig();
    if (!r) return false;
    Animator* animator = FindAnimator();
    // An Animator playing a rig with other joints cannot pose this one.
    if (animator && animator->rig() && animator->rig()->skeleton.joints.size() == r->skeleton.joints.size())
        animator->EvaluatePose(out);
    else
        out = r->skeleton.BindPose();
    return true;
}

bool SkinnedMeshRenderer::BakeMesh(BakedMesh& out) const {
    const Rig* r = GetRig();
    Pose pose;
    if (!r || !EvaluatePose(pose)) return false;
    r->mesh.Bake(r->skeleton, pose, out);
    const GameObject& rigObject = RigObject();
    if (&rigObject != &gameObject()) {
        // From the rig object's space to the world, then into this object's. Unrotated and
        // unscaled, with the rig object at x = 5 and this one at x = 7, a vertex at x = 1 goes to
        // 6 and then to -1.
        glm::mat4 toLocal = transform().WorldToLocalMatrix() * rigObject.transform().LocalToWorldMatrix();
        for (glm::vec3& p : out.positions) p = glm::vec3(toLocal * glm::vec4(p, 1.0f));
    }
    return true;
}

bool SkinnedMeshRenderer::BakeInto(MeshCollider& collider) const {
    BakedMesh baked;
    // Without a rig the collider keeps the shape it had.
    if (!BakeMesh(baked)) return false;
    collider.SetMesh(baked.positions, baked.indices);
    return true;
}

void SkinnedMeshRenderer::Register(TypeBuilder<SkinnedMeshRenderer>& t) {
    // The cached rig and its path are left out because GetRig derives them from `rig`.
    t.Field("rig", &SkinnedMeshRenderer::rig)
        .Field("material", &SkinnedMeshRenderer::material)
        .Field("color", &SkinnedMeshRenderer::color)
        .Field("lit", &SkinnedMeshRenderer::lit);
}

}  // namespace engine::render
