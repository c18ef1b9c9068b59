// Keyboard keys the game and the platform know by name; Escape doubles as the phone's back key.
#pragma once
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Return, Space, Backspace, Tab, Delete, Escape,
    LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  ///< Number of key codes; not a key.
};
// clang-format on

/// "Escape" (alias "Back"), "A".."Z", "0".."9" or "Alpha0".., "Left"/"LeftArrow", "Up"/"UpArrow", "Return"
/// (alias "Enter"), "Space", "Backspace", "F11"...; letter case is ignored. nullopt for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name);
/// The canonical name ("Escape", "LeftArrow", "A").
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
