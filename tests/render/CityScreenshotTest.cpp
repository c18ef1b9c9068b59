// Pictures of every city in the crowd test scene, from a rooftop and from the street, saved under
// build/screenshots/ as city-<name>-vantage.png and city-<name>-street.png; each must show a city and its people.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "RenderedGame.h"
#include "engine/core/GameObject.h"
#include "engine/render/SceneComponents.h"
#include "game/sandbox/CrowdTestController.h"

namespace {

using render_testing::Picture;

/// People whose middle falls inside the camera's picture.
int PeopleInView(const game::CrowdTestController& crowd, const engine::render::Camera& camera, float aspect) {
    glm::mat4 clip = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    int n = 0;
    for (const auto& person : crowd.crowd()) {
        engine::GameObject* p = person.Get();
        if (!p) continue;
        glm::vec4 c = clip * glm::vec4(p->transform().position() + glm::vec3(0, 0.9f, 0), 1.0f);
        if (c.w > 0 && std::abs(c.x) < c.w && std::abs(c.y) < c.w) ++n;
    }
    return n;
}

TEST(CityScreenshots, EveryCityFromARooftopAndFromTheStreet) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("city-shots"));
    app::Driver& driver = *run.driver;
    glm::ivec2 size = run.size;
    std::string error;
    ASSERT_TRUE(driver.Execute({"load", "CrowdTest"}, error)) << error;
    const bool people = std::filesystem::exists(std::filesystem::path(LONGSHOT_SOURCE_DIR) /
                                                "assets/Resources/Citizen/tall-l.json");

    const struct { const char* environment; const char* name; int vantage; } cities[] = {
        {"Environments/PortCalder", "portcalder", 3},
        {"Environments/Castelmora", "castelmora", 3},
        {"Environments/Meridian", "meridian", 3},
    };
    for (const auto& city : cities) {
        SCOPED_TRACE(city.name);
        ASSERT_TRUE(driver.Execute({"call", "CrowdTest", "CrowdTestController.SetEnvironment", city.environment}, error))
            << error;
        driver.Frames(240);  // four seconds: the crowd is spread out and walking
        auto* crowd = engine::FindObjectOfType<game::CrowdTestController>();
        auto* camera = engine::FindObjectOfType<engine::render::Camera>();
        ASSERT_NE(crowd, nullptr);
        ASSERT_NE(camera, nullptr);
        for (const char* view : {"vantage", "street"}) {
            SCOPED_TRACE(view);
            std::vector<std::string> call = {"call", "CrowdTest", "CrowdTestController.UseStreetCamera"};
            if (std::string(view) == "vantage")
                call = {"call", "CrowdTest", "CrowdTestController.UseVantage", std::to_string(city.vantage)};
            ASSERT_TRUE(driver.Execute(call, error)) << error;
            driver.Frames(1);
            std::string file = std::string("city-") + city.name + "-" + view + ".png";
            Picture picture = run.Shoot(file);
            EXPECT_GT(picture.CountDifferentFromCorner(), size.x * size.y / 4) << "mostly sky: " << file;
            int inView = PeopleInView(*crowd, *camera, float(size.x) / float(size.y));
            ::testing::Test::RecordProperty(file, inView);
            if (people) {
                EXPECT_GE(inView, 3) << file;
            }
        }
    }
}

}  // namespace
