// Touch look of the sniper: a finger drags the view within the vantage point's limits, slower when zoomed,
// eased toward its target on real time.
#pragma once
#include "engine/core/Component.h"

namespace game {

class PlayerLook : public engine::Component {
public:
    bool DontMove = false;  ///< Locked while the bullet camera flies.

    void LockMove(bool p) { DontMove = p; }

    static void Register(engine::TypeBuilder<PlayerLook>& t);
};

}  // namespace game
