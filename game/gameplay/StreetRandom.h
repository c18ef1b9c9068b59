// The street's one source of chance: which spawn point, which body material.
#pragma once
#include <cstddef>
#include <random>

namespace game {

/// A uniform index in [0, count); 0 when count is 0, so callers check for an empty list first.
inline std::size_t RandomIndex(std::size_t count) {
    static std::mt19937 generator{std::random_device{}()};
    if (count == 0) return 0;
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(generator);
}

}  // namespace game
