// Reading the whole numbers players type, without ever overflowing 32 bits.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

/// A whole number written in decimal with an optional sign, saturated to the 32-bit range; nullopt for
/// anything else. The empty text is 0.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

/// a + b, kept within the 32-bit range.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b);

}  // namespace game
