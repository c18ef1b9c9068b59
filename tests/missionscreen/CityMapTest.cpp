// The city map shows each city's own picture, drawn from its layout: a different, existing picture per city,
// following every change of city.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "MissionScreenFixture.h"

namespace missionscreen {
namespace {

using CityMap = MissionScreenTest;

// Reads the whole file in binary mode, so no newline translation alters what is compared. A file
// that cannot be opened gives an empty string, not an error.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks the cities and collects each picture's name and its file's bytes in sets, which drop
// duplicates. The sizes match the city count only when no two cities agree: one image saved under
// two names passes the name check but fails the content check.
TEST_F(CityMap, EveryCityShowsItsOwnPicture) {
    Open();
    // Looked up once and read after every switch, so the map has to change the sprite on this same
    // Image and not replace the object.
    auto* picture = At("Canvas/Map/Terrain")->GetComponent<engine::ui::Image>();
    ASSERT_NE(picture, nullptr);
    std::set<std::string> sprites, contents;
    for (const auto& city : Levels().Cities) {
        SCOPED_TRACE(city->Name);
        Levels().SetActiveCity(city);
        Run("frames 1");
        const std::filesystem::path file = std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets" / picture->sprite;
        // Stops here for a missing file: it would read as empty, and substr(1, 3) throws on an
        // empty string.
        ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
        // A PNG signature has one non-text byte before these three letters, hence the offset of 1.
        EXPECT_EQ(Bytes(file).substr(1, 3), "PNG");
        sprites.insert(picture->sprite);
        contents.insert(Bytes(file));
    }
    EXPECT_EQ(sprites.size(), Levels().Cities.size()) << "one picture per city";
    EXPECT_EQ(contents.size(), Levels().Cities.size()) << "and no two alike";
    // Goes back to the first city after the last, so a picture that was already shown has to
    // return.
    Levels().SetActiveCity(Levels().Cities.front());
    Run("frames 1");
    EXPECT_EQ(picture->sprite, "Resources/UI/Maps/PortCalder.png");
}

TEST_F(CityMap, ThePictureKeepsItsShapeAndItsMarkersOnEveryScreen) {
    Open();
    // The width to height ratios are about 1.78, 2.17 and 1.33: two screens wider than the 4:3
    // picture and one of its own shape.
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2340, 1080), glm::vec2(1024, 768)}) {
        SCOPED_TRACE(screen.x);
        engine::Input::SetScreenSize(screen);
        Run("frames 2");
        engine::ui::Rect map = At("Canvas/Map/Terrain")->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_NEAR(map.size.x / map.size.y, 4.0f / 3.0f, 0.01f);
        // Only the pin's centre has to be inside, so a pin may overhang the picture's edge.
        for (const char* marker : {"Canvas/Map/Terrain/Marker0/Pin", "Canvas/Map/Terrain/Marker1/Pin"}) {
            engine::ui::Rect pin = At(marker)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
            EXPECT_TRUE(map.Contains(pin.center())) << marker << " off the picture";
        }
    }
    engine::Input::SetScreenSize({1280, 720});
}

// In every city of the campaign, each group's caption can be read whole: no caption lies under another or under
// the video button that shares the map's corner.
TEST_F(CityMap, NoMarkerCaptionIsCoveredInAnyCity) {
    Open();
    for (const game::CityPtr& city : Levels().Cities) {
        SCOPED_TRACE(city->Name);
        Levels().SetActiveCity(city);
        Run("frames 1");
        std::vector<std::pair<std::string, engine::ui::Rect>> shown;
        // Markers are probed from 0 until a path is missing, so their numbers must run without
        // gaps. A hidden marker is still found and does not end the search.
        for (int id = 0;; ++id) {
            const std::string marker = "Canvas/Map/Terrain/Marker" + std::to_string(id);
            if (!engine::GameObject::FindPath(marker)) break;
            if (At(marker)->activeInHierarchy())
                shown.emplace_back(marker, At(marker + "/Label")->GetComponent<engine::ui::RectTransform>()->ScreenRect());
        }
        if (At("Canvas/Map/WatchVideo")->activeInHierarchy())
            shown.emplace_back("the video button", At("Canvas/Map/WatchVideo")->GetComponent<engine::ui::RectTransform>()->ScreenRect());
        // Starting b after a compares each pair once and never a rectangle with itself: three
        // rectangles give three checks.
        for (std::size_t a = 0; a < shown.size(); ++a)
            for (std::size_t b = a + 1; b < shown.size(); ++b) {
                const engine::ui::Rect& p = shown[a].second;
                const engine::ui::Rect& q = shown[b].second;
                // A gap on one axis is enough. Touching edges count as apart: if p ends at x 50
                // and q starts at x 50, they pass.
                const bool apart = p.max().x <= q.min.x || q.max().x <= p.min.x || p.max().y <= q.min.y || q.max().y <= p.min.y;
                EXPECT_TRUE(apart) << shown[a].first << " and " << shown[b].first << " overlap";
            }
    }
}

// The scene gives two markers; a city with more groups gets a marker made for each, on the picture, captioned
// and tappable like the scene's own.
TEST_F(CityMap, ACityWithMoreGroupsThanTheSceneHasMarkersGetsOneMadeForEach) {
    Open();
    game::CityPtr city = Levels().Cities.front();
    // Fills the city up to four groups with ids equal to their positions, which the name check
    // below relies on. With two groups it adds 2 and 3; with four or more it adds none.
    for (int id = static_cast<int>(city->MissionGroups.size()); id < 4; ++id) {
        auto group = std::make_shared<game::MissionGroup>(*city->MissionGroups.front());
        group->Id = id;
        group->Name = "Made " + std::to_string(id);
        city->MissionGroups.push_back(group);
    }
    Levels().SetActiveCity(city);
    Run("frames 1");
    engine::ui::Rect map = At("Canvas/Map/Terrain")->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    std::set<std::pair<int, int>> places;
    for (int id = 0; id < 4; ++id) {
        const std::string marker = "Canvas/Map/Terrain/Marker" + std::to_string(id);
        SCOPED_TRACE(marker);
        ASSERT_NE(engine::GameObject::FindPath(marker), nullptr);
        EXPECT_TRUE(At(marker)->activeInHierarchy());
        EXPECT_EQ(At(marker + "/Label")->GetComponent<engine::ui::Text>()->text, city->MissionGroups[id]->Name);
        engine::ui::Rect pin = At(marker + "/Pin")->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_TRUE(map.Contains(pin.center())) << "off the picture";
        // Cut to whole pixels, so centres at 100.2 and 100.9 on the same row count as one spot.
        places.insert({static_cast<int>(pin.center().x), static_cast<int>(pin.center().y)});
    }
    EXPECT_EQ(places.size(), 4u) << "no two markers on one spot";
    Run("tap Canvas/Map/Terrain/Marker3\nframes 1");
    EXPECT_EQ(Levels().ActiveMissionGroup()->Id, 3);
    EXPECT_TRUE(At("Canvas/Map/Terrain/Marker3/Selected")->activeInHierarchy());
    // Another city with fewer groups hides the made markers.
    Levels().SetActiveCity(Levels().Cities.back());
    Run("frames 1");
    // The marker must be hidden, not destroyed, because At would return null for a missing one.
    EXPECT_FALSE(At("Canvas/Map/Terrain/Marker3")->activeInHierarchy());
}

}  // namespace
}  // namespace missionscreen
