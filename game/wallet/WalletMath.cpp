// Saturating arithmetic for balances, so a huge typed number can only hit a limit, never wrap.
#include "game/wallet/WalletMath.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {
// Held in 64 bits so that kMax + 1 and the doubled limits do not overflow.
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
}  // namespace

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    if (text.empty()) return 0;
    bool negative = false;
    std::size_t i = 0;
    if (text[0] == '-' || text[0] == '+') negative = text[0] == '-', i = 1;
    // A sign with no digit after it is not a number.
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // Capping after each digit keeps any length of text within 64 bits. The cap is one above
        // kMax so that "-2147483648" still reaches kMin exactly.
        value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), kMax + 1);
    }
    return std::clamp<std::int64_t>(negative ? -value : value, kMin, kMax);
}

std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
    // Bounding b first keeps the 64-bit sum from overflowing.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + std::clamp(b, kMin * 2, kMax * 2), kMin, kMax));
}

}  // namespace game
