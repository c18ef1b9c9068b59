// Pictures of every city in the crowd test scene, from a rooftop and from the street, saved under
// build/screenshots/ as city-<name>-vantage.png and city-<name>-street.png; each must show a city and its people.
// Through the scope at full zoom (7 degrees) on a person about 150 units away, as city-<name>-scope.png, that person
// must stand out of the fog. The rooftop and the scope are shot at both graphics qualities: Low (the scenery's baked
// shadow, people's flat ones) as city-<name>-vantage.png and -scope.png, High (the shadow map) as -vantage-high.png
// and -scope-high.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "RenderedGame.h"
#include "engine/core/GameObject.h"
#include "tests/render/ScopeTarget.h"
#include "engine/render/Graphics.h"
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

/// Shoots `file` at Low and, with `high`, the same frame at High beside it (FILE-high.png); gives the Low picture.
Picture ShootBoth(render_testing::RenderedGame& run, const std::string& file, bool high) {
    using engine::render::Graphics;
    Graphics::SetQuality(engine::render::GraphicsQuality::Low);
    Picture low = run.Shoot(file);
    if (high) {
        Graphics::SetQuality(engine::render::GraphicsQuality::High);
        Picture other = run.Shoot(file.substr(0, file.size() - 4) + "-high.png");
        EXPECT_GT(other.CountDifferentFromCorner(), run.size.x * run.size.y / 4) << "mostly sky at High: " << file;
    }
    Graphics::UseDeviceDefault();
    return low;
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
            Picture picture = ShootBoth(run, file, std::string(view) == "vantage");
            EXPECT_GT(picture.CountDifferentFromCorner(), size.x * size.y / 4) << "mostly sky: " << file;
            int inView = PeopleInView(*crowd, *camera, float(size.x) / float(size.y));
            ::testing::Test::RecordProperty(file, inView);
            if (people) {
                EXPECT_GE(inView, 3) << file;
            }
        }
        if (!people) continue;
        // The scope: from the rooftop, the person whose distance is nearest 150 units, held in the middle.
        ASSERT_TRUE(driver.Execute({"call", "CrowdTest", "CrowdTestController.UseVantage", std::to_string(city.vantage)}, error));
        glm::vec3 eye = camera->transform().position();
        engine::GameObject* target = render_testing::ScopeTarget(*crowd, eye, 150.0f);
        ASSERT_NE(target, nullptr);
        float fov = camera->fieldOfView;
        camera->fieldOfView = 7.0f;
        camera->transform().LookAt(target->transform().position() + glm::vec3(0, 0.9f, 0));
        std::string file = std::string("city-") + city.name + "-scope.png";
        Picture picture = ShootBoth(run, file, true);
        camera->fieldOfView = fov;
        ::testing::Test::RecordProperty(file + "-distance", static_cast<int>(glm::distance(eye, target->transform().position())));
        // The person fills about 70 pixels of height in the middle; they must differ plainly from what is around
        // the edges of the picture (fog, sky or far walls).
        auto* settings = engine::FindObjectOfType<engine::render::RenderSettings>();
        ASSERT_NE(settings, nullptr);
        glm::vec3 fog = glm::vec3(settings->fogColor) * 255.0f;
        int cx = size.x / 2, cy = size.y / 2, standingOut = 0;
        for (int y = cy - 40; y < cy + 40; ++y)
            for (int x = cx - 14; x < cx + 14; ++x) {
                const auto* px = picture.At(x, y);
                float d = std::abs(px[0] - fog.r) + std::abs(px[1] - fog.g) + std::abs(px[2] - fog.b);
                standingOut += d > 60.0f;
            }
        ::testing::Test::RecordProperty(file, standingOut);
        EXPECT_GT(standingOut, 150) << "the person at 150 units is lost in the fog: " << file;
    }
}

}  // namespace
