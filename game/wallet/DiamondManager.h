// The diamond balance: kept in the preference store and announced on every assignment.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class DiamondManager : public engine::Component {
public:
    using DiamondDelegate = engine::Event<std::int32_t>;

    /// Raised after every assignment of the balance, also one that does not change it.
    DiamondDelegate DiamondChanged;

    std::int32_t Diamond() const { return diamond; }
    /// Stores the balance under "UserDiamond", then raises DiamondChanged. No bounds: spenders check first.
    void SetDiamond(std::int32_t value);
    /// Adds `amount` (takes it, when negative) through SetDiamond, kept within 0..2^31-1: every payout and spend
    /// goes through here, so the balance can neither wrap nor go below 0.
    void AddDiamond(std::int64_t amount);

    void Awake() override;

    static void Register(engine::TypeBuilder<DiamondManager>& t);

private:
    std::int32_t diamond = 10;
};

}  // namespace game
