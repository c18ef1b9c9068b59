// Energy: one unit per mission, refilled by one unit per interval of wall-clock time up to a maximum,
// also while the game is closed.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class EnergyManager : public engine::Component {
public:
    using EnergyDelegate = engine::Event<std::int32_t>;

    /// Minutes of wall-clock time per refilled unit. [Limit: > 0]
    float EnergyAddInterval = 10.0f;
    /// [Limit: >= 1]
    std::int32_t MaxEnergy = 5;
    /// Seconds until the next unit as the countdown shows it; 0 at the maximum.
    static inline std::int32_t RemainingTime = 0;

    /// Raised after every assignment of the energy.
    EnergyDelegate EnergyChanged;

    std::int32_t Energy() const { return energy; }
    /// Stores the value under "UserEnergy" and raises EnergyChanged; at or above the maximum it stores the
    /// maximum and ends the running refill.
    void SetEnergy(std::int32_t value);

    /// Spends one unit and runs the refill check. With no energy left it spends nothing.
    void PlayGame();
    /// The refill call: one unit, and the next call scheduled while below the maximum.
    void AddEnergy();

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    static void Register(engine::TypeBuilder<EnergyManager>& t);

private:
    void CheckRefill();

    std::int32_t energy = 5;
};

}  // namespace game
