// The game's shared enumerations, their text names and the case-insensitive name parser.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

struct Enums {
    enum class Upgrade : std::int32_t { Muzzle = 0, Ammo = 1, Body = 2, Grip = 3, Scope = 4, Clip = 5 };
    enum class CoinType : std::int32_t { Gold = 0, Diamond = 1 };
    enum class GameOverType : std::int32_t { Escaped = 0, Timing = 1, CitizenDead = 2 };
    enum class Screen : std::int32_t { Splash = 0, MainMenu = 1, Weapon = 2, WeaponUpgrade = 3, WeaponBuy = 4, Mission = 5, Game = 6 };
    enum class Action : std::int32_t { Spawn = 0, Walk = 1, Run = 2, Wait = 3, Speak = 4 };

    /// The value names of E, indexed by value (every enumeration here numbers its values 0, 1, 2...).
    template <class E>
    static std::span<const std::string_view> Names();

    /// The text form of a value: exactly its name; the number itself for a value outside the enumeration.
    template <class E>
    static std::string ToString(E value) {
        auto names = Names<E>();
        auto i = static_cast<std::int32_t>(value);
        if (i >= 0 && static_cast<std::size_t>(i) < names.size()) return std::string(names[i]);
        return std::to_string(i);
    }

    /// The value whose name matches, letter case ignored; std::invalid_argument when none does.
    template <class E>
    static E ParseEnum(std::string_view name) {
        auto names = Names<E>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (EqualsIgnoreCase(names[i], name)) return static_cast<E>(i);
        throw std::invalid_argument("\"" + std::string(name) + "\" is not a value name of this enumeration");
    }

    /// Whether the number is one of E's values.
    template <class E>
    static bool IsDefined(std::int32_t number) {
        return number >= 0 && static_cast<std::size_t>(number) < Names<E>().size();
    }

    /// The six upgrade slots in the order the user-upgrades save writes them (by name).
    static constexpr Upgrade kSavedSlotOrder[] = {Upgrade::Ammo, Upgrade::Body, Upgrade::Clip,
                                                  Upgrade::Grip, Upgrade::Muzzle, Upgrade::Scope};

private:
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

template <> std::span<const std::string_view> Enums::Names<Enums::Upgrade>();
template <> std::span<const std::string_view> Enums::Names<Enums::CoinType>();
template <> std::span<const std::string_view> Enums::Names<Enums::GameOverType>();
template <> std::span<const std::string_view> Enums::Names<Enums::Screen>();
template <> std::span<const std::string_view> Enums::Names<Enums::Action>();

}  // namespace game
