// The rifle's barrel: the clip and its icons, the shot along the barrel, who it really strikes, the alarm
// and the reload.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class PlayScreenController;

class PlayerShooting : public engine::Component {
public:
    engine::Ref<PlayScreenController> PlayScreenCtrl;

    int BulletCount() const { return bulletCount; }
    void SetBulletCount(int value);

    void Shoot();
    void DecreaseBullet();
    void AddBullet();

    static void Register(engine::TypeBuilder<PlayerShooting>& t);

private:
    int bulletCount = 0;
};

}  // namespace game
