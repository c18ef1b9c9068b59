// Walks every string of the text files with its JSON pointer and asks the fonts for each character once.
#include "tools/check/ContentGlyphs.h"

#include <cstdio>
#include <algorithm>
#include <map>
#include <string>

#include "engine/core/AssetFiles.h"
#include "engine/reflect/JsonText.h"
#include "engine/render/Font.h"

namespace game {
namespace {

namespace fs = std::filesystem;

/// Where each character is first used: file and JSON pointer.
using FirstUse = std::map<char32_t, std::pair<std::string, std::string>>;

// Records the first use of each character below this value, going depth first and extending the
// pointer on the way. The table is shared over all files, so the order of the calls decides which
// file a character is credited to.
void Collect(const nlohmann::json& value, const std::string& file, const std::string& pointer, FirstUse& uses) {
    // Characters below U+0020, such as line breaks, are left out. emplace keeps an existing entry,
    // so the first use stands.
    auto note = [&](const std::string& text, const std::string& at) {
        for (char32_t c : engine::render::DecodeUtf8(text))
            if (c >= 0x20) uses.emplace(c, std::make_pair(file, at));
    };
    if (value.is_string()) return note(value.get<std::string>(), pointer);
    if (value.is_object())
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string at = pointer + "/" + it.key();
            // Keys count as text too, and are credited to the pointer of their own entry.
            note(it.key(), at);
            Collect(*it, file, at, uses);
        }
    if (value.is_array())
        for (std::size_t i = 0; i < value.size(); ++i) Collect(value[i], file, pointer + "/" + std::to_string(i), uses);
}

// Gives the code and the character itself, encoded as UTF-8 by hand. For U+00E9 the two-byte
// branch yields 0xC3 and 0xA9.
std::string Describe(char32_t c) {
    char code[16];
    // At least four hexadecimal digits, padded with zeros: the letter A becomes U+0041.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string utf8;
    if (c < 0x80) utf8 += static_cast<char>(c);
    else if (c < 0x800) utf8 += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
        utf8 += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    else
        utf8 += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                 static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    return std::string(code) + " \"" + utf8 + "\"";
}

}  // namespace

// Gathers the characters of all files first and then asks about the whole set, so each character
// is reported at most once for each font and once for the atlases.
std::vector<ContentProblem> CheckGlyphs(const fs::path& assetsRoot, const fs::path& fontsRoot) {
    std::vector<ContentProblem> problems;
    FirstUse uses;
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(assetsRoot / "Resources", ec)) {
        const std::string name = entry.path().filename().string();
        // Only files directly in Resources are seen, and rfind at position 0 tests the beginning
        // of the name.
        if (entry.path().extension() == ".json" && (name == "languages.json" || name.rfind("levels-", 0) == 0))
            files.push_back("Resources/" + name);
    }
    // A directory lists its files in no fixed order. Sorting makes the first use, and so the
    // report, the same on every run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        auto text = engine::AssetFiles::ReadFile(assetsRoot / file);
        std::string error;
        auto json = text ? engine::ParseJson(*text, error) : std::nullopt;
        if (json) Collect(*json, file, "", uses);  // a file that does not read is reported by the content check
    }
    std::u32string all;
    for (const auto& [c, where] : uses) all.push_back(c);
    for (const char* font : {"Fonts/DejaVuSans.ttf", "Fonts/DejaVuSans-Bold.ttf"}) {
        const std::u32string missing = engine::render::MissingFromFont((fontsRoot / font).string(), all);
        // A font that lacks everything is taken for one that could not be read, giving one problem
        // instead of one for each character. With no characters at all the sizes would be equal
        // too, hence the second condition.
        if (missing.size() == all.size() && !all.empty()) {
            problems.push_back({font, "", "the font cannot be read (the build copies it from fonts-dejavu-core)"});
            continue;
        }
        for (char32_t c : missing) {
            const auto& [file, pointer] = uses.at(c);
            problems.push_back({file, pointer, Describe(c) + " has no glyph in " + font + ": it would be drawn as \"?\""});
        }
    }
    // A separate question from the fonts: a character may have a glyph in both and still be absent
    // from the atlases.
    for (const auto& [c, where] : uses)
        if (!engine::render::IsBaked(c))
            problems.push_back({where.first, where.second, Describe(c) + " is not baked into the font atlases (rebuild: the build collects the characters the texts use)"});
    return problems;
}

}  // namespace game
