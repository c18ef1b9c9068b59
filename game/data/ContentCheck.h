// The content checker: every invariant the game's loaders assume of the shipped content but do not check.
#pragma once
#include <filesystem>
#include <vector>

#include "game/data/RecordReader.h"

namespace game {

/// Loads the campaign, rifle and language resources under an assets folder with the game's own loaders and
/// returns every fault found, each with its file (relative to the folder) and JSON pointer. Empty: sound.
/// Points the engine's resources at `assetsRoot`.
std::vector<ContentProblem> CheckContent(const std::filesystem::path& assetsRoot);

}  // namespace game
