// The rifle's barrel: the clip, the two-stage hit test of a shot, the alarm after it and the timed reload.
#include "game/gameplay/PlayerShooting.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/gameplay/BoneAttachment.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/CreateBullet.h"
#include "game/gameplay/MeshColliderUpdate.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerAnimations.h"
#include "game/gameplay/SceneryHit.h"
#include "game/gameplay/TargetScript.h"
#include "game/wallet/SettingsManager.h"
#include "game/wallet/SoundManager.h"

namespace game {

namespace {

/// Space between two cartridge icons of the ammunition display. [Limit: canvas units]
constexpr float kIconGap = 4.0f;
constexpr float kKillShotCartridgeDelay = 0.1f;
/// From the shot to the bolt being worked, once the rifle has settled. [Limit: seconds of game time]
constexpr float kBoltDelay = 0.45f;
/// A rifle bullet's speed and the speed of sound, for how long after the shot its impact is heard.
constexpr float kBulletSpeed = 800.0f, kSoundSpeed = 343.0f;  // [Limit: units per second]
/// The farthest impact that is still heard. [Limit: units]
constexpr float kImpactHeardWithin = 400.0f;

const glm::vec4 kIconFull{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kIconSpent{0.0f, 0.0f, 0.0f, 0.3f};

/// A world rotation whose forward axis is `forward`, with an up as close to world up as the direction allows.
glm::quat LookAlong(const glm::vec3& forward) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 up = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 right = glm::normalize(glm::cross(up, f));
    glm::vec3 trueUp = glm::cross(f, right);
    return glm::quat_cast(glm::mat3(right, trueUp, f));
}

}  // namespace

void PlayerShooting::Awake() {
    shootableMask = engine::LayerMask::GetMask({"Shootable"});
    possibleTargetMask = engine::LayerMask::GetMask({"PossibleTarget"});
}

void PlayerShooting::Start() {
    SoundMngr = FindManager<SoundManager>();
    WeaponsMngr = FindManager<WeaponsManager>();
    if (!PlayScreenCtrl)
        if (engine::GameObject* screen = engine::GameObject::FindGameObjectWithTag("PlayScreenController"))
            PlayScreenCtrl = screen->GetComponent<PlayScreenController>();
    if (!weapon && WeaponsMngr) weapon = WeaponsMngr->SelectedWeapon;

    int clipSize = weapon ? weapon->ClipSize() : kMinClipSize;
    float reloadTime = weapon ? weapon->ReloadTime() : 0.0f;
    if (!weapon) engine::Log::Warning("PlayerShooting: no selected weapon; the clip holds one cartridge");
    clipCapacity = std::clamp(clipSize, kMinClipSize, kMaxClipSize);
    if (clipCapacity != clipSize)
        engine::Log::Warning("PlayerShooting: clip size " + std::to_string(clipSize) + " taken as " +
                             std::to_string(clipCapacity));
    float step = reloadTime / static_cast<float>(clipCapacity);
    if (!(step >= kMinReloadStep)) {  // also a reload time that is not a number
        if (weapon)
            engine::Log::Warning("PlayerShooting: reload time " + std::to_string(reloadTime) +
                                 " gives a cartridge every " + std::to_string(kMinReloadStep) + " s");
        step = kMinReloadStep;
    }
    reloadStep = step;

    CreateIcons();
    SetBulletCount(clipCapacity);
}

void PlayerShooting::CreateIcons() {
    bullets.assign(static_cast<std::size_t>(clipCapacity), nullptr);
    if (!Bullet) {
        engine::Log::Warning("PlayerShooting: no cartridge icon template; the clip is not shown");
        return;
    }
    float room = 0.0f;  // the holder's width; a long clip closes up to fit in it
    if (engine::GameObject* holder = BulletHolder.Get())
        if (auto* rect = holder->GetComponent<engine::ui::RectTransform>()) room = rect->LocalRect().size.x;
    for (int i = 0; i < clipCapacity; ++i) {
        engine::GameObject* icon = engine::Instantiate(*Bullet, BulletHolder.Get());
        if (!icon) continue;
        if (auto* rect = icon->GetComponent<engine::ui::RectTransform>()) {
            float pitch = rect->sizeDelta.x + kIconGap;
            if (room > 0.0f && clipCapacity > 1 && pitch * static_cast<float>(clipCapacity) - kIconGap > room)
                pitch = std::max(0.0f, room - rect->sizeDelta.x) / static_cast<float>(clipCapacity - 1);
            rect->anchoredPosition.x = static_cast<float>(i) * pitch;
        }
        bullets[static_cast<std::size_t>(i)] = icon;
    }
}

void PlayerShooting::Update() {
    if (PlayScreenCtrl && PlayScreenCtrl->IsGameStarted) timer += engine::Time::DeltaTime();
}

void PlayerShooting::SetBulletCount(int value) {
    bulletCount = std::clamp(value, 0, clipCapacity);
    TintIcons();
    if (bulletCount == 0 && !refilling) StartReload();
}

void PlayerShooting::TintIcons() {
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        engine::GameObject* icon = bullets[i].Get();
        if (!icon) continue;
        if (auto* graphic = icon->GetComponent<engine::ui::Graphic>())
            graphic->color = static_cast<int>(i) < bulletCount ? kIconFull : kIconSpent;
    }
}

