// Ray casts against colliders: closest and all hits with layer masks, switching colliders, following transforms.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Casts rays into small scenes of colliders and checks which object is hit, at what distance and
// with what normal. Each test builds its objects through Make or GameObject::Create, then reads
// the outcome through the static Physics calls, which find the colliders without being handed the
// world. Most casts run along +Z, so an expected distance is the object's z minus its half depth
// or radius. Casts follow directly after moves, toggles and shape changes; only destroyed objects
// get a world step first.
class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPhysicsTypes(); }

    // Builds one object with a single collider and hands back the collider; tests reach the object
    // through gameObject(). The layer must be a known name, since NameToLayer answers -1 for
    // others and that would be stored as the layer.
    template <class C>
    C* Make(const char* name, glm::vec3 pos, const char* layer = "Default") {
        GameObject* o = GameObject::Create(name);
        o->layer = Layers::NameToLayer(layer);
        o->transform().SetPosition(pos);
        return o->AddComponent<C>();
    }
    // gtest makes a new fixture for each test, so each test starts with its own world and no
    // colliders from the one before.
    World world;
};

TEST_F(RaycastTest, LayerNamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::LayerToName(Layers::NameToLayer("PossibleTarget")), "PossibleTarget");
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask({"PossibleTarget", "Shootable"}),
              (1 << Layers::kPossibleTarget) | (1 << Layers::kShootable));
    LogCapture log;
    // An unknown name adds no bit and is logged, while the known names in the same list still
    // count. Shifting by its index of -1 would be undefined behaviour, so the lookup result cannot
    // go straight into the mask.
    EXPECT_EQ(LayerMask::GetMask({"Nope", "UI"}), 1 << Layers::kUI);
    EXPECT_TRUE(log.Contains("Nope"));
}

TEST_F(RaycastTest, ClosestAndAllHitsHonourTheMask) {
    // Along +Z: a wall on Default at 5, a person on PossibleTarget at 10, another at 20.
    Make<BoxCollider>("Wall", {0, 0, 5});
    Make<CapsuleCollider>("Near", {0, 0, 10}, "PossibleTarget");
    Make<SphereCollider>("Far", {0, 0, 20}, "PossibleTarget");
    const int targets = LayerMask::GetMask({"PossibleTarget"});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Wall");
    // The default box is one unit deep, so its near face lies at 5 - 0.5 = 4.5, and the normal
    // points back toward the ray's start.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // The direction has length 2, yet the distance below is still in world units: 10 - 0.5 = 9.5.
    // Without normalising, the ray parameter would be 4.75. The mask also lets the ray pass
    // through the nearer wall.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 1000, targets));
    EXPECT_EQ(hit.gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // Hits come sorted from near to far, so index 0 is the capsule at 10 and index 1 the sphere at
    // 20, whose surface starts at 19.5.
    auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 1000, targets);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject()->name, "Near");
    EXPECT_EQ(all[1].gameObject()->name, "Far");
    EXPECT_NEAR(all[1].distance, 19.5f, 1e-3f);

    // With neither length nor mask given, the wall counts too, which makes three.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 3u);
    // Length is honoured: 15 reaches only the wall and the near person.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 15).size(), 2u);
    // Nothing on the masked layer, a zero direction, a negative length: no hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 1000, LayerMask::GetMask({"Shootable"})));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, -1).empty());
    // Sideways of everything.
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
}

// Hits at one distance came in the order of the colliders' addresses, which differ from run to run.
TEST_F(RaycastTest, AllHitsAtOneDistanceComeInTheOrderTheCollidersJoined) {
    std::vector<std::string> joined;
    for (int i = 0; i < 8; ++i) {
        joined.push_back("Box" + std::to_string(i));
        Make<BoxCollider>(joined.back().c_str(), {0, 0, 5});
    }
    std::vector<std::string> order;
    for (const RaycastHit& hit : Physics::RaycastAll({0, 0, 0}, {0, 0, 1})) order.push_back(hit.gameObject()->name);
    EXPECT_EQ(order, joined);
}

// Three ways to take a collider out of play: disabling the component, deactivating its object and
// destroying the object. Box A stands in front of B on the same line, so a hit on B proves that A
// was skipped.
TEST_F(RaycastTest, DisabledOrInactiveCollidersAreNotHit) {
    auto* a = Make<BoxCollider>("A", {0, 0, 5});
    Make<BoxCollider>("B", {0, 0, 10});
    RaycastHit hit;

    a->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "B");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 1u);

    a->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "A");

    a->gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "B");
    // A is made active again before it is destroyed, so that the last miss can only come from the
    // destruction.
    a->gameObject().SetActive(true);

    Object::Destroy(&a->gameObject());
    // The step lets the destruction take effect before the cast. The pointer a must not be used
    // from here on.
    world.Step(1.0 / 60);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "B");
}

