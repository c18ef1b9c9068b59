// The shot's component types by name: shooting and the bullet camera.
#include "engine/core/TypeBuilder.h"
#include "game/gameplay/BoneAttachment.h"
#include "game/gameplay/CreateBullet.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/KillCamFrame.h"
#include "game/gameplay/PlayerShooting.h"

namespace game {

void RegisterShotTypes() {
    engine::TypeRegistry::Register<PlayerShooting>("PlayerShooting");
    engine::TypeRegistry::Register<CreateBullet>("CreateBullet");
    engine::TypeRegistry::Register<KillCamFrame>("KillCamFrame");
    engine::TypeRegistry::Register<BoneAttachment>("BoneAttachment");
}

}  // namespace game
