// Placeholder bodies: the top bar is being built.
#include "game/screens/TopBarController.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {
void TopBarController::CoinChanged(std::int32_t) {}
void TopBarController::Register(engine::TypeBuilder<TopBarController>& t) {
    t.Method("CoinChanged", &TopBarController::CoinChanged);
}
}  // namespace game
