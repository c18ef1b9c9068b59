// Placeholder bodies: the bullet camera is being built.
#include "game/gameplay/CreateBullet.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void CreateBullet::FireBullet(glm::vec3, glm::vec3, glm::quat) {}
void CreateBullet::Finished() {}
void CreateBullet::Register(engine::TypeBuilder<CreateBullet>& t) { t.Method("Finished", &CreateBullet::Finished); }
}  // namespace game
