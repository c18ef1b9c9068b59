// The scope's view after the kill shot: once the bullet has landed it turns to the fallen target and closes in
// on the body, so the seconds before the success panel show the result instead of an empty street.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace render {
class Camera;
}
}  // namespace engine

namespace game {

class CreateBullet;
class Citizen;

/// On the zoom camera's object. From the end of the bullet's flight it owns the camera's aim and field of view
/// (after the play screen's zoom easing, which it overrides), eased on real time toward the body's middle.
class FallenTargetView : public engine::Component {
public:
    /// How much of the street the framed view spans around the body, top to bottom. [Limit: units, > 0]
    static constexpr float kFramedSpan = 5.0f;
    /// The narrowest view it closes in to, and the widest it starts from. [Limit: degrees]
    static constexpr float kNarrowestFov = 2.5f;
    static constexpr float kWidestFov = 10.0f;
    /// Share of what is left of the turn and the zoom taken each second. [Limit: per second of real time]
    static constexpr float kEaseRate = 5.0f;

    engine::Ref<engine::GameObject> Target;  ///< The fallen target being framed, once the flight is over.

    /// The middle of a person's body in its current pose, in world space.
    static glm::vec3 BodyMiddle(const Citizen& person);

    void Start() override;
    void LateUpdate() override;
    static void Register(engine::TypeBuilder<FallenTargetView>& t);

private:
    engine::Ref<engine::render::Camera> camera;
    engine::Ref<CreateBullet> flight;
    float fov = 0.0f;  ///< The framed view's own eased field of view.
};

}  // namespace game
