// Pictures of the mission screen at a 16:9 and a 19.5:9 phone size, in English and Russian: the screen, its map
// on another city and group, the city that is not open yet and the weak-rifle popup. Saved under
// build/screenshots/missionscreen-*.png; each must show its key texts inside the screen, clear of the top bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LevelsManager.h"
#include "game/data/WeaponsManager.h"
#include "tests/render/RenderedGame.h"

// Mesa's driver keeps allocations that LeakSanitizer can only report from an unknown module.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using render_testing::Picture;
using render_testing::ScreenRectOf;

/// Pixels of the rectangle that stand out from its most common colour (the background behind a text).
int CountInk(const Picture& picture, int x0, int y0, int x1, int y1) {
    std::map<int, int> counts;
    auto key = [](const std::uint8_t* p) { return (p[0] / 16) << 8 | (p[1] / 16) << 4 | (p[2] / 16); };
    for (int y = std::max(0, y0); y < std::min(picture.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(picture.width, x1); ++x) ++counts[key(picture.At(x, y))];
    if (counts.empty()) return 0;
    int background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    glm::ivec3 bg((background >> 8 & 15) * 16 + 8, (background >> 4 & 15) * 16 + 8, (background & 15) * 16 + 8);
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(picture.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(picture.width, x1); ++x) {
            const auto* p = picture.At(x, y);
            n += std::abs(p[0] - bg.r) + std::abs(p[1] - bg.g) + std::abs(p[2] - bg.b) > 120;
        }
    return n;
}

/// The widget lies on the screen, below the top bar, and its text is drawn (ink that stands out, not a box).
void ExpectReadable(const Picture& picture, glm::ivec2 size, const std::string& path, bool belowBar = true) {
    SCOPED_TRACE(path);
    engine::ui::Rect r = ScreenRectOf(path);
    EXPECT_GE(r.min.x, -0.5f);
    EXPECT_GE(r.min.y, -0.5f);
    EXPECT_LE(r.max().x, size.x + 0.5f);
    EXPECT_LE(r.max().y, size.y + 0.5f);
    if (belowBar) {
        EXPECT_LE(r.max().y, ScreenRectOf("Canvas/TopBar").min.y + 0.5f) << "clear of the top bar";
    }
    int x0 = static_cast<int>(r.min.x), y0 = static_cast<int>(r.min.y);
    int x1 = static_cast<int>(r.max().x), y1 = static_cast<int>(r.max().y);
    int area = std::max(1, (x1 - x0) * (y1 - y0));
    int ink = CountInk(picture, x0, y0, x1, y1);
    EXPECT_GT(ink, area / 100) << "its text is drawn";
    EXPECT_LT(ink, area / 2);
}

void ShootAll(int width, int height, const std::string& tag) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("missionshots", width, height, true));
    glm::ivec2 size = run.size;
    ASSERT_EQ(size, glm::ivec2(width, height));
    for (const auto& [language, id] : {std::pair{"en", 0}, std::pair{"ru", 4}}) {
        SCOPED_TRACE(std::string(language) + " " + tag);
        const std::string prefix = "missionscreen-" + std::string(language) + "-" + tag + "-";
        run.Run("wait-scene MainMenu 5\ncall MainScripts LanguageManager.ChangeLanguage " + std::to_string(id) +
                "\nload MissionScreen\nframes 3");
        auto* levels = game::LevelsManager::Instance;
        ASSERT_NE(levels, nullptr);
        // The second mission, the first one won, and a target the equipped rifle cannot drop.
        levels->ActiveMissionGroup()->Missions[0]->Completed = true;
        run.Run("tap Canvas/MissionDetail/LevelNext");
        levels->ActiveMission()->Health = game::WeaponsManager::Instance->SelectedWeapon->Damage() + 10;
        levels->SetActiveMission(levels->ActiveMission());
        run.Run("frames 2");
        {
            Picture p = run.Shoot(prefix + "screen.png");
            EXPECT_GT(p.CountDifferentFromCorner(), size.x * size.y / 20) << "the picture is blank";
            for (const char* path : {"Canvas/Map/CityName", "Canvas/MissionDetail/MissionName",
                                     "Canvas/MissionDetail/Description", "Canvas/MissionDetail/Reward/Value",
                                     "Canvas/MissionDetail/DamageWarning/Caption", "Canvas/MissionDetail/StartButton/Caption",
                                     "Canvas/Map/Terrain/Marker0/Label"})
                ExpectReadable(p, size, path);
            for (const char* path : {"Canvas/TopBar/Coins/Value", "Canvas/TopBar/Energy/Value", "Canvas/Title"})
                ExpectReadable(p, size, path, false);
        }
        run.Run("tap Canvas/Map/CityNext\ntap Canvas/Map/CityNext\ntap Canvas/Map/Terrain/Marker1\nframes 2");
        {
            Picture p = run.Shoot(prefix + "map.png");
            ExpectReadable(p, size, "Canvas/Map/Terrain/Marker1/Label");
            ExpectReadable(p, size, "Canvas/MissionDetail/GroupName");
        }
        run.Run("tap Canvas/Map/CityBack\nframes 2");
        {
            Picture p = run.Shoot(prefix + "comingsoon.png");
            ExpectReadable(p, size, "Canvas/Soon");
            engine::ui::Rect banner = ScreenRectOf("Canvas/Soon");
            EXPECT_NEAR(banner.size.x, static_cast<float>(size.x), 1.0f) << "the banner spans the screen";
        }
        run.Run("tap Canvas/Map/CityBack\ntap Canvas/MissionDetail/DamageWarning\nframes 2");
        {
            Picture p = run.Shoot(prefix + "damagealert.png");
            ExpectReadable(p, size, "Canvas/DamageAlertPopup/Panel/Title", false);
            ExpectReadable(p, size, "Canvas/DamageAlertPopup/Panel/Message", false);
            ExpectReadable(p, size, "Canvas/DamageAlertPopup/Panel/ArsenalButton/Caption", false);
        }
        run.Run("tap Canvas/DamageAlertPopup/Panel/CloseButton\nload MainMenu");
    }
}

TEST(MissionScreenShots, At1280x720) { ShootAll(1280, 720, "1280x720"); }
TEST(MissionScreenShots, At2340x1080) { ShootAll(2340, 1080, "2340x1080"); }

}  // namespace
