// Glyph atlases baked with stb_truetype from the DejaVu fonts (Latin and Cyrillic), one per style and pixel size,
// and the layout of a text into lines with wrapping and alignment.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

/// A run of code points baked into every atlas. [Limit: count >= 0]
struct GlyphRange {
    int first, count;
};

/// The code points every atlas holds: Latin, Cyrillic and common punctuation, and every character the game's
/// language tables and campaign files use (collected by the build), as sorted, disjoint ranges.
std::vector<GlyphRange> BakedGlyphRanges();
/// Whether `c` is baked (others are drawn as '?').
bool IsBaked(char32_t c);
/// The characters of `characters` that the font file has no glyph for (all of them when it cannot be read).
/// Needs no GL context.
std::u32string MissingFromFont(const std::string& file, const std::u32string& characters);

/// A glyph placed by layout, in pixels from the text box's top-left corner, +Y down.
struct PlacedGlyph {
    glm::vec2 min, max;      ///< Quad corners (top-left, bottom-right).
    glm::vec2 uvMin, uvMax;
};

class FontAtlas {
public:
    ~FontAtlas();
    /// Bakes the font at `pixelSize`; nullptr (logged once per file) when the font cannot be read.
    static std::unique_ptr<FontAtlas> Bake(const std::string& file, int pixelSize);

    unsigned texture() const { return texture_; }
    float pixelSize() const { return size; }
    float lineHeight() const { return ascent - descent + lineGap; }
    float ascent = 0, descent = 0, lineGap = 0;

    /// Whether the font has a glyph of its own for `c` (others are drawn as '?').
    bool Has(char32_t c) const;
    /// Advance of one code point; unknown code points use '?'.
    float Advance(char32_t c) const;
    /// Lays `text` out in a box `boxWidth` wide (wrapping at word breaks when `wrap`), `align` 0 left, 0.5 centre,
    /// 1 right. Returns the glyphs; `height` gets the height of all lines, `end` (when given) the pen position
    /// after the last character (x, baseline), where a caret stands.
    std::vector<PlacedGlyph> Layout(std::string_view text, float boxWidth, bool wrap, float align, float lineSpacing,
                                    float& height, glm::vec2* end = nullptr) const;

private:
    struct Glyph { float x0, y0, x1, y1, xoff, yoff, xoff2, yoff2, advance; bool ok; };
    const Glyph* Find(char32_t c) const;

    std::map<char32_t, Glyph> glyphs;
    float size = 0;
    int atlasW = 0, atlasH = 0;
    unsigned texture_ = 0;
};

/// The atlases in use, by style and size; sizes above kMaxBaked are drawn scaled from the largest.
class FontCache {
public:
    static constexpr int kMaxBaked = 128;
    /// nullptr when the font file is missing.
    FontAtlas* Get(bool bold, int pixelSize);
    void Clear() { atlases.clear(); }

private:
    std::map<std::pair<bool, int>, std::unique_ptr<FontAtlas>> atlases;
    bool failed[2] = {false, false};
};

/// UTF-8 to code points; a broken sequence becomes U+FFFD rather than reading past the end.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::render
