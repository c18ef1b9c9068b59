// How long the template cache keeps a template: through the scene after the one that asked for it (the mission
// screen between two missions of one city), for as long as anything holds it, and no longer; a scene that could
// not be read is no switch.
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using coretest::kFrame;

class TemplateCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("Scenes/Mission.json", R"({ "objects": [ { "name": "Street" } ] })");
        assets.Write("Scenes/Menu.json", R"({ "objects": [ { "name": "Map" } ] })");
        assets.Write("Resources/City/North.json", R"({ "name": "North" })");
        assets.Write("Resources/City/South.json", R"({ "name": "South" })");
        ASSERT_TRUE(world.LoadFirstScene("Menu"));
        Resources::Follow(world);
    }

    void Switch(const char* scene) {
        SceneManager::LoadScene(scene);
        world.Step(kFrame);
    }

    coretest::ScratchAssets assets;
    World world;
};

TEST_F(TemplateCacheTest, ACitysTemplateOutlivesTheMissionScreenAndGoesWhenAnotherCitysMissionFollows) {
    // Asked for as a mission of the north loads, while the menu is still on.
    std::weak_ptr<const Template> north = Resources::LoadTemplate("City/North");
    Switch("Mission");
    Switch("Menu");
    ASSERT_FALSE(north.expired());
    EXPECT_EQ(Resources::LoadTemplate("City/North"), north.lock()) << "the next mission of the city reads it again";
    Switch("Mission");
    Switch("Menu");
    EXPECT_FALSE(north.expired());

    ASSERT_TRUE(Resources::LoadTemplate("City/South"));
    {
        LogCapture log;
        for (int i = 0; i < 3; ++i) Switch("Nowhere");
    }
    EXPECT_FALSE(north.expired()) << "a scene that could not be read is no switch";
    Switch("Mission");
    EXPECT_TRUE(north.expired());
}

TEST_F(TemplateCacheTest, AHeldTemplateStaysCachedAndIsReadAfreshOnceLetGo) {
    auto held = Resources::LoadTemplate("City/North");
    ASSERT_TRUE(held);
    for (const char* scene : {"Mission", "Menu", "Mission", "Menu"}) Switch(scene);
    EXPECT_EQ(Resources::LoadTemplate("City/North"), held);

    std::weak_ptr<const Template> weak = held;
    held.reset();
    for (const char* scene : {"Mission", "Menu", "Mission"}) Switch(scene);
    EXPECT_TRUE(weak.expired());
    auto again = Resources::LoadTemplate("City/North");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Root().at("name"), "North");
}

}  // namespace
}  // namespace engine
