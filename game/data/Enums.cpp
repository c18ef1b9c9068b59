// Value names of the game's enumerations.
#include "game/data/Enums.h"

#include <cctype>

namespace game {

namespace {
// Supplies the text names of the enumerations' values and a comparison of names that ignores
// letter case. Each table is handed out as a span by the specialization for its enumeration. A
// table holds no numbers, so a name's position is its only link to a value: reordering or
// inserting a name shifts those after it.
constexpr std::string_view kUpgradeNames[] = {"Muzzle", "Ammo", "Body", "Grip", "Scope", "Clip"};
constexpr std::string_view kCoinTypeNames[] = {"Gold", "Diamond"};
constexpr std::string_view kGameOverNames[] = {"Escaped", "Timing", "CitizenDead"};
constexpr std::string_view kScreenNames[] = {"Splash", "MainMenu", "Weapon", "WeaponUpgrade", "WeaponBuy", "Mission", "Game"};
constexpr std::string_view kActionNames[] = {"Spawn", "Walk", "Run", "Wait", "Speak"};
}  // namespace

// The span does not own the names; it stays valid because the table lives for the whole run.
template <> std::span<const std::string_view> Enums::Names<Enums::Upgrade>() { return kUpgradeNames; }
template <> std::span<const std::string_view> Enums::Names<Enums::CoinType>() { return kCoinTypeNames; }
template <> std::span<const std::string_view> Enums::Names<Enums::GameOverType>() { return kGameOverNames; }
template <> std::span<const std::string_view> Enums::Names<Enums::Screen>() { return kScreenNames; }
template <> std::span<const std::string_view> Enums::Names<Enums::Action>() { return kActionNames; }

bool Enums::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Also keeps the loop below within both texts, as it runs on the first one's length alone.
    if (a.size() != b.size()) return false;
    // Compares byte by byte, so "gold" equals "Gold"; two empty texts are equal.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace game
