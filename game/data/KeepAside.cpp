// Unreadable saves are copied aside in the preference store, never dropped.
#include "game/data/KeepAside.h"

#include "engine/prefs/PlayerPrefs.h"

namespace game {

std::string KeepSaveAside(std::string_view key, const std::string& text) {
    std::string base = std::string(key) + ".corrupt";
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? base : base + "." + std::to_string(n);
        if (!engine::PlayerPrefs::HasKey(candidate)) {
            engine::PlayerPrefs::SetString(candidate, text);
            return candidate;
        }
        if (engine::PlayerPrefs::GetString(candidate) == text) return candidate;
    }
}

}  // namespace game
