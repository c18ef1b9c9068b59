// Agents on the navigation mesh: path pending, arrival with zero velocity, time scale 0, disabled agents,
// a crowd that grows past its first size, and Detour running out of memory.
#include <gtest/gtest.h>

#include <cstdlib>

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNavTypes();
        // A 40 x 40 square with a wall across the middle that leaves a gap at x > 10.
        NavMeshGeometry g;
        g.AddBox({0, -0.5f, 0}, {40, 1, 40});
        g.AddBox({-5, 1.5f, 0}, {30, 3, 1});
        ASSERT_TRUE(NavMesh::Build(g));
    }
    void TearDown() override {
        world.Shutdown();
        NavMesh::Clear();
    }
    NavMeshAgent* Spawn(glm::vec3 at, const char* name = "Agent") {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    /// Steps until the agent has arrived the way the game tests it, or the frame limit runs out.
    static bool Arrived(const NavMeshAgent& a) {
        return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance + NavMeshAgent::kArrivalTolerance &&
               (!a.hasPath() || a.velocity() == glm::vec3(0.0f));
    }
    World world;
};

TEST_F(NavAgentTest, GoesFromPathPendingToAPathToArrivalWithZeroVelocity) {
    NavMeshAgent* a = Spawn({-5, 0, -10});
    a->speed = 4;
    a->stoppingDistance = 0.5f;
    world.Step(kFrame);
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({-5, 0, 10}));  // behind the wall: the path goes round by the gap
    EXPECT_TRUE(a->pathPending());
    EXPECT_FALSE(a->hasPath());

    world.Step(kFrame);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 30.0f);  // round the wall, longer than the straight 20

    int frames = 0;
    bool movedAlongZ = false;
    while (!Arrived(*a) && frames < 60 * 30) {
        world.Step(kFrame);
        ++frames;
        if (a->velocity() != glm::vec3(0.0f)) {
            glm::vec3 v = glm::normalize(a->velocity());
            // Facing follows the motion (allowing for the turn still under way).
            if (frames > 60) {
                EXPECT_GT(glm::dot(a->transform().forward(), v), 0.5f) << "frame " << frames;
            }
            movedAlongZ |= std::abs(v.z) > 0.5f;
        }
    }
    ASSERT_TRUE(Arrived(*a)) << "stuck at " << a->transform().position().x << ", " << a->transform().position().z;
    EXPECT_TRUE(movedAlongZ);
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
    EXPECT_LE(glm::distance(a->transform().position(), glm::vec3(-5, 0, 10)), 0.5f + NavMeshAgent::kArrivalTolerance);
    // It stays put with zero velocity.
    glm::vec3 at = a->transform().position();
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
    EXPECT_LT(glm::distance(a->transform().position(), at), 1e-4f);
}

TEST_F(NavAgentTest, DestinationAtItsOwnPositionArrivesOnceThePathIsComputed) {
    NavMeshAgent* a = Spawn({3, 0, -7});
    world.Step(kFrame);
    ASSERT_TRUE(a->SetDestination(a->transform().position()));
    EXPECT_TRUE(a->pathPending());
    EXPECT_FALSE(Arrived(*a));
    int frames = 0;
    while (a->pathPending() && frames < 10) {
        world.Step(kFrame);
        ++frames;
    }
    EXPECT_TRUE(Arrived(*a));
    EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
}

TEST_F(NavAgentTest, OffMeshDestinationIsRefused) {
    NavMeshAgent* a = Spawn({3, 0, -7});
    world.Step(kFrame);
    EXPECT_FALSE(a->SetDestination({500, 0, 500}));
    EXPECT_FALSE(a->pathPending());
}

