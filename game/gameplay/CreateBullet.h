// The kill shot in slow motion: the world freezes while a bullet flies from the muzzle to the hit point on
// real time with the bullet camera riding beside it.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/gameplay/ShotCalls.h"

namespace engine {
class GameObject;
namespace render {
class Camera;
}
}  // namespace engine

namespace game {

class PlayScreenController;

class CreateBullet : public engine::Component {
public:
    engine::TemplateRef Bullet;               ///< The bullet template; it must have a child named "Model".
    engine::Ref<engine::GameObject> BulletObj;  ///< The flying copy, from FireBullet until Finished.
    engine::Ref<engine::GameObject> Model;      ///< The copy's child "Model", spun while it flies.
    engine::Ref<engine::render::Camera> BulletCam;
    bool IsFired = false;  ///< True from FireBullet on; never reset, so the sequence runs once per scene.
    float StartTime = 0.0f;  ///< Start of the current phase. [Limit: seconds of real time]
    glm::vec3 StartPos{0.0f};
    glm::vec3 TargetPos{0.0f};
    engine::Ref<PlayScreenController> PlayScreenCtrl;  ///< From the scene; else the object tagged "PlayScreenController".
    int State = 0;  ///< 0 idle, 1 approach, 2 flight, 3 done.
    glm::vec3 BulletInitialPos{0.0f};
    float Distance = 0.0f;           ///< Muzzle to hit point. [Limit: >= 0, units]
    float StartToTargetTime = 0.0f;  ///< Flight phase: Distance / kFlightSpeed. [Limit: seconds of real time]

    /// The calls out to the play screen.
    ShotCalls Calls = ShotCalls::Direct();

    static constexpr float kApproachTime = 2.0f;  ///< [Limit: seconds of real time]
    static constexpr float kFlightSpeed = 10.0f;  ///< [Limit: units per second of real time]
    static constexpr float kCameraHoldTime = 0.2f;  ///< End of the flight during which the camera stays put.
    static constexpr float kSpinPerFrame = 2.0f;    ///< [Limit: degrees per frame]
    static constexpr float kDeactivateDelay = 0.5f;  ///< [Limit: seconds of game time]
    // Points of bullet space (forward = the shot).
    static constexpr glm::vec3 kApproachStart{0.0f, 0.0f, -0.8f};
    static constexpr glm::vec3 kFlightStart{0.0f, 0.0f, 0.6f};
    static constexpr glm::vec3 kCameraAtFire{-0.3f, 0.0f, -0.35f};
    static constexpr glm::vec3 kCameraA{-0.15f, 0.0f, -0.35f};
    static constexpr glm::vec3 kCameraB{0.06f, 0.0f, -0.15f};

    void FireBullet(glm::vec3 startPosition, glm::vec3 targetPosition, glm::quat rotation);
    void Finished();
    /// The play screen's BulletCamDeactivated, as the delayed call that Finished schedules.
    void DeactivateBulletCam();

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<CreateBullet>& t);

private:
    void Spin();
    void PlaceCamera(const glm::vec3& bulletSpacePoint);
    bool over = false;
};

}  // namespace game
