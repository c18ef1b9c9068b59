// Font atlases and text layout.
#include "engine/render/Font.h"

#include <iterator>
#include <set>

#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Theme.h"

// The rectangle packer first, so the glyph packer uses it rather than its own fallback.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine::render {

namespace {
// Basic Latin, Latin-1, Cyrillic, general punctuation, the euro and the replacement character: what any text
// typed or written by code may hold.
constexpr GlyphRange kBaseGlyphs[] = {{32, 95}, {160, 96}, {0x400, 256}, {0x2010, 24}, {0x20AC, 1}, {0xFFFD, 1}};
// Every character of the language tables and campaign files, found by the build (tools/glyphs/content_glyphs.py).
constexpr GlyphRange kContentGlyphs[] = {
#include "ContentGlyphs.inc"
    {0, 0}};
}  // namespace

// Collects every code point in an ordered set first, so overlapping or unsorted source ranges come
// out sorted and without duplicates. Bake relies on that: each code point gets one slot in the
// atlas.
std::vector<GlyphRange> BakedGlyphRanges() {
    std::set<char32_t> points;
    auto add = [&points](const GlyphRange& r) {
        for (int k = 0; k < r.count; ++k) points.insert(static_cast<char32_t>(r.first + k));
    };
    for (const GlyphRange& r : kBaseGlyphs) add(r);
    // The closing {0, 0} entry has a count of zero, so it adds nothing.
    for (const GlyphRange& r : kContentGlyphs) add(r);
    std::vector<GlyphRange> ranges;
    for (char32_t c : points) {
        // A code point that directly follows the last range extends it, otherwise it opens a new
        // one: {32, 95} ends at 126, so 127 would make it {32, 96}, while 160 starts {160, 1}.
        if (!ranges.empty() && static_cast<char32_t>(ranges.back().first + ranges.back().count) == c) ++ranges.back().count;
        else ranges.push_back({static_cast<int>(c), 1});
    }
    return ranges;
}

bool IsBaked(char32_t c) {
    // Built on the first call and kept, since the tables are fixed at compile time.
    static const std::vector<GlyphRange> ranges = BakedGlyphRanges();
    for (const GlyphRange& r : ranges)
        if (c >= static_cast<char32_t>(r.first) && c < static_cast<char32_t>(r.first + r.count)) return true;
    return false;
}

