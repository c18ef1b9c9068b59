// The reload motion on game time: the rifle eases toward the reload pose while it is wanted, else home.
#include "game/gameplay/PlayerAnimations.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/gameplay/AimMath.h"

namespace game {

void PlayerAnimations::Start() {
    WeaponsMngr = FindManager<WeaponsManager>();
    Weapon = engine::GameObject::FindGameObjectWithTag("Weapon");
    if (!Weapon) {
        engine::Log::Warning("PlayerAnimations: no object tagged \"Weapon\"; the rifle does not move on reload");
        return;
    }
    engine::Transform& t = Weapon->transform();
    DefaultPos = t.localPosition;
    DefaultRot = t.localEulerAngles();
    ReloadPos = DefaultPos + kReloadShift;
    ReloadRot = DefaultRot + kReloadTurn;
}

void PlayerAnimations::Update() {
    engine::GameObject* weapon = Weapon.Get();
    if (!weapon) return;
    const glm::vec3& pos = TweenToReloadPos ? ReloadPos : DefaultPos;
    const glm::vec3& rot = TweenToReloadPos ? ReloadRot : DefaultRot;
    const float f = std::clamp(engine::Time::DeltaTime() * CameraMoveSmooth, 0.0f, 1.0f);
    engine::Transform& t = weapon->transform();
    t.localRotation = aim::Nlerp(t.localRotation, engine::Transform::QuatFromEuler(rot), f);
    t.localPosition = glm::mix(t.localPosition, pos, f);
}

void PlayerAnimations::Reload() {
    if (!WeaponsMngr) WeaponsMngr = WeaponsManager::Instance;  // a reload may come before our first frame
    if (!WeaponsMngr || !WeaponsMngr->SelectedWeapon) {
        engine::Log::Warning("PlayerAnimations: no selected weapon; no reload motion");
        return;
    }
    TweenToReloadPos = true;
    // Each call schedules its own return; the first to fall due ends the pose.
    Invoke(&PlayerAnimations::ToNormal, WeaponsMngr->SelectedWeapon->ReloadTime());
}

void PlayerAnimations::ToNormal() { TweenToReloadPos = false; }

void PlayerAnimations::Register(engine::TypeBuilder<PlayerAnimations>& t) {
    t.Field("CameraMoveSmooth", &PlayerAnimations::CameraMoveSmooth);
    t.Method("Reload", &PlayerAnimations::Reload);
    t.Method("ToNormal", &PlayerAnimations::ToNormal);
}

}  // namespace game
