// The one way a balance (coins, diamonds) is read from and written to the preference store.
#pragma once
#include <cstdint>

namespace game {

/// The balance stored under `key`, or `fallback` on a fresh install. A negative stored value can only come
/// from a damaged store: it is used as 0 (with a log line) and left in the store until the next real change.
std::int32_t ReadStoredBalance(const char* key, std::int32_t fallback);

void WriteStoredBalance(const char* key, std::int32_t value);

}  // namespace game
