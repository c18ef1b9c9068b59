// The kill shot's bullet flight: an approach out of the muzzle, then the flight to the hit point, both on real
// time while game time stands still, with the camera placed in the bullet's own space.
#include "game/gameplay/CreateBullet.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"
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

void CreateBullet::FireBullet(glm::vec3 startPosition, glm::vec3 targetPosition, glm::quat rotation) {
    if (IsFired) {
        engine::Log::Warning("CreateBullet: the kill shot was already shown; a second FireBullet is ignored");
        return;
    }
    engine::Time::SetTimeScale(0.0f);
    if (SoundManager::Instance) SoundManager::Instance->Play(&SoundManager::SlowMotion);
    if (BulletCam) BulletCam->SetEnabled(true);
    if (PlayScreenCtrl && Calls.BulletCamActivated) Calls.BulletCamActivated(*PlayScreenCtrl);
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

    copy->transform().SetRotation(rotation);
    copy->transform().SetPosition(startPosition);
    BulletInitialPos = copy->transform().TransformPoint(kApproachStart);
    StartPos = copy->transform().TransformPoint(kFlightStart);
    copy->transform().SetPosition(BulletInitialPos);
    Distance = glm::distance(startPosition, targetPosition);
    StartToTargetTime = Distance / kFlightSpeed;
    PlaceCamera(kCameraAtFire);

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
    if (State == 1) {
        copy->transform().SetPosition(glm::mix(BulletInitialPos, StartPos, std::clamp(e / kApproachTime, 0.0f, 1.0f)));
        Spin();
        PlaceCamera(kCameraA);
        if (e > kApproachTime) {
            State = 2;
            StartTime = engine::Time::RealTime();
        }
        return;
    }
    // A kill at the muzzle has no flight to speak of: it is over at once.
    float f = StartToTargetTime > 0.0f ? e / StartToTargetTime : 1.0f;
    copy->transform().SetPosition(glm::mix(StartPos, TargetPos, std::clamp(f, 0.0f, 1.0f)));
    Spin();
    if (e < StartToTargetTime - kCameraHoldTime) PlaceCamera(glm::mix(kCameraA, kCameraB, f * 0.9f));
    if (e > StartToTargetTime) {
        State = 3;
        Finished();
    }
}

void CreateBullet::Spin() {
    if (engine::GameObject* model = Model.Get())
        model->transform().localRotation =
            model->transform().localRotation * glm::angleAxis(glm::radians(kSpinPerFrame), glm::vec3(0, 0, 1));
}

void CreateBullet::PlaceCamera(const glm::vec3& bulletSpacePoint) {
    engine::GameObject* copy = BulletObj.Get();
    if (BulletCam && copy) BulletCam->transform().SetPosition(copy->transform().TransformPoint(bulletSpacePoint));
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
