// The content checker: every invariant the game's loaders assume of the shipped content but do not check.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/RecordReader.h"

namespace game {

/// Loads the campaign, rifle and language resources under an assets folder with the game's own loaders and
/// returns every fault found, each with its file (relative to the folder) and JSON pointer. Empty: sound.
/// Points the engine's resources at `assetsRoot`.
std::vector<ContentProblem> CheckContent(const std::filesystem::path& assetsRoot);

/// The city the mission screen shows as coming soon: it offers no mission to start, so it needs no levels.
constexpr int kComingSoonCityId = 1;

/// Every playable mission of the first campaign ("levels-en") has its level template under Resources/Levels/, and
/// each level holds what the play scene needs of it (see CheckLevel). Points the engine's resources at `assetsRoot`.
std::vector<ContentProblem> CheckLevels(const std::filesystem::path& assetsRoot);

/// The size of the play scene's body material pool: the `Materials` of its GameController when the scene gives
/// one, else the body materials under Resources/Materials (body-*.json).
int BodyMaterialCount(const std::filesystem::path& assetsRoot);

/// One level template, named `file` in the report: exactly one "PlayerPos" with its look limits (0 to 180
/// degrees); street points and targets; every target's route starting with a Spawn, ending where death is
/// allowed, forbidding death only after a wait that allows it, every point on the city's navigation mesh, reachable from the first and 40 to 150 units from the
/// vantage; material indices unique and below `materials`, with
/// more materials than targets; the city's baked navigation mesh present and fresh. Resolves templates and
/// baked meshes through the engine's resources as they stand.
std::vector<ContentProblem> CheckLevel(const nlohmann::json& level, const std::string& file, int materials);

}  // namespace game
