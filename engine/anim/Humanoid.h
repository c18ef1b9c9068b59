// The person built in code: a low-poly humanoid rig with idle, walk, run and two falls, and the controller
// that plays them on the bool parameters "Walk", "Escape", "DeathF" and "DeathB".
#pragma once
#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkinnedMesh.h"

namespace engine {

/// About 1.8 units tall, origin at the feet, facing +Z; the head is everything above 1.63. Joints are named
/// Hips, Spine, Neck, Head, Hair and Left/Right UpLeg, Leg, Foot, Arm, ForeArm, Hand.
class Humanoid {
public:
    static constexpr float kHeight = 1.8f;
    static constexpr float kHeadBottom = 1.63f;
    /// Built once and shared by every person.
    static std::shared_ptr<const Rig> SharedRig();
    /// Idle when neither "Walk" nor "Escape" is set, walk on "Walk", run on "Escape"; the falls on "DeathF"
    /// (forward) and "DeathB" (backward) win over everything else.
    static std::shared_ptr<const AnimatorController> SharedController();
    /// The controller's JSON form, as written to the assets for the person template.
    static std::string_view ControllerJson();
};

}  // namespace engine
