// Where a mission's level template lives: the one rule the game, the content checker, the benchmarks and
// levelgen (which reads the pattern from this file) share.
#pragma once
#include <string>
#include <string_view>

namespace game {

/// The level template of a mission, by the ids of its city, group and mission (a template path, under
/// Resources/, without ".json"). tools/levelgen/levelgen.py reads this line: keep it one string.
inline constexpr std::string_view kLevelPathPattern = "Levels/{city}/{group}/{mission}";

/// "Levels/2/0/1" for mission 1 of group 0 of city 2.
std::string LevelPath(int city, int group, int mission);

}  // namespace game
