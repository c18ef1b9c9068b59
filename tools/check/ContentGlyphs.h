// The checker's glyph test: every character the language tables and campaign files use can be drawn.
#pragma once
#include <filesystem>
#include <vector>

#include "game/data/RecordReader.h"

namespace game {

/// Every character of the language tables (Resources/languages.json) and campaign files (Resources/levels-*.json)
/// under `assetsRoot` has a glyph in both fonts (`fontsRoot`/Fonts/DejaVuSans.ttf and its bold) and is baked into
/// the font atlases (a character added after the build is not); each fault names the first place the character
/// is used. A character the fonts lack would be drawn as "?".
std::vector<ContentProblem> CheckGlyphs(const std::filesystem::path& assetsRoot, const std::filesystem::path& fontsRoot);

}  // namespace game
