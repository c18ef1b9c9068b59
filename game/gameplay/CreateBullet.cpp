// The kill shot's bullet flight: an approach out of the muzzle, then the flight to the hit point, both on real
// time while game time stands still; the camera starts beside the muzzle, chases the bullet and slows with it
// into a close-up of the hit.
#include "game/gameplay/CreateBullet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/SceneComponents.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/wallet/SoundManager.h"

namespace game {

void CreateBullet::Start() {
    if (engine::GameObject* cam = engine::GameObject::FindGameObjectWithTag("BulletCam"))
        BulletCam = cam->GetComponent<engine::render::Camera>();
    if (!PlayScreenCtrl)
        if (engine::GameObject* screen = engine::GameObject::FindGameObjectWithTag("PlayScreenController"))
            PlayScreenCtrl = screen->GetComponent<PlayScreenController>();
}

namespace {

/// A world rotation whose forward axis is `forward`, kept upright; `fallback` when there is no direction.
glm::quat LookAlong(glm::vec3 forward, glm::quat fallback) {
    if (glm::length(forward) < 1e-5f) return fallback;
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 up = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 right = glm::normalize(glm::cross(up, f));
    return glm::quat_cast(glm::mat3(right, glm::cross(f, right), f));
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// The slowing end of a flight `length` long.
float CloseUpTimeOf(float length) { return std::min(CreateBullet::kCloseUpTime, 0.4f * length); }

}  // namespace

float CreateBullet::FlightTravel(float e, float length, float path) {
    if (!(length > 0.0f) || e >= length) return path;
    e = std::max(e, 0.0f);
    // Steady at v, then slowing evenly to kEndSpeedShare of v over the close-up's time: the two parts add up to
    // the path, so the flight keeps its length.
    const float slow = CloseUpTimeOf(length);
    const float v = path / (length - slow + 0.5f * (1.0f + kEndSpeedShare) * slow);
    if (e <= length - slow) return v * e;
    const float t = e - (length - slow);
    return v * (length - slow) + v * t - 0.5f * (1.0f - kEndSpeedShare) * v * t * t / slow;
}

float CreateBullet::CameraBack(float remaining) {
    const float behind = -kChase.z;
    if (remaining >= kCloseUpFrom) return remaining + behind;
    // A cubic from the chase (matching its pace where it starts) down to the close-up, monotone on [0, 1]: it
    // keeps the camera at least twice as far from the head as the bullet is once the head is within 5 units.
    const float x = std::max(remaining, 0.0f) / kCloseUpFrom;
    const float h = x * (2.115f + x * (-2.415f + 1.3f * x));
    return kCloseUpDistance + (kCloseUpFrom + behind - kCloseUpDistance) * h;
}

void CreateBullet::FireBullet(glm::vec3 startPosition, glm::vec3 targetPosition, glm::quat rotation) {
    if (IsFired) {
        engine::Log::Warning("CreateBullet: the kill shot was already shown; a second FireBullet is ignored");
        return;
    }
    engine::Time::SetTimeScale(0.0f);
    if (SoundManager::Instance) SoundManager::Instance->Play(&SoundManager::SlowMotion);
    if (BulletCam) BulletCam->SetEnabled(true);
    if (PlayScreenCtrl && Calls.BulletCamActivated) Calls.BulletCamActivated(*PlayScreenCtrl);
    cameraRotation = rotation;
    if (BulletCam) BulletCam->transform().SetRotation(rotation);

    engine::GameObject* copy = nullptr;
    if (Bullet) copy = engine::Instantiate(*Bullet, transform().position(), transform().rotation());
    if (!copy) {
        // Without a model the flight still runs, so the mission still ends with its kill shot.
        engine::Log::Error("CreateBullet: no bullet template; the kill shot flies without a bullet");
        copy = engine::GameObject::Create("Bullet");
    }
    engine::Log::Debug("Bullet is Instantiated ");
    BulletObj = copy;
    engine::GameObject* model = copy->FindChild("Model");
    Model = model;

    // The bullet points along its own path, from the muzzle to the hit point.
    copy->transform().SetRotation(LookAlong(targetPosition - startPosition, rotation));
    copy->transform().SetPosition(startPosition);
    BulletInitialPos = copy->transform().TransformPoint(kApproachStart);
    StartPos = copy->transform().TransformPoint(kFlightStart);
    muzzleCamera = copy->transform().TransformPoint(kCameraAtMuzzle);
    copy->transform().SetPosition(BulletInitialPos);
    Distance = glm::distance(startPosition, targetPosition);
    StartToTargetTime = Distance / kFlightSpeed;
    if (BulletCam) BulletCam->transform().SetPosition(muzzleCamera);

    IsFired = true;
    StartTime = engine::Time::RealTime();
    TargetPos = targetPosition;
    State = 1;
}

void CreateBullet::Update() {
    if (!IsFired) return;
    engine::GameObject* copy = BulletObj.Get();
    if (!copy || (State != 1 && State != 2)) return;
    float e = engine::Time::RealTime() - StartTime;
    engine::Transform& bullet = copy->transform();
    if (State == 1) {
        // Out of the muzzle, the camera easing from beside the rifle to behind the bullet.
        const float f = std::clamp(e / kApproachTime, 0.0f, 1.0f);
        bullet.SetPosition(glm::mix(BulletInitialPos, StartPos, f));
        Spin();
        if (BulletCam) {
            const float share = Smooth(f);
            engine::Transform& cam = BulletCam->transform();
            cam.SetPosition(glm::mix(muzzleCamera, bullet.TransformPoint(kChase), share));
            cam.SetRotation(glm::slerp(cameraRotation, ChaseRotation(cam.position()), share));
        }
        if (e > kApproachTime) {
            State = 2;
            StartTime = engine::Time::RealTime();
        }
        return;
    }
    // A kill at the muzzle has no flight to speak of: it is over at once.
    const glm::vec3 path = TargetPos - StartPos;
    const float length = glm::length(path);
    const float travelled = FlightTravel(e, StartToTargetTime, length);
    bullet.SetPosition(length > 0.0f ? StartPos + path * (travelled / length) : TargetPos);
    Spin();
    if (BulletCam) {
        // Behind the bullet, then falling back from it into the close-up while it slows: a little off the line of
        // the shot (which is clear of everything up to the hit), back from the hit point, turned to look at it.
        const float back = CameraBack(length - travelled);
        const float share = 1.0f - Smooth((back - kCloseUpDistance) / (kCloseUpFrom - kChase.z - kCloseUpDistance));
        const glm::vec2 side = glm::mix(glm::vec2(kChase), kCloseUpSide, share);
        const glm::vec3 at = TargetPos - bullet.forward() * back + bullet.right() * side.x + bullet.up() * side.y;
        engine::Transform& cam = BulletCam->transform();
        cam.SetPosition(at);
        cam.SetRotation(glm::slerp(ChaseRotation(at), LookAlong(TargetPos - at, cameraRotation), share));
    }
    if (e > StartToTargetTime) {
        State = 3;
        Finished();
    }
}

glm::quat CreateBullet::ChaseRotation(glm::vec3 camera) const {
    const engine::GameObject* copy = BulletObj.Get();
    if (!copy) return cameraRotation;
    const engine::Transform& bullet = copy->transform();
    return LookAlong(bullet.position() + bullet.forward() * kLookAhead - camera, cameraRotation);
}

void CreateBullet::Spin() {
    if (engine::GameObject* model = Model.Get())
        model->transform().localRotation =
            model->transform().localRotation * glm::angleAxis(glm::radians(kSpinPerFrame), glm::vec3(0, 0, 1));
}

void CreateBullet::Finished() {
    if (!IsFired || over) return;
    over = true;
    State = 3;
    engine::Time::SetTimeScale(1.0f);
    if (SoundManager::Instance) SoundManager::Instance->Stop(&SoundManager::SlowMotion);
    if (engine::GameObject* model = Model.Get()) model->SetActive(false);
    // Falls due together with the play screen's SucceedMission, scheduled earlier; equal times run first in,
    // first out, so the mission succeeds before the camera is handed back.
    Invoke(&CreateBullet::DeactivateBulletCam, kDeactivateDelay);
    if (engine::GameObject* copy = BulletObj.Get()) engine::Object::Destroy(copy);
}

void CreateBullet::DeactivateBulletCam() {
    if (PlayScreenCtrl && Calls.BulletCamDeactivated) Calls.BulletCamDeactivated(*PlayScreenCtrl);
}

void CreateBullet::Register(engine::TypeBuilder<CreateBullet>& t) {
    t.Field("Bullet", &CreateBullet::Bullet);
    t.Field("PlayScreenCtrl", &CreateBullet::PlayScreenCtrl);
    t.Method("Finished", &CreateBullet::Finished);
    t.Method("DeactivateBulletCam", &CreateBullet::DeactivateBulletCam);
}

}  // namespace game
