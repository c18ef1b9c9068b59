// The checker's build of every scene and template, as the game builds them, with every component type known.
#pragma once
#include <filesystem>
#include <vector>

#include "game/data/RecordReader.h"

namespace game {

/// Builds each scene (Scenes/*.json) and each template (any Resources/**/*.json whose top object has a
/// "name" and "components", "children" or "template") under `assetsRoot`, and reports every error the
/// loader logs while doing so: unknown types and fields, broken references, templates that include
/// themselves, files that do not parse. The objects are built detached; no lifecycle runs. Every component
/// type (engine and game) must be registered before, as the app does at start.
std::vector<ContentProblem> CheckScenesAndTemplates(const std::filesystem::path& assetsRoot);

}  // namespace game
