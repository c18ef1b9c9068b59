// The rifle's barrel: the clip and its icons, the shot along the barrel, who it really strikes, the alarm
// and the reload, and the sounds that follow each of them.
#pragma once
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/data/Records.h"
#include "game/gameplay/HitData.h"
#include "game/gameplay/ShotCalls.h"

namespace engine {
class GameObject;
}

namespace game {

class PlayScreenController;
class PlayerAnimations;
class SoundManager;
class WeaponsManager;

class PlayerShooting : public engine::Component {
public:
    engine::Ref<PlayScreenController> PlayScreenCtrl;  ///< From the scene; else the object tagged "PlayScreenController".
    engine::Ref<PlayerAnimations> PlayerAnimController;
    float timeBetweenBullets = 0.3f;  ///< Least game time between two shots. [Limit: seconds]
    float range = 100000.0f;          ///< Length of both ray casts of a shot. [Limit: units]
    float timer = 0.0f;               ///< Game time since the last shot, advancing only while the game is started.
    engine::Ray shootRay;
    engine::RaycastHit shootHit;
    std::vector<engine::RaycastHit> shootHits;
    int shootableMask = 0;
    engine::TemplateRef Bullet;  ///< One cartridge icon.
    engine::Ref<engine::GameObject> BulletHolder;
    std::vector<engine::Ref<engine::GameObject>> bullets;
    engine::Ref<WeaponsManager> WeaponsMngr;
    int possibleTargetMask = 0;
    engine::Ref<SoundManager> SoundMngr;
    engine::TemplateRef Blood;  ///< The blood mark left where a person is struck.

    /// The rifle this barrel fires; the selected weapon of WeaponsMngr before the first frame unless set.
    WeaponPtr weapon;
    /// The calls out to the people and the play screen.
    ShotCalls Calls = ShotCalls::Direct();

    /// Smallest clip a rifle gets, whatever its statistics say. [Limit: cartridges]
    static constexpr int kMinClipSize = 1;
    /// Largest clip, and so the most icons, a rifle gets; beyond it the catalogue is taken as broken. [Limit: cartridges]
    static constexpr int kMaxClipSize = 100;
    /// Shortest time between two cartridges of a reload, so that it always ends. [Limit: seconds of game time]
    static constexpr float kMinReloadStep = 0.01f;
    /// First cartridge of a reload after the clip ran empty. [Limit: seconds of game time]
    static constexpr float kFirstReloadDelay = 0.3f;

    int BulletCount() const { return bulletCount; }
    void SetBulletCount(int value);
    /// Cartridges the clip holds: the rifle's clip size, within kMinClipSize..kMaxClipSize.
    int ClipCapacity() const { return clipCapacity; }
    /// Game seconds between two cartridges of a reload.
    float ReloadStep() const { return reloadStep; }
    bool IsRefilling() const { return refilling; }
    /// Shots fired since the scene started (refused ones not counted).
    int ShotsFired() const { return shotsFired; }
    /// The records of the last fired shot, nearest first; the first one was the victim.
    const std::vector<HitData>& LastHits() const { return lastHits; }
    /// Whether the last fired shot was the kill shot that handed over to the bullet camera.
    bool LastWasKillShot() const { return lastKillShot; }

    void Shoot();
    void DecreaseBullet();
    void AddBullet();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<PlayerShooting>& t);

private:
    bool CanShoot() const;
    /// The precise test of the people on the coarse line: a record for each whose body itself is on it.
    std::vector<HitData> TestPeople();
    void LeaveBloodMark(engine::GameObject& person, const engine::RaycastHit& precise);
    bool ResolveVictim(std::vector<HitData>& records);
    /// The bolt after the shot and the impact where it struck, each when it is heard.
    void PlayAftermath();
    /// Where the kill shot's bullet starts: the muzzle of the rifle in view, else the barrel's line.
    glm::vec3 MuzzlePosition() const;
    void Alarm();
    void StartReload();
    void CreateIcons();
    void TintIcons();

    int bulletCount = 0;
    int clipCapacity = kMinClipSize;
    float reloadStep = kMinReloadStep;
    bool refilling = false;
    int shotsFired = 0;
    std::vector<HitData> lastHits;
    bool lastKillShot = false;
};

}  // namespace game
