// The colour-blind-safe body pool: every pair of its shirt colours differs in lightness by a stated margin
// under normal sight and under the three common colour-blindness kinds, so whichever slots a level gives its
// targets, they stay apart from every civilian; and the game's pool follows the option.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/render/Material.h"
#include "game/gameplay/PeoplePalette.h"
#include "game/wallet/SettingsManager.h"

namespace {

/// CIE L* units; a difference of this much reads as clearly lighter or darker for any viewer.
constexpr double kLightnessMargin = 6.0;

// Machado, Oliveira and Fernandes (2009) simulation matrices at full severity, applied to linear RGB.
using Mat = std::array<std::array<double, 3>, 3>;
struct Vision {
    const char* name;
    Mat m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

/// L* of an sRGB colour as seen with `v`.
double Lightness(const glm::vec3& srgb, const Vision& v) {
    const double lin[3] = {Linear(srgb.r), Linear(srgb.g), Linear(srgb.b)};
    double seen[3];
    for (int i = 0; i < 3; ++i) seen[i] = std::clamp(v.m[i][0] * lin[0] + v.m[i][1] * lin[1] + v.m[i][2] * lin[2], 0.0, 1.0);
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double f = y > 0.008856 ? std::cbrt(y) : 7.787 * y + 16.0 / 116.0;
    return 116.0 * f - 16.0;
}

std::vector<glm::vec3> SafeColours() {
    std::vector<glm::vec3> out;
    for (int i = 0; i < game::kSafeMaterialCount; ++i) {
        const auto path = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets/Resources" / (game::SafeMaterialPath(i) + ".json");
        std::ifstream in(path);
        EXPECT_TRUE(in) << "missing " << path;
        if (!in) continue;
        const auto j = nlohmann::json::parse(in);
        out.emplace_back(j["color"][0].get<float>(), j["color"][1].get<float>(), j["color"][2].get<float>());
    }
    return out;
}

TEST(ColourSafePool, EveryPairDiffersInLightnessByTheMarginForEveryKindOfSight) {
    const auto colours = SafeColours();
    ASSERT_EQ(colours.size(), static_cast<std::size_t>(game::kSafeMaterialCount));
    // The table the report quotes: each slot's L* as each kind of sight sees it.
    std::printf("slot  rgb                    normal  protan  deutan  tritan\n");
    for (std::size_t i = 0; i < colours.size(); ++i) {
        std::printf("%4zu  %.3f %.3f %.3f   ", i, colours[i].r, colours[i].g, colours[i].b);
        for (const Vision& v : kVisions) std::printf("%6.1f  ", Lightness(colours[i], v));
        std::printf("\n");
    }
    for (const Vision& v : kVisions) {
        double smallest = std::numeric_limits<double>::max();
        std::size_t a = 0, b = 0;
        for (std::size_t i = 0; i < colours.size(); ++i)
            for (std::size_t j = i + 1; j < colours.size(); ++j) {
                const double d = std::abs(Lightness(colours[i], v) - Lightness(colours[j], v));
                if (d < smallest) smallest = d, a = i, b = j;
            }
        std::printf("%-13s smallest difference %.2f L* (slots %zu and %zu)\n", v.name, smallest, a, b);
        EXPECT_GE(smallest, kLightnessMargin) << v.name << ": slots " << a << " and " << b;
    }
}

TEST(ColourSafePool, NeighboursInLightnessDifferInHueToo) {
    // Lightness alone would make a grey ramp; each pair of lightness neighbours also changes hue family.
    auto colours = SafeColours();
    std::sort(colours.begin(), colours.end(), [](auto& x, auto& y) { return Lightness(x, kVisions[0]) < Lightness(y, kVisions[0]); });
    auto hue = [](glm::vec3 c) {
        float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
        float h = mx == c.r ? std::fmod((c.g - c.b) / (mx - mn) + 6.0f, 6.0f) : mx == c.g ? (c.b - c.r) / (mx - mn) + 2 : (c.r - c.g) / (mx - mn) + 4;
        return h * 60.0f;
    };
    for (std::size_t i = 1; i < colours.size(); ++i) {
        float d = std::abs(hue(colours[i]) - hue(colours[i - 1]));
        d = std::min(d, 360.0f - d);
        EXPECT_GE(d, 15.0f) << "slots by lightness " << i - 1 << " and " << i;
    }
}

TEST(ColourSafePool, TheGamesPoolFollowsTheOptionSlotBySlot) {
    engine::Resources::SetAssetsRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
    std::vector<engine::render::MaterialRef> pool;
    for (int i = 0; i < 13; ++i) pool.push_back(engine::render::Material::Load(i < 12 ? "Materials/body-" + std::string(i < 10 ? "0" : "") + std::to_string(i) : "Materials/body-00"));
    const auto designed = pool;

    game::SettingsManager::COLOUR_SAFE_PEOPLE = false;
    game::ApplyPeoplePalette(pool);
    EXPECT_EQ(pool, designed) << "off: the level's own pool";

    game::SettingsManager::COLOUR_SAFE_PEOPLE = true;
    game::ApplyPeoplePalette(pool);
    game::SettingsManager::COLOUR_SAFE_PEOPLE = false;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(pool[static_cast<std::size_t>(i)]);
        EXPECT_EQ(pool[static_cast<std::size_t>(i)]->path, game::SafeMaterialPath(i)) << "a target's MaterialIndex keeps naming its slot";
    }
    EXPECT_EQ(pool[12], designed[12]) << "a slot past the safe ones keeps its own";
}

}  // namespace
