// The city environments in the crowd test scene: streets the navigation mesh covers and joins up, street
// points on the mesh, rooftop vantages above it, light and fog; and the crowd that walks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <DetourNavMeshQuery.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/sandbox/CrowdTestController.h"
#include "tests/scenario/ScenarioFixture.h"

namespace {

using engine::GameObject;

// Drives the crowd test scene through script commands and then inspects the live objects, the
// navigation mesh and the log. Each test starts with Open, which launches the game, loads the
// scene and puts one city in it; the controller it returns leads to the environment, the vantages
// and the crowd. Joined asks Detour directly whether two points are connected. The mesh is reached
// through static calls and is that of the current city, so values to compare across a switch must
// be read before it.
class City : public scenario::ScenarioTest {
protected:
    game::CrowdTestController* Open(const std::string& environment) {
        Launch();
        Run("load CrowdTest\ncall CrowdTest CrowdTestController.SetEnvironment " + environment + "\nframes 1");
        auto* controller = engine::FindObjectOfType<game::CrowdTestController>();
        // This expectation does not stop the test, so a null controller is still returned and
        // callers assert on it before use.
        EXPECT_NE(controller, nullptr);
        return controller;
    }
};

/// True when a path along the mesh joins `from` to `to` without stopping short.
bool Joined(const glm::vec3& from, const glm::vec3& to) {
    // Both ends are first snapped to the nearest polygon within half a unit on each axis. A
    // reference that stays zero means there is no mesh near that point, and the answer is false.
    dtNavMeshQuery* query = engine::NavSystem::Get().query();
    dtQueryFilter filter;
    const float extents[3] = {0.5f, 0.5f, 0.5f};
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    query->findNearestPoly(&from.x, extents, &filter, &a, pa);
    query->findNearestPoly(&to.x, extents, &filter, &b, pb);
    if (!a || !b) return false;
    dtPolyRef path[2048];
    int count = 0;
    dtStatus status = query->findPath(a, b, pa, pb, &filter, path, &count, 2048);
    // Detour also reports success for a partial path, which ends at the reachable polygon closest
    // to the goal. Only a last polygon equal to the goal's proves the connection. A route cut off
    // at the 2048 polygons of the buffer fails the same comparison.
    return dtStatusSucceed(status) && count > 0 && path[count - 1] == b;
}

const char* const kCities[] = {"Environments/PortCalder", "Environments/Castelmora", "Environments/Meridian"};

TEST_F(City, EveryCityHasJoinedStreetsRooftopsLightAndFog) {
    for (const char* path : kCities) {
        SCOPED_TRACE(path);
        auto* controller = Open(path);
        ASSERT_NE(controller, nullptr);
        GameObject* env = controller->environment();
        ASSERT_NE(env, nullptr);
        ASSERT_TRUE(engine::NavMesh::HasMesh());
        const float ground = env->transform().position().y;  // the city stands on its walking ground

        auto spawns = GameObject::FindGameObjectsWithTag("Spawn");
        auto initial = GameObject::FindGameObjectsWithTag("InitialS");
        EXPECT_GE(spawns.size(), 10u);
        EXPECT_GE(initial.size(), 10u);
        glm::vec3 onMesh;
        for (auto* list : {&spawns, &initial})
            for (GameObject* point : *list) {
                glm::vec3 p = point->transform().position();
                EXPECT_TRUE(engine::NavMesh::SamplePosition(p, onMesh, 0.3f))
                    << point->tag << " at " << p.x << ", " << p.z << " is off the streets";
                // Every point is tested against the first spawn only. That is enough to show one
                // connected network without trying all pairs.
                EXPECT_TRUE(Joined(spawns.front()->transform().position(), p))
                    << point->tag << " at " << p.x << ", " << p.z << " cannot be walked to";
            }

        auto roofs = controller->Vantages();
        EXPECT_GE(roofs.size(), 2u);
        for (GameObject* roof : roofs) {
            glm::vec3 p = roof->transform().position();
            EXPECT_GT(p.y, 6.0f) << roof->Path();
            // Looking out over the streets, not at the sky.
            EXPECT_LT(roof->transform().forward().y, 0.0f) << roof->Path();
            // The vantage is dropped to ground height before sampling, because the search reaches
            // only 0.3 and would find nothing from the roof in any case. A hit down there would
            // mean walkable street under the vantage.
            EXPECT_FALSE(engine::NavMesh::SamplePosition({p.x, ground, p.z}, onMesh, 0.3f))
                << roof->Path() << " stands over a street, not a building";
        }
        GameObject* street = env->FindChild("StreetView");
        ASSERT_NE(street, nullptr);
        glm::vec3 s = street->transform().position();
        // The same drop to ground height as for the roofs, with the opposite demand: here there
        // must be mesh underneath.
        EXPECT_TRUE(engine::NavMesh::SamplePosition({s.x, ground, s.z}, onMesh, 0.3f)) << "the street view is in a wall";

        auto* settings = env->GetComponent<engine::render::RenderSettings>();
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(settings->fog);
        EXPECT_NE(env->GetComponentInChildren<engine::render::Light>(), nullptr);
    }
}

TEST_F(City, CamerasStandOnTheRoofAndInTheStreet) {
    auto* controller = Open("Environments/Castelmora");
    ASSERT_NE(controller, nullptr);
    auto* camera = engine::FindObjectOfType<engine::render::Camera>();
    ASSERT_NE(camera, nullptr);
    Run("call CrowdTest CrowdTestController.UseVantage 1");
    GameObject* roof = controller->Vantages().at(1);
    // Index 1 is the second vantage, the same one the command chose. The camera ends up 1.7 away
    // from the roof's marker, whereas the street camera below sits exactly on its own.
    EXPECT_NEAR(glm::distance(camera->transform().position(), roof->transform().position()), 1.7f, 1e-3f);
    Run("call CrowdTest CrowdTestController.UseStreetCamera");
    GameObject* street = controller->environment()->FindChild("StreetView");
    EXPECT_NEAR(glm::distance(camera->transform().position(), street->transform().position()), 0.0f, 1e-3f);
}

TEST_F(City, SwitchingCitiesLeavesOneCityAndItsMesh) {
    auto* controller = Open("Environments/PortCalder");
    ASSERT_NE(controller, nullptr);
    // Read before the switch, since the same call answers for Meridian afterwards.
    int portPolygons = engine::NavMesh::PolygonCount();
    // The height comes from Port Calder's ground and the same point is sampled again in Meridian,
    // so the second check also relies on both cities having their ground within reach of that
    // height.
    const glm::vec3 harbour(0.0f, controller->environment()->transform().position().y, 40.0f);
    glm::vec3 onMesh;
    EXPECT_FALSE(engine::NavMesh::SamplePosition(harbour, onMesh, 0.3f));
    Run("call CrowdTest CrowdTestController.SetEnvironment Environments/Meridian\nframes 1");
    // A second RenderSettings would mean that the old city's objects are still in the scene next
    // to the new ones.
    EXPECT_EQ(engine::FindObjectsOfType<engine::render::RenderSettings>().size(), 1u);
    EXPECT_EQ(controller->environment()->name, "Meridian");
    EXPECT_NE(engine::NavMesh::PolygonCount(), portPolygons);
    EXPECT_EQ(GameObject::Find("PortCalder"), nullptr);
    // Harbour water at (0, 40) is a street in Meridian: the mesh is the new city's.
    EXPECT_TRUE(engine::NavMesh::SamplePosition(harbour, onMesh, 0.3f));
}

TEST_F(City, WithoutThePersonTemplateTheStreetsStayEmptyWithOneLine) {
    auto* controller = Open("Environments/PortCalder");
    ASSERT_NE(controller, nullptr);
    // Capturing starts after the scene is open, so lines from loading it are not counted.
    engine::LogCapture log;
    controller->PersonTemplate = "Citizen/nobody-here";
    // Twenty people are asked for and one line is expected, so the missing template must be logged
    // once per request and not once per person.
    controller->SetPeople(20);
    EXPECT_TRUE(controller->crowd().empty());
    int lines = 0;
    for (const auto& line : log.Lines()) lines += line.find("Citizen/nobody-here") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST_F(City, TheCrowdWalksAndFindsNewDestinations) {
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets/Resources/Citizen/tall-l.json"))
        << "the person template is missing";
    auto* controller = Open("Environments/Castelmora");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->crowd().size(), 50u);
    ASSERT_GT(controller->Radius, 0.0f) << "the scene keeps its crowd near the square";
    // Start positions are kept by index and compared with the same index after the run, so the
    // crowd must keep its order and size while it walks.
    std::vector<glm::vec3> start;
    for (const auto& p : controller->crowd()) {
        start.push_back(p.Get()->transform().position());
        // Distance is measured on the ground plane from the world origin, leaving out height, with
        // one unit of slack over the radius. The destinations below are held to the same limit.
        EXPECT_LT(glm::length(glm::vec2(start.back().x, start.back().z)), controller->Radius + 1.0f);
        glm::vec3 to = p.Get()->GetComponent<engine::NavMeshAgent>()->destination();
        EXPECT_LT(glm::length(glm::vec2(to.x, to.z)), controller->Radius + 1.0f);
    }
    Run("frames 600");  // ten seconds: short trips are over, their walkers are off again
    int moved = 0, walking = 0;
    for (std::size_t i = 0; i < start.size(); ++i) {
        GameObject* p = controller->crowd()[i].Get();
        ASSERT_NE(p, nullptr);
        // The comparison adds 0 or 1. More than three units from the start counts as moved, so
        // someone who walked a loop and came back near the start does not.
        moved += glm::distance(p->transform().position(), start[i]) > 3.0f;
        auto* agent = p->GetComponent<engine::NavMeshAgent>();
        // A path still being computed counts as walking, because an agent just given a new
        // destination may not have its path yet.
        walking += agent->pathPending() || agent->hasPath();
        auto* animator = p->GetComponentInChildren<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->GetBool("Walk"));
    }
    // Dressed from the pool, so the crowd is not fifty copies of one person.
    std::set<const engine::render::Material*> bodies;
    // Materials are told apart by address, so eight entries mean eight different material objects
    // in use. A renderer without a material would enter as null, which is checked separately.
    for (const auto& p : controller->crowd())
        if (auto* skin = p.Get()->GetComponentInChildren<engine::render::SkinnedMeshRenderer>()) bodies.insert(skin->material.get());
    EXPECT_GE(bodies.size(), 8u);
    EXPECT_EQ(bodies.count(nullptr), 0u);
    // 45 of 50 leaves room for five people who happen to be near their start or between two trips
    // at the moment of the count.
    EXPECT_GE(moved, 45);
    EXPECT_GE(walking, 45) << "people who arrived were not sent on";
}

}  // namespace
