// Placeholder bodies: the shot is being built.
#include "game/gameplay/PlayerShooting.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void PlayerShooting::SetBulletCount(int value) { bulletCount = value; }
void PlayerShooting::Shoot() {}
void PlayerShooting::DecreaseBullet() {}
void PlayerShooting::AddBullet() {}
void PlayerShooting::Register(engine::TypeBuilder<PlayerShooting>& t) {
    t.Method("Shoot", &PlayerShooting::Shoot);
    t.Method("DecreaseBullet", &PlayerShooting::DecreaseBullet);
    t.Method("AddBullet", &PlayerShooting::AddBullet);
}
}  // namespace game
