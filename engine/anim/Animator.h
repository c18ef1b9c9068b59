// The Animator: plays an animation controller on its object, on game time, switching states on bool
// parameters with a cross-fade; it evaluates and bakes the pose of a rig on demand.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Component.h"

namespace engine {

class MeshCollider;

class Animator : public Component {
public:
    /// Text resource path of the controller, read when the animator wakes.
    std::string controllerPath;
    /// glTF file of the rig under the assets folder ("Models/person.gltf"), read once per path when the
    /// animator wakes; empty leaves the rig to code (SetRig).
    std::string rigPath;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Replaces the controller and starts again in its default state with default parameters.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    void SetRig(std::shared_ptr<const Rig> rig) { rig_ = std::move(rig); }
    const Rig* rig() const { return rig_.get(); }

    /// An unknown parameter is logged and ignored (GetBool gives false).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    /// The state playing, or being faded into; "" without a controller.
    std::string CurrentStateName() const;
    bool IsInTransition() const { return fadeFrom >= 0; }
    /// Seconds the current state has played (scaled by its speed).
    float CurrentStateTime() const { return time; }

    /// Runs the state machine for `dt` seconds; the engine calls it once a frame with the game's delta time.
    void Advance(float dt);

    /// The rig's pose now (the bind pose without a rig's clips); empty without a rig.
    void EvaluatePose(Pose& out) const;
    /// The rig's body in the current pose, in this object's local space.
    bool BakeMesh(BakedMesh& out) const;
    /// Bakes the current pose and makes it the collider's shape.
    bool BakeInto(MeshCollider& collider) const;

    static void Register(TypeBuilder<Animator>& t);

private:
    void SamplePose(int state, float stateTime, Pose& pose) const;
    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const Rig> rig_;
    std::vector<bool> values;
    int state = -1;
    float time = 0;
    int fadeFrom = -1;  ///< State faded out of, -1 when no cross-fade runs.
    float fadeFromTime = 0, fadeElapsed = 0, fadeDuration = 0;
};

void RegisterAnimTypes();

}  // namespace engine
