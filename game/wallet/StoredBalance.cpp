// Balances in the preference store.
#include "game/wallet/StoredBalance.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace game {

std::int32_t ReadStoredBalance(const char* key, std::int32_t fallback) {
    std::int32_t stored = engine::PlayerPrefs::GetInt(key, fallback);
    // With -5 in the store each read warns and returns 0, because nothing is written back here.
    if (stored >= 0) return stored;
    engine::Log::Warning(std::string(key) + " holds " + std::to_string(stored) +
                         " in the store; it is used as 0 until the next change");
    return 0;
}

// The value is stored unchecked; a negative one would come back from ReadStoredBalance as 0.
void WriteStoredBalance(const char* key, std::int32_t value) { engine::PlayerPrefs::SetInt(key, value); }

}  // namespace game