TEST_F(NavAgentTest, AgentsFreezeAtTimeScaleZero) {
    NavMeshAgent* a = Spawn({12, 0, -10});
    world.Step(kFrame);
    a->SetDestination({12, 0, 10});
    for (int i = 0; i < 30; ++i) world.Step(kFrame);
    ASSERT_NE(a->velocity(), glm::vec3(0.0f));
    glm::vec3 at = a->transform().position();
    glm::quat facing = a->transform().rotation();
    Time::SetTimeScale(0);
    // Two overlapping agents created while frozen are not pushed apart either.
    NavMeshAgent* b = Spawn({-12, 0, -10});
    NavMeshAgent* c = Spawn({-11.8f, 0, -10});
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_EQ(a->transform().position(), at);
    EXPECT_EQ(a->transform().rotation(), facing);
    EXPECT_NEAR(glm::distance(b->transform().position(), c->transform().position()), 0.2f, 1e-4f);
    // A path asked for while frozen is still computed; the agent just does not walk it.
    a->SetDestination({14, 0, 10});
    world.Step(kFrame);
    EXPECT_FALSE(a->pathPending());
    EXPECT_EQ(a->transform().position(), at);
    Time::SetTimeScale(1);
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_GT(a->transform().position().z, at.z);
    EXPECT_GT(glm::distance(b->transform().position(), c->transform().position()), 0.3f);
}

TEST_F(NavAgentTest, DisabledAgentNeitherMovesNorBlocks) {
    NavMeshAgent* walker = Spawn({12, 0, -10}, "Walker");
    NavMeshAgent* idle = Spawn({12, 0, 5}, "Idle");
    world.Step(kFrame);
    walker->SetDestination({12, 0, 5});
    idle->SetDestination({12, 0, 15});
    idle->SetEnabled(false);
    glm::vec3 idleAt = idle->transform().position();
    for (int i = 0; i < 60 * 10 && !Arrived(*walker); ++i) world.Step(kFrame);
    // The walker reached the very spot where the disabled agent stands: it was not in the way.
    EXPECT_TRUE(Arrived(*walker));
    EXPECT_LT(glm::distance(walker->transform().position(), glm::vec3(12, 0, 5)), 0.2f);
    EXPECT_EQ(idle->transform().position(), idleAt);
    EXPECT_EQ(idle->velocity(), glm::vec3(0.0f));

    // Enabled again, it takes up its destination.
    walker->gameObject().SetActive(false);
    idle->SetEnabled(true);
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_GT(idle->transform().position().z, idleAt.z + 1.0f);
}

TEST_F(NavAgentTest, MovingTheObjectMovesTheAgentAndKeepsItsDestination) {
    NavMeshAgent* a = Spawn({12, 0, -10});
    world.Step(kFrame);
    a->SetDestination({12, 0, 10});
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    a->transform().SetPosition({14, 0, 8});
    world.Step(kFrame);
    EXPECT_LT(glm::distance(a->transform().position(), glm::vec3(14, 0, 8)), 0.2f);
    for (int i = 0; i < 60 * 5 && !Arrived(*a); ++i) world.Step(kFrame);
    EXPECT_TRUE(Arrived(*a));
    EXPECT_LT(glm::distance(a->transform().position(), glm::vec3(12, 0, 10)), 0.2f);
}

TEST_F(NavAgentTest, AgentsWaitingForAMeshAreAllPlacedWhenItComes) {
    NavMesh::Clear();
    std::vector<NavMeshAgent*> agents;
    const int count = NavMesh::CrowdCapacity() * 2 + 5;
    for (int i = 0; i < count; ++i) agents.push_back(Spawn({-18.0f + (i % 12) * 3.0f, 0, -18.0f + (i / 12) * 1.2f}));
    world.Step(kFrame);
    EXPECT_FALSE(agents[0]->isOnNavMesh());
    NavMeshGeometry g;
    g.AddBox({0, -0.5f, 0}, {40, 1, 40});
    ASSERT_TRUE(NavMesh::Build(g));
    world.Step(kFrame);
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavAgentTest, MoreAgentsThanTheFirstCrowdSizeAllMove) {
    std::vector<NavMeshAgent*> agents;
    const int count = NavMesh::CrowdCapacity() + 36;
    for (int i = 0; i < count; ++i) agents.push_back(Spawn({-18.0f + (i % 10) * 3.5f, 0, -18.0f + (i / 10) * 1.5f}));
    world.Step(kFrame);
    EXPECT_GE(NavMesh::CrowdCapacity(), count);
    for (NavMeshAgent* a : agents) {
        glm::vec3 p = a->transform().position();
        ASSERT_TRUE(a->SetDestination({p.x, 0, p.z + 3}));
    }
    std::vector<glm::vec3> start;
    for (NavMeshAgent* a : agents) start.push_back(a->transform().position());
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    for (std::size_t i = 0; i < agents.size(); ++i)
        EXPECT_GT(glm::distance(agents[i]->transform().position(), start[i]), 0.5f) << "agent " << i;
}