void PlayerShooting::StartReload() {
    refilling = true;
    if (SoundManager* sound = SoundMngr.Get()) sound->Play(&SoundManager::Reload);
    if (PlayScreenCtrl && Calls.ReloadStarted) Calls.ReloadStarted(*PlayScreenCtrl);
    if (PlayerAnimController) PlayerAnimController->Reload();
    InvokeRepeating(&PlayerShooting::AddBullet, kFirstReloadDelay, reloadStep);
}

void PlayerShooting::AddBullet() {
    int before = bulletCount;
    SetBulletCount(before + 1);
    if (before < clipCapacity) return;
    CancelInvoke(&PlayerShooting::AddBullet);
    if (!refilling) return;  // called by name on a full clip outside a reload
    refilling = false;
    if (PlayScreenCtrl && Calls.ReloadFinished) Calls.ReloadFinished(*PlayScreenCtrl);
}

void PlayerShooting::DecreaseBullet() { SetBulletCount(bulletCount - 1); }

bool PlayerShooting::CanShoot() const {
    if (timer < timeBetweenBullets || bulletCount < 1 || refilling) return false;
    return !(PlayScreenCtrl && PlayScreenCtrl->IsReloading);
}

void PlayerShooting::Shoot() {
    if (!CanShoot()) return;
    if (SoundMngr && SoundMngr->Shoot) SoundMngr->Shoot->Play();
    timer = 0.0f;
    ++shotsFired;
    shootRay = {transform().position(), transform().forward()};

    shootHits = engine::Physics::RaycastAll(shootRay, range, possibleTargetMask);
    std::vector<HitData> records = TestPeople();

    float delay = 0.0f;
    lastKillShot = false;
    if (records.empty()) {
        engine::Log::Debug("TargetHitList.Count < 0}");
    } else {
        engine::Log::Debug("TargetHitList.Count  iffff ------");
        SortByDistance(records);
        if (ResolveVictim(records)) delay = kKillShotCartridgeDelay;
    }
    lastHits = std::move(records);
    PlayAftermath();
    Alarm();
    Invoke(&PlayerShooting::DecreaseBullet, delay);
}

