// The aim's component types by name: look, limits and weapon motion.
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/PlayerAnimations.h"
#include "game/gameplay/PlayerLook.h"
#include "game/gameplay/PlayerLookLimit.h"
#include "game/gameplay/SmoothMouseLook.h"
#include "game/gameplay/UI_AIM.h"
#include "game/gameplay/WeaponStability.h"

namespace game {

// Makes the aim components known to the engine by text name: RegisterAimTypes enters six types in
// the type registry, and PlayerLookLimit's Register ties its four limit fields to their names.
void PlayerLookLimit::Register(engine::TypeBuilder<PlayerLookLimit>& t) {
    t.Field("left", &PlayerLookLimit::left);
    t.Field("right", &PlayerLookLimit::right);
    t.Field("up", &PlayerLookLimit::up);
    t.Field("down", &PlayerLookLimit::down);
}

// Each string stands apart from the C++ identifier beside it, so renaming a class leaves its
// registered name as it was.
void RegisterAimTypes() {
    engine::TypeRegistry::Register<PlayerLookLimit>("PlayerLookLimit");
    engine::TypeRegistry::Register<PlayerLook>("PlayerLook");
    engine::TypeRegistry::Register<SmoothMouseLook>("SmoothMouseLook");
    engine::TypeRegistry::Register<UI_AIM>("UI_AIM");
    engine::TypeRegistry::Register<WeaponStability>("WeaponStability");
    engine::TypeRegistry::Register<PlayerAnimations>("PlayerAnimations");
}

}  // namespace game
