// The kill shot's bullet flight: an approach out of the muzzle, then the flight to the hit point, both on real
// time while game time stands still; the camera starts beside the muzzle, chases the bullet and slows with it
// into a close-up of the hit, swung in toward the shot's line wherever the city's boxes stand in its way.
#include "game/gameplay/CreateBullet.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/Streak.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/SceneryHit.h"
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

float CreateBullet::CloseUpShare(float remaining) {
    return 1.0f - Smooth((CameraBack(remaining) - kCloseUpDistance) / (kCloseUpFrom - kChase.z - kCloseUpDistance));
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
    tracer.clear();
    if (engine::GameObject* trace = copy->FindChild("Tracer"))
        for (engine::render::Streak* streak : trace->GetComponents<engine::render::Streak>())
            tracer.push_back({streak, streak->color.a, streak->length});

    // The bullet points along its own path, from the muzzle to the hit point.
    copy->transform().SetRotation(LookAlong(targetPosition - startPosition, rotation));
    copy->transform().SetPosition(startPosition);
    pathRotation = copy->transform().rotation();
    Distance = glm::distance(startPosition, targetPosition);
    StartToTargetTime = Distance / kFlightSpeed;
    TargetPos = targetPosition;
    // A hit nearer than the approach's creep would be passed in it: the creep goes half way there instead.
    BulletInitialPos = copy->transform().TransformPoint(kApproachStart);
    StartPos = BulletInitialPos + pathRotation * glm::vec3(0.0f, 0.0f, std::min(kFlightStart.z, 0.5f * Distance));
    muzzleCamera = copy->transform().TransformPoint(kCameraAtMuzzle);
    chaseOffset = FlightCamera(glm::distance(StartPos, TargetPos)) - StartPos;
    MapClearance();

    IsFired = true;
    StartTime = engine::Time::RealTime();
    State = 1;
    Film(0.0f);
}

void CreateBullet::Update() {
    if (!IsFired) return;
    if (!BulletObj || (State != 1 && State != 2)) return;
    const float e = engine::Time::RealTime() - StartTime;
    // A kill at the muzzle has no flight to speak of: it is over at once.
    Film(State == 1 ? std::min(e, kApproachTime) : kApproachTime + std::min(e, StartToTargetTime));
    Spin();
    if (State == 1 && e > kApproachTime) {
        State = 2;
        StartTime = engine::Time::RealTime();
    } else if (State == 2 && e > StartToTargetTime) {
        State = 3;
        Finished();
    }
}

CreateBullet::Moment CreateBullet::At(float u) const {
    Moment m;
    const glm::vec3 forward = pathRotation * glm::vec3(0, 0, 1);
    if (u < kApproachTime) {
        // Out of the muzzle, the camera easing from beside the rifle to where the flight takes it up.
        const float f = std::clamp(u / kApproachTime, 0.0f, 1.0f);
        m.bullet = glm::mix(BulletInitialPos, StartPos, f);
        m.turn = Smooth(f);
        m.camera = glm::mix(muzzleCamera, m.bullet + chaseOffset, m.turn);
        m.closeUp = CloseUpShare(glm::distance(StartPos, TargetPos));
    } else {
        // Behind the bullet, then falling back from it into the close-up while it slows: a little off the line of
        // the shot, back from the hit point, turned to look at it.
        const glm::vec3 path = TargetPos - StartPos;
        const float length = glm::length(path);
        const float travelled = FlightTravel(u - kApproachTime, StartToTargetTime, length);
        m.bullet = length > 0.0f ? StartPos + path * (travelled / length) : TargetPos;
        m.turn = 1.0f;
        m.camera = FlightCamera(length - travelled);
        m.closeUp = CloseUpShare(length - travelled);
    }
    const glm::vec3 ahead = m.bullet + forward * std::min(kLookAhead, glm::distance(m.bullet, TargetPos));
    m.look = glm::mix(ahead, TargetPos, m.closeUp);
    m.onLine = BulletInitialPos + forward * glm::dot(m.camera - BulletInitialPos, forward);
    return m;
}

glm::vec3 CreateBullet::FlightCamera(float remaining) const {
    const glm::vec2 side = glm::mix(glm::vec2(kChase), kCloseUpSide, CloseUpShare(remaining));
    return TargetPos + pathRotation * glm::vec3(side, -CameraBack(remaining));
}

glm::quat CreateBullet::Facing(const Moment& m, glm::vec3 camera) const {
    const glm::vec3 forward = pathRotation * glm::vec3(0, 0, 1);
    const glm::quat chase = LookAlong(m.bullet + forward * kLookAhead - camera, cameraRotation);
    const glm::quat flight = glm::slerp(chase, LookAlong(TargetPos - camera, cameraRotation), m.closeUp);
    return glm::slerp(cameraRotation, flight, m.turn);
}

