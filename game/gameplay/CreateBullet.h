// The kill shot in slow motion: the world freezes while a bullet flies from the rifle's muzzle to the hit point on
// real time, the bullet camera leaving the muzzle with it, riding behind it and ending on a close-up of the hit.
#pragma once
#include <vector>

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
class Streak;
}  // namespace render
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
    glm::vec3 StartPos{0.0f};  ///< Start of the flight phase: kFlightStart out of the muzzle, or half way to a nearer hit.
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
    /// 1.4 units out of the muzzle in the approach; a hit nearer than twice that, half way to it.
    static constexpr glm::vec3 kFlightStart{0.0f, 0.0f, 1.4f};
    /// Beside and behind the muzzle at the start: the front of the rifle and the bullet leaving it in view.
    static constexpr glm::vec3 kCameraAtMuzzle{-0.22f, 0.07f, -0.7f};
    /// Behind and beside the flying bullet, far enough that it stays in scale with the street; the camera looks
    /// at a point kLookAhead ahead of the bullet, so the bullet flies right of the middle toward the target.
    /// A flight shorter than kCloseUpFrom has no chase of its own: the approach takes the camera straight to
    /// where the fall back into the close-up stands at the flight's start, a little farther behind the bullet.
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
    /// The camera keeps this far from the scenery's walls on its side of them. [Limit: units, > 0]
    static constexpr float kWallMargin = 0.2f;
    /// How fast a wall beside the shot may swing the camera in toward the shot's line, keeping its distance behind
    /// the bullet (it starts early, so it is never inside one), as a share of its distance from the line.
    /// [Limit: per second of real time, > 0]
    static constexpr float kPullRate = 2.5f;
    /// The path is tested against the scenery this often when the shot is fired. [Limit: seconds of real time]
    static constexpr float kClearStep = 1.0f / 60.0f;

    /// How far along the flight's path the bullet is `e` seconds into a flight `length` long over `path` units:
    /// steady, then slowing over the close-up's time; 0 at the start, `path` at the end.
    static float FlightTravel(float e, float length, float path);
    /// How far back along the shot from the hit the camera is while the bullet has `remaining` units to go:
    /// the chase's distance behind it, then falling back so that the bullet, nearing the target, is never
    /// larger on screen than the target's head, and stopping at kCloseUpDistance.
    static float CameraBack(float remaining);
    /// How far the camera has turned from the chase to the close-up (0..1) while the bullet has `remaining` to go.
    static float CloseUpShare(float remaining);

    void FireBullet(glm::vec3 startPosition, glm::vec3 targetPosition, glm::quat rotation);
    void Finished();
    /// The play screen's BulletCamDeactivated, as the delayed call that Finished schedules.
    void DeactivateBulletCam();

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<CreateBullet>& t);

private:
    /// The sequence `u` seconds of real time after FireBullet (the approach, then the flight), walls aside.
    struct Moment {
        glm::vec3 bullet{0.0f};
        glm::vec3 camera{0.0f};  ///< Where the camera would be in an open street.
        glm::vec3 look{0.0f};    ///< The point of the shot's line it looks at.
        glm::vec3 onLine{0.0f};  ///< The point of the shot's line beside the camera: a wall swings it in to there.
        float closeUp = 0.0f;    ///< Its turn from the chase to the close-up, 0..1.
        float turn = 0.0f;       ///< Its turn from the barrel's rotation to the flight's, 0..1.
    };
    Moment At(float u) const;
    /// The camera of the flight while the bullet has `remaining` to go, in an open street.
    glm::vec3 FlightCamera(float remaining) const;
    glm::quat Facing(const Moment& m, glm::vec3 camera) const;
    /// Tests the camera's whole path against the scenery and keeps, for every kClearStep, how much of its way out
    /// from the shot's line it may go: never into a wall, swung in at a bounded, eased pace.
    void MapClearance();
    float ClearanceAt(float u) const;
    /// Puts the bullet, its tracer and the camera where they are at `u`.
    void Film(float u);
    void Spin();
    bool over = false;
    glm::quat cameraRotation{1, 0, 0, 0};  ///< The barrel's rotation: the camera looks along it until the close-up.
    glm::quat pathRotation{1, 0, 0, 0};    ///< The bullet's: forward along its path.
    glm::vec3 muzzleCamera{0.0f};          ///< Where the camera starts, beside the muzzle.
    glm::vec3 chaseOffset{0.0f};           ///< From the bullet to the camera where the flight starts.
    std::vector<float> clearance;          ///< Per kClearStep from FireBullet: 1 in an open street.
    /// The streaks of the copy's "Tracer" with their template's opacity and length: the bright trail the bullet
    /// draws behind it as it nears the target, where the bullet itself is a few pixels across.
    struct TracerPart {
        engine::Ref<engine::render::Streak> streak;
        float opacity, length;
    };
    std::vector<TracerPart> tracer;
};

}  // namespace game
