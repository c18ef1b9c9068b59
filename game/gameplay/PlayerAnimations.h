// The rifle's reload motion: eases the model into a lowered, turned pose for the reload time and back.
#pragma once
#include "engine/core/Component.h"

namespace game {

class PlayerAnimations : public engine::Component {
public:
    bool TweenToReloadPos = false;

    void Reload();
    void ToNormal();

    static void Register(engine::TypeBuilder<PlayerAnimations>& t);
};

}  // namespace game
