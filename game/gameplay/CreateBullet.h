// The kill shot in slow motion: the world freezes while a bullet flies from the rifle's muzzle to the hit point on
// real time, the bullet camera leaving the muzzle with it, riding behind it and ending on a close-up of the hit.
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
    glm::vec3 StartPos{0.0f};  ///< Start of the flight phase: 1.4 units out of the muzzle.
    glm::vec3 TargetPos{0.0f};
    engine::Ref<PlayScreenController> PlayScreenCtrl;  ///< From the scene; else the object tagged "PlayScreenController".
    int State = 0;  ///< 0 idle, 1 approach, 2 flight, 3 done.
    glm::vec3 BulletInitialPos{0.0f};  ///< Start of the approach: in the muzzle.
    float Distance = 0.0f;           ///< Muzzle to hit point. [Limit: >= 0, units]
    float StartToTargetTime = 0.0f;  ///< Flight phase: Distance / kFlightSpeed. [Limit: seconds of real time]

    /// The calls out to the play screen.
    ShotCalls Calls = ShotCalls::Direct();

    static constexpr float kApproachTime = 2.0f;  ///< [Limit: seconds of real time]
    static constexpr float kFlightSpeed = 10.0f;  ///< Sets the flight's length. [Limit: units per second of real time]
    static constexpr float kSpinPerFrame = 2.0f;    ///< [Limit: degrees per frame]
    static constexpr float kDeactivateDelay = 0.5f;  ///< [Limit: seconds of game time]
    // Points of bullet space (forward = the shot), the bullet starting in the rifle's muzzle.
    static constexpr glm::vec3 kApproachStart{0.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kFlightStart{0.0f, 0.0f, 1.4f};  ///< 1.4 units out of the muzzle in the approach.
    /// Beside and behind the muzzle at the start: the front of the rifle and the bullet leaving it in view.
    static constexpr glm::vec3 kCameraAtMuzzle{-0.22f, 0.07f, -0.7f};
    /// Behind and beside the flying bullet, far enough that it stays in scale with the street; the camera looks
    /// at a point kLookAhead ahead of the bullet, so the bullet flies right of the middle toward the target.
    static constexpr glm::vec3 kChase{-0.3f, 0.1f, -0.75f};
    static constexpr float kLookAhead = 3.0f;  ///< [Limit: units]
    /// The close-up of the hit: this far back along the shot from the hit point, a little off the line (on the
    /// chase's side, so the camera never crosses the bullet's path).
    static constexpr float kCloseUpDistance = 2.0f;  ///< [Limit: units]
    static constexpr glm::vec2 kCloseUpSide{-0.35f, 0.12f};
    /// The bullet's distance from the hit at which the camera starts to fall back from it into the close-up.
    static constexpr float kCloseUpFrom = 8.0f;  ///< [Limit: units]
    /// The end of the flight in which the bullet slows into the close-up: this long, or 40 % of a shorter flight.
    static constexpr float kCloseUpTime = 1.2f;  ///< [Limit: seconds of real time]
    /// The bullet's speed at the hit, a share of its speed before it slows.
    static constexpr float kEndSpeedShare = 0.15f;

    /// How far along the flight's path the bullet is `e` seconds into a flight `length` long over `path` units:
    /// steady, then slowing over the close-up's time; 0 at the start, `path` at the end.
    static float FlightTravel(float e, float length, float path);
    /// How far back along the shot from the hit the camera is while the bullet has `remaining` units to go:
    /// the chase's distance behind it, then falling back so that the bullet, nearing the target, is never
    /// larger on screen than the target's head, and stopping at kCloseUpDistance.
    static float CameraBack(float remaining);

    void FireBullet(glm::vec3 startPosition, glm::vec3 targetPosition, glm::quat rotation);
    void Finished();
    /// The play screen's BulletCamDeactivated, as the delayed call that Finished schedules.
    void DeactivateBulletCam();

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<CreateBullet>& t);

private:
    void Spin();
    /// Looking from `camera` at the point kLookAhead ahead of the bullet.
    glm::quat ChaseRotation(glm::vec3 camera) const;
    bool over = false;
    glm::quat cameraRotation{1, 0, 0, 0};  ///< The barrel's rotation: the camera looks along it until the close-up.
    glm::vec3 muzzleCamera{0.0f};          ///< Where the camera starts, beside the muzzle.
};

}  // namespace game
