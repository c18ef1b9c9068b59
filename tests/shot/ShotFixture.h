// A small street for the shot's tests: a barrel, a play screen, people with a coarse capsule on "PossibleTarget"
// and a box-shaped body on "Shootable", and a call table that records what the shot asks of the others.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/CreateBullet.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerShooting.h"
#include "game/gameplay/TargetScript.h"
#include "game/wallet/SettingsManager.h"

namespace shot_testing {

using namespace engine;
using namespace game;

constexpr double kFrame = 1.0 / 60.0;

/// What the shot asked of the street and the play screen, in order.
struct CallLog {
    struct HitCall {
        Citizen* who;
        bool isBack, isHeadshot;
    };
    std::vector<HitCall> hits;
    int runs = 0, escapes = 0, aliveQuestions = 0;
    int reloadStarted = 0, reloadFinished = 0, camActivated = 0, camDeactivated = 0;
    std::vector<double> reloadStartedAt, reloadFinishedAt;  ///< Game time of the calls.
};

/// Eight corners, twelve triangles: a person's body as an upright box in the body's local space.
inline void SetBoxMesh(MeshCollider& collider, glm::vec3 lo, glm::vec3 hi) {
    std::vector<glm::vec3> v;
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    const std::vector<std::uint32_t> idx = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                            2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    collider.SetMesh(v, idx);
}

class ShotFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllTypes();
        Resources::SetAssetsRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        SettingsManager::IS_BLOOD_ACTIVE = false;
        NewStreet();
    }
    void TearDown() override {
        SettingsManager::IS_BLOOD_ACTIVE = true;
        world.reset();
    }

    /// An empty street with the play screen (mission started), the barrel at (0, 1, 0) facing +Z and an icon holder.
    void NewStreet() {
        world.reset();
        world = std::make_unique<World>();
        log = {};
        lethal = true;
        shooting = nullptr;
        bullet = nullptr;
        GameObject* screenObject = GameObject::Create("PlayScreen");
        screenObject->tag = "PlayScreenController";
        screen = screenObject->AddComponent<PlayScreenController>();
        // Started as the play button starts it, which also cancels the briefing's freeze of the clock.
        screen->StartGame();

        barrelObject = GameObject::Create("Barrel");
        barrelObject->tag = "WeaponBarrel";
        barrelObject->transform().localPosition = {0, 1.0f, 0};
        holder = GameObject::Create("BulletHolder");
    }

    /// The barrel with a rifle of the given clip and reload time; its first frame runs at once.
    PlayerShooting* Barrel(int clipSize = 5, float reloadTime = 2.0f) {
        auto weapon = std::make_shared<Weapon>();
        weapon->Name = "Test rifle";
        weapon->BaseClipSize = clipSize;
        weapon->BaseReloadTime = reloadTime;
        shooting = barrelObject->AddComponent<PlayerShooting>();
        shooting->weapon = weapon;
        shooting->PlayScreenCtrl = screen;
        shooting->Bullet = {"Gameplay/CartridgeIcon", Resources::LoadTemplate("Gameplay/CartridgeIcon")};
        shooting->BulletHolder = holder;
        shooting->Blood = {"Gameplay/BloodMark", Resources::LoadTemplate("Gameplay/BloodMark")};
        Record(shooting->Calls);
        Frames(1);
        return shooting;
    }

    /// The kill shot's rig, as the play scene holds it.
    CreateBullet* BulletRig() {
        auto rig = Resources::LoadTemplate("Gameplay/BulletCamera");
        EXPECT_NE(rig, nullptr);
        GameObject* o = Instantiate(*rig);
        bullet = o->GetComponent<CreateBullet>();
        EXPECT_NE(bullet, nullptr);
        bullet->PlayScreenCtrl = screen;
        Record(bullet->Calls);
        return bullet;
    }

    /// A person at `at` facing `yaw` degrees (0: facing +Z, away from the barrel). The body box spans
    /// +-halfWidth across, 0..1.8 up and +-0.15 deep. Its Citizen stays disabled: the tests stand in for it.
    Citizen* Person(const std::string& tag, glm::vec3 at, float yaw = 180.0f, float halfWidth = 0.25f) {
        GameObject* p = GameObject::Create(tag + "Person");
        p->SetActive(false);
        p->tag = tag;
        p->layer = Layers::kPossibleTarget;
        p->transform().localPosition = at;
        p->transform().localRotation = Transform::QuatFromEuler({0, yaw, 0});
        auto* capsule = p->AddComponent<CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        auto* citizen = p->AddComponent<Citizen>();
        citizen->SetEnabled(false);
        GameObject* body = GameObject::Create("Body", p);
        body->layer = Layers::kShootable;
        auto* mesh = body->AddComponent<MeshCollider>();
        SetBoxMesh(*mesh, {-halfWidth, 0, -0.15f}, {halfWidth, 1.8f, 0.15f});
        mesh->SetEnabled(false);
        p->SetActive(true);
        return citizen;
    }

    /// An object tagged "TargetData" with a route driver, as the level holds one per target.
    TargetScript* RouteDriver() {
        GameObject* o = GameObject::Create("TargetData");
        o->tag = "TargetData";
        auto* t = o->AddComponent<TargetScript>();
        t->SetEnabled(false);
        return t;
    }

    void Record(ShotCalls& calls) {
        calls.Hit = [this](Citizen& c, bool back, bool head) {
            log.hits.push_back({&c, back, head});
            if (lethal) c.IsDead = true;  // stands in for the person's own damage and death
        };
        calls.RunForestRun = [this](Citizen&) { ++log.runs; };
        calls.Escape = [this](TargetScript&) { ++log.escapes; };
        calls.IsThereAnyTargetAlive = [this](PlayScreenController&) {
            ++log.aliveQuestions;
            for (GameObject* o : GameObject::FindGameObjectsWithTag("Target"))
                if (auto* c = o->GetComponent<Citizen>(); c && !c->IsDead) return true;
            return false;
        };
        calls.ReloadStarted = [this](PlayScreenController&) {
            ++log.reloadStarted;
            log.reloadStartedAt.push_back(world->gameTime);
        };
        calls.ReloadFinished = [this](PlayScreenController&) {
            ++log.reloadFinished;
            log.reloadFinishedAt.push_back(world->gameTime);
        };
        calls.BulletCamActivated = [this](PlayScreenController&) { ++log.camActivated; };
        calls.BulletCamDeactivated = [this](PlayScreenController&) { ++log.camDeactivated; };
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    /// Lets the cooldown pass so the next Shoot fires.
    void Ready() { Seconds(0.35); }

    std::unique_ptr<World> world;
    PlayScreenController* screen = nullptr;
    GameObject* barrelObject = nullptr;
    GameObject* holder = nullptr;
    PlayerShooting* shooting = nullptr;
    CreateBullet* bullet = nullptr;
    CallLog log;
    bool lethal = true;
};

}  // namespace shot_testing
