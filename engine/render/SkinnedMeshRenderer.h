// The skinned body of a rig, drawn with GPU skinning in its Animator's current pose and painted with a body
// material; it also bakes that pose for a precise mesh collider.
#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class Animator;
class MeshCollider;
}  // namespace engine

namespace engine::render {

/// The rig comes from the Animator on this object or the nearest parent that has one, or, when `rig` names a
/// glTF file, from that file (posed by the Animator if there is one, else held in its bind pose). The body is
/// drawn in the rig object's space: the object of the Animator, or this object without one.
class SkinnedMeshRenderer : public Component {
public:
    /// Joint matrices a person's skinning reads (a row of the renderer's people texture, and the shadow pass's
    /// uniform array); a rig with more joints is logged once and not drawn. [Limit: <= 48]
    static constexpr int kMaxJoints = 48;

    /// glTF file under assets/ ("Models/citizen.glb"); empty takes the Animator's rig.
    std::string rig;
    /// The body's colours; none paints it with a plain default material.
    MaterialRef material;
    glm::vec4 color{1.0f};  ///< Multiplies every colour of the material.
    bool lit = true;

    void SetMaterial(MaterialRef m) { material = std::move(m); }
    const Material& EffectiveMaterial() const;

    /// The Animator that poses this body, or nullptr.
    Animator* FindAnimator() const;
    /// The rig drawn (see the class comment); nullptr when there is none.
    const Rig* GetRig() const;
    /// The object whose space the skinned vertices are in.
    const GameObject& RigObject() const;
    /// The current pose (the bind pose without an Animator); false without a rig.
    bool EvaluatePose(Pose& out) const;
    /// The body in its current pose, in this object's local space (so a mesh collider here fits it).
    bool BakeMesh(BakedMesh& out) const;
    /// Bakes the current pose and makes it the collider's shape.
    bool BakeInto(MeshCollider& collider) const;

    static void Register(TypeBuilder<SkinnedMeshRenderer>& t);

private:
    mutable std::shared_ptr<const Rig> loaded;  ///< The rig of `rig`, once read.
    mutable std::string loadedPath;
};

}  // namespace engine::render
