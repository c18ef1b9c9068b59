// The coin balance: kept in the preference store and announced on every assignment.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class CoinManager : public engine::Component {
public:
    using CoinDelegate = engine::Event<std::int32_t>;

    /// Raised after every assignment of the balance, also one that does not change it.
    CoinDelegate CoinChanged;

    std::int32_t Coin() const { return coin; }
    /// Stores the balance under "UserCoin", then raises CoinChanged. No bounds: spenders check first.
    void SetCoin(std::int32_t value);
    /// Adds `amount` (takes it, when negative) through SetCoin, kept within 0..2^31-1: every payout and spend
    /// goes through here, so the balance can neither wrap nor go below 0.
    void AddCoin(std::int64_t amount);

    void Awake() override;

    static void Register(engine::TypeBuilder<CoinManager>& t);

private:
    std::int32_t coin = 1000;
};

}  // namespace game