TEST_F(RaycastTest, CollidersFollowTheirTransformsAndCentre) {
    auto* box = Make<BoxCollider>("Box", {0, 0, 5});
    RaycastHit hit;
    // No world step follows the move, so the cast itself has to see the new position: the old
    // place is empty and the new one is hit.
    box->transform().SetPosition({10, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));

    // A child collider under a scaled, turned parent: scale grows the box, the centre is local.
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({0, 0, 20});
    parent->transform().localScale = glm::vec3(4.0f);
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* child = GameObject::Create("Child", parent);
    auto* c = child->AddComponent<BoxCollider>();
    // The centre goes through the parent's scale and turn: (0, 1, 0) becomes 4 units up, so the
    // box is centred at (0, 4, 20). Its side grows from 1 to 4, giving x from -2 to 2, y from 2 to
    // 6 and z from 18 to 22. The quarter turn leaves these extents as they are.
    c->center = {0, 1, 0};
    // x = 1.9 lies inside the scaled half width of 2 but outside the unscaled 0.5, so this hit
    // depends on the scale. The front face is at 20 - 2 = 18.
    ASSERT_TRUE(Physics::Raycast({1.9f, 4.0f, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Child");
    EXPECT_NEAR(hit.distance, 18.0f, 1e-3f);
    // 6.5 is just above the box's top at 6.
    EXPECT_FALSE(Physics::Raycast({0, 6.5f, 0}, {0, 0, 1}, hit));
}

// A mesh collider without a mesh is legal and is simply never hit. SetMesh can then be called at
// any time, also while the collider is disabled, and replaces the earlier triangles as a whole.
TEST_F(RaycastTest, MeshColliderTakesItsShapeAtRunTime) {
    auto* mc = Make<MeshCollider>("Mesh", {0, 0, 5}, "Shootable");
    const int shootable = LayerMask::GetMask({"Shootable"});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, shootable));

    // One quad in the XY plane, 2 x 2, and a broken triangle that is dropped.
    std::vector<glm::vec3> v{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    // Index 9 is beyond the four vertices. Only the triangle that uses it is dropped, with a log
    // line, and the two good ones remain.
    std::vector<std::uint32_t> idx{0, 1, 2, 0, 2, 3, 0, 1, 9};
    LogCapture log;
    mc->SetMesh(v, idx);
    EXPECT_TRUE(log.Contains("out of range"));
    EXPECT_EQ(mc->TriangleCount(), 2u);
    // The point (0.5, 0.5) lies on the diagonal shared by both triangles, so the ray must not slip
    // through the seam between them.
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, 0}, {0, 0, 1}, hit, 100, shootable));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    // The winding of the quad gives a geometric normal of +Z. The reported one is turned to face
    // the ray, hence -1 here and +1 from the other side.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // From behind as well, with the normal toward that side.
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.5f, 10}, {0, 0, -1}, hit, 100, shootable));
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit, 100, shootable));

    // A new shape replaces the old one at once; set while disabled, it counts once enabled.
    mc->SetEnabled(false);
    // The quad now spans x from 2 to 4, so 3.5 hits the new shape and 0.5 would only hit the old
    // one.
    for (auto& p : v) p.x += 3;
    mc->SetMesh(v, idx);
    EXPECT_FALSE(Physics::Raycast({3.5f, 0, 0}, {0, 0, 1}, hit, 100, shootable));
    mc->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({3.5f, 0, 0}, {0, 0, 1}, hit, 100, shootable));
    EXPECT_FALSE(Physics::Raycast({0.5f, 0.5f, 0}, {0, 0, 1}, hit, 100, shootable));
}

/// A flat grid of `cells` x `cells` quads over [-1, 1] in x and y, at z = 0.
void Grid(int cells, std::vector<glm::vec3>& v, std::vector<std::uint32_t>& idx) {
    v.clear();
    idx.clear();
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x) v.push_back({-1.0f + 2.0f * x / cells, -1.0f + 2.0f * y / cells, 0.0f});
    auto at = [&](int x, int y) { return static_cast<std::uint32_t>(y * (cells + 1) + x); };
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
            idx.insert(idx.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)});
}

