// Names of key codes, for scripts and the automation driver.
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// Translates key codes to names and back. KeyCodeName indexes kNames by enum value, while
// ParseKeyCode lower-cases its input and tries digits, then aliases, then this table. Both need
// kNames in exactly KeyCode's order: Count fixes the array's size, but a swapped pair would still
// compile and mislabel both keys.
constexpr std::array<std::string_view, static_cast<int>(KeyCode::Count)> kNames = {
    "None",       "A",           "B",
    "C",          "D",           "E",
    "F",          "G",           "H",
    "I",          "J",           "K",
    "L",          "M",           "N",
    "O",          "P",           "Q",
    "R",          "S",           "T",
    "U",          "V",           "W",
    "X",          "Y",           "Z",
    "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",     "Alpha4",      "Alpha5",
    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",     "UpArrow",     "DownArrow",
    "LeftArrow",  "RightArrow",  "Return",
    "Space",      "Backspace",   "Tab",
    "Delete",     "Escape",      "LeftShift",
    "RightShift", "LeftControl", "RightControl",
    "F1",         "F2",          "F3",
    "F4",         "F5",          "F6",
    "F7",         "F8",          "F9",
    "F10",        "F11",         "F12",
};

struct Alias {
    std::string_view name;
    KeyCode key;
};
// Names here must be lower case, because ParseKeyCode compares them unchanged with its lower-cased
// input.
constexpr Alias kAliases[] = {
    {"back", KeyCode::Escape},    {"esc", KeyCode::Escape},       {"enter", KeyCode::Return},
    {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow}, {"del", KeyCode::Delete},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined
    // behaviour.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    std::string wanted = Lower(name);
    if (wanted.empty() || wanted == "none") return std::nullopt;
    // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
    if (wanted.size() == 1 && wanted[0] >= '0' && wanted[0] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (wanted[0] - '0'));
    for (const Alias& a : kAliases)
        if (a.name == wanted) return a.key;
    // Starts at 1 so that None is not a match.
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i)
        if (Lower(kNames[i]) == wanted) return static_cast<KeyCode>(i);
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    if (i < 0 || i >= static_cast<int>(KeyCode::Count)) return "None";
    return kNames[i];
}

}  // namespace engine
