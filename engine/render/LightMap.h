// The sun's light on the static scenery, baked into one texture per city: every lit face that the sun's light falls
// on gets a chart of its own (a coplanar run of its triangles, in texels of its plane), packed with gutters into an
// 8-bit atlas that holds, per texel, how much of the sun's disc reaches the face past the rest of the scenery.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

struct BatchMaterial;

/// One byte a texel, 0: shaded by other scenery, 255: the whole sun. Rows bottom first, as GL takes them, so a
/// texture coordinate (u, v) reads texel (u * width, v * height).
struct LightMap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> texels;
    /// World units across a texel on the faces nearest the street (after any coarsening to fit the atlas); 0 when
    /// nothing was baked.
    float texel = 0.0f;
    float highTexel = 0.0f;  ///< The same higher up (not kept in the file).
    /// Charts packed (faces that are neither wholly lit nor wholly shaded) and all charts baked.
    int charts = 0, bakedCharts = 0;

    bool Empty() const { return width <= 0 || height <= 0; }
    /// The sun's share at texture coordinate `uv` (0..1 on both axes), filtered as the GL's bilinear lookup is.
    float Sample(glm::vec2 uv) const;
};

/// The atlas's largest side, texels. [Limit: 2048: a phone's GLES 3 gives at least that, and 2048x2048 at one byte
/// is 4 MiB of texture and as much kept for the people's lookups; past it the charts' texels are made coarser until
/// they fit]
constexpr int kLightMapMaxSize = 2048;
/// Texel size, world units, on faces whose lowest point is within kStreetBand of the scenery's lowest: the street
/// and the lower walls, where a building's shadow must read crisp from a rooftop and through the scope. [Limit: > 0]
constexpr float kStreetTexel = 0.25f;
/// Texel size higher up (roofs, upper walls) when the atlas cannot hold them at kStreetTexel, before the street's
/// texels are made coarser too. [Limit: >= kStreetTexel]
constexpr float kHighTexel = 0.5f;
/// World units above the scenery's lowest point that count as the street. [Limit: >= 0]
constexpr float kStreetBand = 6.0f;
/// Farthest a caster may stand from what it shadows, world units. [Limit: > 0]
constexpr float kShadowReach = 600.0f;
/// Mipmap levels the atlas is laid out for: every chart is aligned to and padded by 1 << kLightMapMips texels, so
/// neither a bilinear lookup at the full size nor one at any of these levels reads another chart's texels. (The
/// renderer reads the full size alone; see StaticBatch.) [Limit: 0..4]
constexpr int kLightMapMips = 2;

/// Whether a corner reading the light map at `light` (BatchVertex::light) of `map` reads one of its shared blocks
/// (its face is wholly lit, wholly shaded or turned from the sun) rather than a chart.
bool ReadsBlock(const std::uint16_t light[2], const LightMap& map);

/// Bakes the sun's visibility into a light map for `materials`, whose triangles are listed per material in `lists`
/// (each a flat list of corner indices), and sets every corner's BatchVertex::light to where it reads the map. Every
/// lit material's triangles cast; an unlit material neither casts nor is shaded. `sun` is the direction the light
/// travels. Corners shared by faces of different charts are copied (added to the materials' vertices, the lists
/// rewritten). Faces turned from the sun, and faces wholly in the sun or wholly shaded, read one shared texel.
LightMap BakeLightMap(std::vector<BatchMaterial>& materials, std::vector<std::vector<std::vector<std::uint32_t>*>>& lists,
                      const glm::vec3& sun);

}  // namespace engine::render
