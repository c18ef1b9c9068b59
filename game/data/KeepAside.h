// Keeping an unreadable save out of harm's way before the game writes a fresh one under its key.
#pragma once
#include <string>
#include <string_view>

namespace game {

/// Copies `text` to `key` + ".corrupt" (or ".corrupt.2", ".corrupt.3"... when an older, different copy is
/// already kept there) and returns the key it went to. The same text kept twice goes to the same key.
std::string KeepSaveAside(std::string_view key, const std::string& text);

}  // namespace game
