// Registration of the wallet and settings components, and their part of the automation driver's state.
#pragma once
#include <nlohmann/json.hpp>

namespace game {

/// Also registers AudioSource, which the sound manager's sources need.
void RegisterWalletTypes();

/// Adds "coin", "diamond", "energy" (null when the manager is absent) and "remainingTime".
void AddWalletState(nlohmann::json& state);

}  // namespace game