std::u32string MissingFromFont(const std::string& file, const std::u32string& characters) {
    std::u32string missing;
    auto bytes = AssetFiles::ReadFile(file);
    std::vector<unsigned char> ttf;
    if (bytes) ttf.assign(bytes->begin(), bytes->end());
    stbtt_fontinfo info;
    // The emptiness test must come first, as stb_truetype reads the header without knowing the
    // buffer's length. `info` keeps pointing into `ttf`, so the bytes must outlive it.
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return characters;
    for (char32_t c : characters)
        if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0) missing.push_back(c);
    return missing;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; 4 marks a byte that
        // cannot start a sequence, such as a stray continuation byte.
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
        if (extra == 4 || i + extra >= s.size() + (extra == 0)) {
            out.push_back(extra == 0 ? c : 0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For C3 A9, `extra` is 1, C3 & 3F is 3, and (3
        // << 6) | 29 gives E9, all in hex.
        char32_t cp = c & (0x7F >> extra);
        size_t k = 1;
        for (; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) break;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (k <= extra) {
            out.push_back(0xFFFD);
            // Skips just the lead byte, so a valid character right after a broken sequence still
            // decodes: E2 41 42 gives U+FFFD, 'A', 'B'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Zero means no texture was made, as when Bake gives up early; otherwise the GL context must still
// be current here.
FontAtlas::~FontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

// Packs all baked ranges into one square bitmap on the CPU, then records each glyph's place and
// uploads the bitmap as a texture. GL is touched after packing has succeeded, and a current
// context is needed from there on.
std::unique_ptr<FontAtlas> FontAtlas::Bake(const std::string& file, int pixelSize) {
    auto bytes = AssetFiles::ReadFile(file);
    if (!bytes) return nullptr;
    std::vector<unsigned char> ttf(bytes->begin(), bytes->end());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return nullptr;

    auto atlas = std::make_unique<FontAtlas>();
    atlas->size = static_cast<float>(pixelSize);
    float scale = stbtt_ScaleForPixelHeight(&info, atlas->size);
    int a, d, g;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    // Font units become pixels. Descent is negative below the baseline, which is why heights are
    // computed as ascent - descent.
    atlas->ascent = a * scale, atlas->descent = d * scale, atlas->lineGap = g * scale;

    const std::vector<GlyphRange> ranges = BakedGlyphRanges();
    int total = 0;
    for (auto r : ranges) total += r.count;
    // First guess at the side, counting three quarters of a pixel-size square per glyph: 500
    // glyphs at 32 px need 384000 pixels, so 256 and 512 are too small and 1024 is taken.
    int side = 256;
    while (static_cast<float>(side) * side < total * atlas->size * atlas->size * 0.75f && side < 4096) side *= 2;
    std::vector<stbtt_packedchar> packed(total);
    std::vector<unsigned char> pixels;
    bool done = false;
    // The guess can fall short, so packing is retried with the side doubled. The step also runs
    // after a success, so the side that worked is stored inside the loop.
    for (int attempt = 0; attempt < 3 && !done; ++attempt, side *= 2) {
        pixels.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pc;
        // One pixel of padding keeps linear filtering from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pc, pixels.data(), side, side, 0, 1, nullptr)) break;
        std::vector<stbtt_pack_range> pr;
        int offset = 0;
        for (auto r : ranges) {
            stbtt_pack_range p{};
            p.font_size = atlas->size;
            p.first_unicode_codepoint_in_range = r.first;
            p.num_chars = r.count;
            // Each range writes its results into its own stretch of `packed`, which must not be
            // resized while these pointers are in use. The loop that fills `glyphs` walks the
            // ranges in the same order.
            p.chardata_for_range = packed.data() + offset;
            offset += r.count;
            pr.push_back(p);
        }
        done = stbtt_PackFontRanges(&pc, ttf.data(), 0, pr.data(), static_cast<int>(pr.size())) != 0;
        stbtt_PackEnd(&pc);
        if (done) atlas->atlasW = atlas->atlasH = side;
    }
    if (!done) {
        Log::Error("cannot pack the glyphs of " + file + " at " + std::to_string(pixelSize) + " px");
        return nullptr;
    }
    int offset = 0;
    for (auto r : ranges) {
        for (int k = 0; k < r.count; ++k) {
            const auto& p = packed[offset + k];
            // Index 0 is the font's missing-glyph shape. Such entries are stored with `ok` false,
            // so Find turns to '?' instead.
            int index = stbtt_FindGlyphIndex(&info, r.first + k);
            atlas->glyphs[static_cast<char32_t>(r.first + k)] =
                Glyph{float(p.x0), float(p.y0), float(p.x1), float(p.y1), p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance, index != 0};
        }
        offset += r.count;
    }
    glGenTextures(1, &atlas->texture_);
    glBindTexture(GL_TEXTURE_2D, atlas->texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One byte of coverage per pixel, which a shader reads from the red channel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->atlasW, atlas->atlasH, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return atlas;
}

// The '?' entry is returned even if its own `ok` is false; nullptr is left for an atlas without
// one, such as one never baked.
const FontAtlas::Glyph* FontAtlas::Find(char32_t c) const {
    auto it = glyphs.find(c);
    if (it != glyphs.end() && it->second.ok) return &it->second;
    it = glyphs.find(U'?');
    return it != glyphs.end() ? &it->second : nullptr;
}

bool FontAtlas::Has(char32_t c) const {
    auto it = glyphs.find(c);
    return it != glyphs.end() && it->second.ok;
}

float FontAtlas::Advance(char32_t c) const {
    const Glyph* g = Find(c);
    return g ? g->advance : 0.0f;
}

// Works in two passes: the text is cut into lines, then each line is measured, aligned and placed.
// Both passes take widths from Find, so a substituted '?' counts the same in each.
std::vector<PlacedGlyph> FontAtlas::Layout(std::string_view text, float boxWidth, bool wrap, float align,
                                           float lineSpacing, float& height, glm::vec2* end) const {
    std::u32string cps = DecodeUtf8(text);
    // Break into lines: at newlines, and when wrapping, before the word that would run past the box.
    std::vector<std::u32string> lines;
    std::u32string line;
    float lineWidth = 0;
    size_t i = 0;
    // The extra turn at i == size flushes the last line. Empty text therefore gives one empty
    // line, and "a\n" gives two, which puts the caret on the new line.
    while (i <= cps.size()) {
        if (i == cps.size() || cps[i] == U'\n') {
            lines.push_back(line);
            line.clear(), lineWidth = 0;
            ++i;
            if (i > cps.size()) break;
            continue;
        }
        // This index hides the `end` parameter until the loop body closes.
        size_t end = i;
        while (end < cps.size() && cps[end] != U' ' && cps[end] != U'\n') ++end;
        std::u32string word = cps.substr(i, end - i);
        float w = 0;
        for (char32_t c : word) w += Advance(c);
        float space = line.empty() ? 0 : Advance(U' ');
        // With a box of 100, a space of 5 and words of 40, 50 and 30, the first two fit at 95 and
        // the third would reach 130, so it starts a new line. A word wider than the box is not
        // split; the test for an empty line avoids a blank line before it.
        if (wrap && !line.empty() && lineWidth + space + w > boxWidth) {
            lines.push_back(line);
            line.clear(), lineWidth = 0, space = 0;
        }
        if (!line.empty()) line.push_back(U' ');
        line += word, lineWidth += space + w;
        i = end;
        if (i < cps.size() && cps[i] == U' ') ++i;
    }
    float step = lineHeight() * lineSpacing;
    // The last line adds no gap: with ascent 15, descent -5, gap 2 and spacing 1, three lines take
    // 22 * 2 + 20 = 64.
    height = lines.empty() ? 0 : step * (lines.size() - 1) + (ascent - descent);
    std::vector<PlacedGlyph> out;
    float baseline = ascent;
    for (const auto& l : lines) {
        float w = 0;
        for (char32_t c : l) w += Advance(c);
        // A line of 80 in a box of 200 starts at 60 when centred. A line wider than the box gives
        // a negative start unless `align` is 0.
        float x = (boxWidth - w) * align;
        for (char32_t c : l) {
            const Glyph* g = Find(c);
            if (!g) continue;
            if (c != U' ')
                out.push_back({{x + g->xoff, baseline + g->yoff}, {x + g->xoff2, baseline + g->yoff2},
                               {g->x0 / atlasW, g->y0 / atlasH}, {g->x1 / atlasW, g->y1 / atlasH}});
            x += g->advance;
        }
        // Overwritten for each line, so the last one stands.
        if (end) *end = {x, baseline};
        baseline += step;
    }
    return out;
}

FontAtlas* FontCache::Get(bool bold, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    // A request for 200 gets the 128 atlas; its pixelSize() gives the caller the scale to draw at,
    // 200 / 128.
    if (pixelSize > kMaxBaked) pixelSize = kMaxBaked;
    // One failed bake rules out the style at every size, so a bad file is not read and logged
    // again on each call. Clear leaves this flag set.
    if (failed[bold]) return nullptr;
    auto key = std::make_pair(bold, pixelSize);
    auto it = atlases.find(key);
    if (it != atlases.end()) return it->second.get();
    const char* file = bold ? Theme::kBoldFont : Theme::kRegularFont;
    auto atlas = FontAtlas::Bake(file, pixelSize);
    if (!atlas) {
        Log::Error(std::string("cannot read the font ") + file + "; text is not drawn");
        failed[bold] = true;
        return nullptr;
    }
    // The cache keeps ownership. The pointer survives later insertions but not Clear.
    return (atlases[key] = std::move(atlas)).get();
}

}  // namespace engine::render
