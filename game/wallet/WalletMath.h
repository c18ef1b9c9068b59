// Reading the whole numbers players type, without ever overflowing 32 bits.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

/// A whole number written in decimal with an optional sign, saturated to the 32-bit range; nullopt for
/// anything else. The empty text is 0.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

/// A balance (coins, diamonds) after `amount` is added to it (taken, when negative): kept within 0..2^31-1, so
/// a payout at the top stops there and a spend can never leave a debt. [Limit: 2,147,483,647, the stored int]
std::int32_t AddToBalance(std::int32_t balance, std::int64_t amount);

}  // namespace game