void PlayerShooting::PlayAftermath() {
    SoundManager* sound = SoundMngr.Get();
    if (!sound) return;
    // The last cartridge leaves the bolt to the reload, whose sound works it.
    if (bulletCount > 1) sound->Play(&SoundManager::Bolt, kBoltDelay);
    SoundManager::Sound impact = &SoundManager::ImpactBody;
    float distance = 0.0f;
    if (!lastHits.empty()) {
        distance = lastHits.front().Distance;
    } else if (auto scenery = RaycastScenery(shootRay, std::min(range, kImpactHeardWithin))) {
        impact = scenery->IsGround() ? &SoundManager::ImpactGround : &SoundManager::ImpactWall;
        distance = scenery->distance;
    } else {
        return;  // into the sky, or too far to hear
    }
    // The kill shot's impact waits on the frozen game clock for the flight, and lands with the bullet.
    float heardAfter = lastKillShot ? 0.0f : distance / kBulletSpeed + distance / kSoundSpeed;
    sound->Play(impact, heardAfter);
}

std::vector<HitData> PlayerShooting::TestPeople() {
    struct Candidate {
        const engine::RaycastHit* coarse;
        engine::GameObject* person;
        engine::MeshCollider* body;
        MeshColliderUpdate* shaper;
        Citizen* citizen;
        glm::vec3 p1;
    };
    // Every person on the coarse line gets the body of its current pose at once, and one ray on the precise
    // layer tests them all: each body's own nearest hit is what a ray of its own would find, at the cost of
    // one pass over the world instead of one per person.
    std::vector<Candidate> people;
    for (const engine::RaycastHit& coarse : shootHits) {
        engine::GameObject* person = coarse.gameObject();
        if (!person || !(person->CompareTag("Citizen") || person->CompareTag("Target"))) continue;
        engine::Log::Debug("Hit Object is  :::" + person->tag);
        Candidate c{&coarse, person, person->GetComponentInChildren<engine::MeshCollider>(true),
                    person->GetComponentInChildren<MeshColliderUpdate>(true), person->GetComponent<Citizen>(),
                    person->transform().InverseTransformPoint(coarse.point)};
        coarse.collider->SetEnabled(false);
        if (c.body) c.body->SetEnabled(true);
        if (c.shaper) {
            c.shaper->SetEnabled(true);
            c.shaper->UpdateCollider();
        }
        people.push_back(c);
    }
    std::vector<engine::RaycastHit> precise;
    if (!people.empty()) precise = engine::Physics::RaycastAll(shootRay, range, shootableMask);

    std::vector<HitData> records;
    std::size_t next = 0;
    for (const engine::RaycastHit& coarse : shootHits) {
        shootHit = coarse;
        if (next >= people.size() || people[next].coarse != &coarse) continue;  // not a person
        const Candidate& c = people[next++];
        // Only this person's own body counts: anything else on the precise layer is not where it was hit.
        auto own = std::find_if(precise.begin(), precise.end(),
                                [&](const engine::RaycastHit& h) { return c.body && h.collider == c.body; });
        shootHit = own != precise.end() ? *own : engine::RaycastHit{};
        if (own == precise.end() || !c.citizen) {
            engine::Log::Debug("TargetHitList.Add is  not executed -----------Zembric}");
            continue;
        }
        HitData record(c.citizen, c.p1.z < 0.0f, own->distance, IsHeadHit(c.person->transform(), own->point));
        record.Point = own->point;
        record.Normal = own->normal;
        records.push_back(record);
        if (SettingsManager::IS_BLOOD_ACTIVE) {
            engine::Log::Debug("IS_BLOOD_ACTIVE   :::" + c.person->tag);
            LeaveBloodMark(*c.person, *own);
        }
    }

    for (const Candidate& c : people) {
        c.coarse->collider->SetEnabled(true);
        if (c.body) c.body->SetEnabled(false);
        if (c.shaper) c.shaper->SetEnabled(false);
    }
    return records;
}