namespace {

/// How much of its way out from `from` (on the shot's line, which is clear) to `wanted` a camera may go: up to
/// kWallMargin short of the first wall, and nearer while a wall still stands between it and a point of `sights`.
float ClearShare(const SceneryBoxes& scenery, glm::vec3 from, std::initializer_list<glm::vec3> sights, glm::vec3 wanted) {
    const glm::vec3 out = wanted - from;
    const float length = glm::length(out);
    if (length < 1e-4f) return 1.0f;
    float share = 1.0f;
    if (auto wall = scenery.Raycast({from, out}, length + CreateBullet::kWallMargin))
        share = std::max(0.0f, (wall->distance - CreateBullet::kWallMargin) / length);
    auto hidden = [&](glm::vec3 camera) {
        for (glm::vec3 p : sights) {
            const glm::vec3 toCamera = camera - p;
            const float d = glm::length(toCamera);
            if (d > 1e-4f && scenery.Raycast({p, toCamera}, d + CreateBullet::kWallMargin)) return true;
        }
        return false;
    };
    for (int tries = 0; share > 0.0f && hidden(from + out * share); ++tries) share = tries < 6 ? share * 0.6f : 0.0f;
    return share;
}

}  // namespace

void CreateBullet::MapClearance() {
    clearance.clear();
    const float total = kApproachTime + StartToTargetTime;
    const int samples = static_cast<int>(std::ceil(total / kClearStep)) + 1;
    // The camera, and every line of sight to it, stays within a close-up's distance (and its step aside) of the
    // shot's segment: even a kill at the muzzle ends two units behind it.
    const SceneryBoxes scenery = SceneryBoxes::Gather().Near(BulletInitialPos, TargetPos, kCloseUpDistance + 1.0f);
    if (scenery.size() == 0) return;
    std::vector<float> allowed(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const Moment m = At(std::min(static_cast<float>(i) * kClearStep, total));
        allowed[i] = ClearShare(scenery, m.onLine, {m.look, TargetPos}, m.camera);
    }
    // The highest curve under what the walls allow that changes by at most kPullRate a second: the camera comes in
    // before a wall reaches it and goes out again after.
    const float step = kPullRate * kClearStep;
    for (int i = 1; i < samples; ++i) allowed[i] = std::min(allowed[i], allowed[i - 1] + step);
    for (int i = samples - 2; i >= 0; --i) allowed[i] = std::min(allowed[i], allowed[i + 1] + step);
    // Eased at its corners: the lowest value within a tenth of a second, averaged over the same window, stays under
    // the curve (each value in a sample's window is the lowest of a window holding that sample).
    constexpr int kReach = 6;
    std::vector<float> lowest(allowed.size());
    for (int i = 0; i < samples; ++i) {
        lowest[i] = allowed[i];
        for (int j = std::max(0, i - kReach); j <= std::min(samples - 1, i + kReach); ++j) lowest[i] = std::min(lowest[i], allowed[j]);
    }
    clearance.resize(allowed.size());
    for (int i = 0; i < samples; ++i) {
        float sum = 0.0f;
        int n = 0;
        for (int j = std::max(0, i - kReach); j <= std::min(samples - 1, i + kReach); ++j) sum += lowest[j], ++n;
        clearance[i] = sum / static_cast<float>(n);
    }
}

float CreateBullet::ClearanceAt(float u) const {
    if (clearance.empty()) return 1.0f;
    const float at = std::clamp(u / kClearStep, 0.0f, static_cast<float>(clearance.size() - 1));
    const std::size_t i = std::min(static_cast<std::size_t>(at), clearance.size() - 1);
    const std::size_t next = std::min(i + 1, clearance.size() - 1);
    return glm::mix(clearance[i], clearance[next], at - static_cast<float>(i));
}

void CreateBullet::Film(float u) {
    engine::GameObject* copy = BulletObj.Get();
    if (!copy) return;
    const Moment m = At(u);
    copy->transform().SetPosition(m.bullet);
    // The tracer comes up with the close-up and never reaches back into the rifle.
    const float shown = Smooth(2.0f * m.closeUp * m.turn), flown = glm::distance(m.bullet, BulletInitialPos);
    for (TracerPart& part : tracer)
        if (engine::render::Streak* streak = part.streak.Get()) {
            streak->length = std::max(1e-3f, std::min(part.length, flown));
            streak->color.a = part.opacity * shown;
        }
    if (!BulletCam) return;
    const glm::vec3 at = m.onLine + (m.camera - m.onLine) * ClearanceAt(u);
    engine::Transform& cam = BulletCam->transform();
    cam.SetPosition(at);
    cam.SetRotation(Facing(m, at));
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
