// The top bar of the weapon and mission screens and the play scene: coins, diamonds, energy and its countdown,
// and the way to the store.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class TopBarController : public engine::Component {
public:
    void CoinChanged(std::int32_t value);

    static void Register(engine::TypeBuilder<TopBarController>& t);
};

}  // namespace game