TEST(NavMeshBuildTest, SceneSourcesMakeTheMeshAndBuildingsBlockIt) {
    RegisterNavTypes();
    World world;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<NavMeshSource>()->size = {30, 1, 30};
    GameObject* house = GameObject::Create("House");
    house->transform().SetPosition({0, 3, 0});
    house->transform().localScale = {2, 1, 2};  // a 10 x 6 x 10 house from a 5 x 6 x 5 source
    house->AddComponent<NavMeshSource>()->size = {5, 6, 5};
    GameObject* hidden = GameObject::Create("Hidden");  // inactive sources are left out
    hidden->AddComponent<NavMeshSource>()->size = {1, 20, 30};
    hidden->SetActive(false);
    GameObject* razed = GameObject::Create("Razed");  // destroyed this frame: already out of the world
    razed->transform().SetPosition({10, 3, 10});
    razed->AddComponent<NavMeshSource>()->size = {4, 6, 4};
    Object::Destroy(razed);
    ASSERT_TRUE(NavMesh::BuildFromScene());
    glm::vec3 onMesh;
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 10}, onMesh, 0.5f));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.15f);
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, onMesh, 0.5f)) << onMesh.x << " " << onMesh.y << " " << onMesh.z;  // inside the house
    EXPECT_FALSE(NavMesh::SamplePosition({14.95f, 0, 0}, onMesh, 0.1f));  // kept off the edge by the radius

    GameObject* o = GameObject::Create("Walker");
    o->transform().SetPosition({0, 0, -10});
    auto* a = o->AddComponent<NavMeshAgent>();
    world.Step(kFrame);
    ASSERT_TRUE(a->SetDestination({0, 0, 10}));
    world.Step(kFrame);
    EXPECT_GT(a->remainingDistance(), 21.0f);  // round the house, not through it
    world.Shutdown();
    NavMesh::Clear();
}

TEST(NavMeshBuildTest, NothingWalkableIsReported) {
    LogCapture log;
    EXPECT_FALSE(NavMesh::Build({}));
    EXPECT_FALSE(NavMesh::HasMesh());
    EXPECT_TRUE(log.Contains("navigation mesh"));
}

/// While installed, the first of Detour's allocations of one size fails, as it would on a phone out of memory.
class FailingDetourAlloc {
public:
    explicit FailingDetourAlloc(std::size_t size) {
        failing = size;
        dtAllocSetCustom(&Alloc, &std::free);
    }
    ~FailingDetourAlloc() { dtAllocSetCustom(nullptr, nullptr); }

private:
    static void* Alloc(std::size_t size, dtAllocHint) {
        if (size != failing) return std::malloc(size);
        failing = 0;
        return nullptr;
    }
    static inline std::size_t failing = 0;
};

TEST(NavMeshBuildTest, DetourOutOfMemoryIsLoggedAndAgentsWait) {
    struct Case {
        const char* what;
        std::size_t size;
        bool meshKept;
        const char* logged;
    };
    // The path query is left out: it has the mesh's size here, and the mesh's own tiles come between them.
    const Case cases[] = {
        {"mesh", sizeof(dtNavMesh), false, "the Detour mesh could not be created"},
        {"crowd", sizeof(dtCrowd), true, "the crowd could not be created"},
    };
    RegisterNavTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        LogCapture log;
        NavMeshGeometry g;
        g.AddBox({0, -0.5f, 0}, {40, 1, 40});
        {
            FailingDetourAlloc failing(c.size);
            EXPECT_EQ(NavMesh::Build(g), c.meshKept);
        }
        EXPECT_EQ(NavMesh::HasMesh(), c.meshKept);
        EXPECT_TRUE(log.Contains(c.logged));
        // An agent asked to walk waits where it stands instead of reaching for what is missing.
        GameObject* o = GameObject::Create("Agent");
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->SetDestination({10, 0, 10});
        for (int i = 0; i < 30; ++i) world.Step(kFrame);
        EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
        world.Shutdown();
        NavMesh::Clear();
    }
}

}  // namespace