TEST_F(RaycastTest, ANewPoseOfTheSameMeshMovesItsHitsAtOnce) {
    // Both kinds of mesh shape: a small list tested triangle by triangle, and one above the limit with a tree.
    for (int cells : {1, 30}) {
        SCOPED_TRACE(cells);
        GameObject* parent = GameObject::Create("Parent");
        parent->transform().SetPosition({0, 0, 5});
        parent->transform().localScale = glm::vec3(2.0f);
        GameObject* child = GameObject::Create("Mesh", parent);
        child->layer = Layers::NameToLayer("Shootable");
        auto* mc = child->AddComponent<MeshCollider>();
        const int shootable = LayerMask::GetMask({"Shootable"});
        std::vector<glm::vec3> v;
        std::vector<std::uint32_t> idx;
        Grid(cells, v, idx);
        mc->SetMesh(v, idx);
        EXPECT_EQ(mc->TriangleCount() > MeshCollider::kTriangleListLimit, cells == 30);
        RaycastHit hit;
        // The parent's scale doubles the grid: 1.5 across is on it.
        ASSERT_TRUE(Physics::Raycast({1.5f, 1.5f, 0}, {0, 0, 1}, hit, 100, shootable));
        EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

        // Moved well outside the first pose's bounds (x + 3, z + 1 locally: + 6 and + 2 in the world).
        for (auto& p : v) p += glm::vec3(3, 0, 1);
        mc->SetMesh(v, idx);
        EXPECT_FALSE(Physics::Raycast({1.5f, 1.5f, 0}, {0, 0, 1}, hit, 100, shootable));
        ASSERT_TRUE(Physics::Raycast({7.5f, 1.5f, 0}, {0, 0, 1}, hit, 100, shootable));
        EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
        auto all = Physics::RaycastAll({7.5f, 1.5f, 0}, {0, 0, 1}, 100, shootable);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].collider, mc);

        // Posed while switched off, it is hit in that pose once switched on.
        mc->SetEnabled(false);
        for (auto& p : v) p.y -= 4;
        mc->SetMesh(v, idx);
        EXPECT_FALSE(Physics::Raycast({7.5f, -6.5f, 0}, {0, 0, 1}, hit, 100, shootable));
        mc->SetEnabled(true);
        EXPECT_TRUE(Physics::Raycast({7.5f, -6.5f, 0}, {0, 0, 1}, hit, 100, shootable));
        EXPECT_FALSE(Physics::Raycast({7.5f, 1.5f, 0}, {0, 0, 1}, hit, 100, shootable));
        Object::Destroy(parent);
        world.Step(1.0 / 60);
    }
}

TEST_F(RaycastTest, CollidersFromATemplateKeepTheirFieldsLayerAndEnabledFlag) {
    std::string pattern = (std::filesystem::temp_directory_path() / "longshot-physics-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer, and
    // pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path root = pattern, previous = Resources::AssetsRoot();
    std::filesystem::create_directories(root / "Resources");
    // A person-like template: a coarse capsule on PossibleTarget (8), a disabled box on Shootable (9) below it.
    std::ofstream(root / "Resources/person.json") << R"({ "name": "Person", "layer": 8,
        "components": [ { "type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8 } ],
        "children": [ { "name": "Body", "layer": 9, "components": [
            { "type": "BoxCollider", "enabled": false, "center": [0, 1, 0], "size": [0.5, 2, 0.3] } ] } ] })";
    Resources::SetAssetsRoot(root);
    // Emptied after the root changes, so the template is read from the new folder; emptied again
    // at the end, so that later tests do not find this one's person.
    Resources::ClearCache();
    auto tmpl = Resources::LoadTemplate("person");
    ASSERT_NE(tmpl, nullptr);
    GameObject* person = Instantiate(*tmpl, glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1.0f, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"PossibleTarget"})));
    EXPECT_EQ(hit.gameObject(), person);
    // The capsule reaches from y = 0 to 1.8. At y = 1 the ray meets its straight side, so the
    // distance is 10 - 0.4 = 9.6; at 1.9 it passes overhead.
    EXPECT_NEAR(hit.distance, 9.6f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 1.9f, 0}, {0, 0, 1}, hit, 100, LayerMask::GetMask({"PossibleTarget"})));
    const int shootable = LayerMask::GetMask({"Shootable"});
    EXPECT_FALSE(Physics::Raycast({0, 1.0f, 0}, {0, 0, 1}, hit, 100, shootable));
    auto* box = person->FindChild("Body")->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    box->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast({0, 1.0f, 0}, {0, 0, 1}, hit, 100, shootable));
    // The box is 0.3 deep, so its face is at 10 - 0.15 = 9.85. The hit shows that size and layer
    // survived while the collider was disabled.
    EXPECT_NEAR(hit.distance, 9.85f, 1e-3f);
    Resources::SetAssetsRoot(previous);
    Resources::ClearCache();
    std::filesystem::remove_all(root);
}

}  // namespace

TEST_F(RaycastTest, AllHitsReportsWhatLiesBeyondANearHitFoundFirst) {
    // Every order of creation, so whichever the broadphase meets first: each collider on the line is reported.
    const char* orders[][3] = {{"A", "B", "C"}, {"C", "B", "A"}, {"B", "C", "A"}};
    const std::map<std::string, float> at = {{"A", 2}, {"B", 6}, {"C", 12}};
    for (auto& order : orders) {
        std::vector<GameObject*> made;
        for (const char* name : order) made.push_back(&Make<CapsuleCollider>(name, {0, 0, at.at(name)})->gameObject());
        auto all = Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, 100);
        ASSERT_EQ(all.size(), 3u) << order[0] << order[1] << order[2];
        EXPECT_EQ(all[0].gameObject()->name, "A");
        EXPECT_EQ(all[2].gameObject()->name, "C");
        // All rounds share one world, so each one clears its capsules and steps. Otherwise the
        // next round would find the old ones as well and count more than three.
        for (GameObject* o : made) Object::Destroy(o);
        world.Step(1.0 / 60);
    }
}