void PlayerShooting::LeaveBloodMark(engine::GameObject& person, const engine::RaycastHit& precise) {
    if (!Blood) return;
    engine::GameObject* mark = engine::Instantiate(*Blood, &person);
    if (!mark) return;
    // The mark lies on the body: its forward axis along the surface normal, out of the body. It lives with the
    // person and rides on the bone that was hit, so it falls with the body.
    engine::Transform& t = mark->transform();
    t.localPosition = person.transform().InverseTransformPoint(precise.point);
    t.localRotation = glm::inverse(person.transform().rotation()) * LookAlong(precise.normal);
    if (auto* body = person.GetComponentInChildren<engine::render::SkinnedMeshRenderer>(true))
        BoneAttachment::Attach(*mark, *body, precise.point);
}

bool PlayerShooting::ResolveVictim(std::vector<HitData>& records) {
    Citizen* victim = records.front().Cit.Get();
    if (!victim) return false;
    bool isTarget = victim->gameObject().CompareTag("Target");
    bool aliveBefore = !victim->IsDead;
    if (Calls.Hit) Calls.Hit(*victim, records.front().IsBack, records.front().IsHeadShot);
    // The victim may have gone with the hit; read it again through its handle.
    victim = records.front().Cit.Get();
    bool diedNow = aliveBefore && victim && victim->IsDead;

    PlayScreenController* screen = PlayScreenCtrl.Get();
    if (!screen) return false;
    bool anyAlive = Calls.IsThereAnyTargetAlive ? Calls.IsThereAnyTargetAlive(*screen) : true;
    // Only the hit that just killed the last living target, once: a later hit on anyone while the bullet
    // camera or the success delay runs, or after the last target escaped, is an ordinary shot.
    if (anyAlive || !isTarget || !diedNow || screen->isSlowMotionActivated) return false;

    engine::Log::Debug("PlayScreenCtrl.IsThereAnyTargetAlive is called ------");
    engine::GameObject* script = engine::GameObject::FindGameObjectWithTag("BulletScript");
    CreateBullet* bulletCam = script ? script->GetComponent<CreateBullet>() : nullptr;
    if (!bulletCam) {
        engine::Log::Error("PlayerShooting: no CreateBullet on an object tagged \"BulletScript\"; no kill shot shown");
        return false;
    }
    screen->isSlowMotionActivated = true;
    bulletCam->FireBullet(MuzzlePosition(), records.front().Point, transform().rotation());
    lastKillShot = true;
    return true;
}

glm::vec3 PlayerShooting::MuzzlePosition() const {
    // The kill shot's bullet leaves the rifle the player sees: from the muzzle part of the model in his hands.
    if (engine::GameObject* rifle = engine::GameObject::FindGameObjectWithTag("Weapon"))
        if (engine::GameObject* muzzle = rifle->FindChild("Muzzle"); muzzle && muzzle->activeInHierarchy())
            return muzzle->transform().position();
    return transform().position();
}

void PlayerShooting::Alarm() {
    if (SoundManager* sound = SoundMngr.Get()) sound->Play(&SoundManager::Panic);
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Citizen"))
        if (auto* c = o->GetComponent<Citizen>(); c && Calls.RunForestRun) Calls.RunForestRun(*c);
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("TargetData"))
        if (auto* t = o->GetComponent<TargetScript>(); t && Calls.Escape) Calls.Escape(*t);
}

void PlayerShooting::Register(engine::TypeBuilder<PlayerShooting>& t) {
    t.Field("PlayScreenCtrl", &PlayerShooting::PlayScreenCtrl);
    t.Field("PlayerAnimController", &PlayerShooting::PlayerAnimController);
    t.Field("Bullet", &PlayerShooting::Bullet);
    t.Field("BulletHolder", &PlayerShooting::BulletHolder);
    t.Field("Blood", &PlayerShooting::Blood);
    t.Method("Shoot", &PlayerShooting::Shoot);
    t.Method("DecreaseBullet", &PlayerShooting::DecreaseBullet);
    t.Method("AddBullet", &PlayerShooting::AddBullet);
}

}  // namespace game
