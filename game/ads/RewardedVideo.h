// The rewarded-video protocol every screen that pays for a watched video speaks.
#pragma once
#include <cstdint>

#include "engine/core/Event.h"

namespace game {

enum class RewardedVedioResult : std::int32_t { Completed = 0, Skipped = 1, Failed = 2 };

enum class RewardType : std::int32_t { Gold = 0, Cash = 1, Coins = 2, Energy = 3, Grenades = 4 };

/// The reward callback: (result, reward kind, amount). Only completed videos are ever reported.
using RewardVedio = engine::Event<RewardedVedioResult, RewardType, std::int32_t>;

}  // namespace game
