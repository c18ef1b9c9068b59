// Searches over the live scenes: by tag (active objects only), by name and path, and components in children.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

// Builds one small scene tree for each test and checks which objects every kind of search returns
// and in what order. The answer turns on whether an object is active in the hierarchy, not just by
// its own flag, and on where it stands in the tree. SetUp fills the pointers the tests compare
// against. The tests then toggle, destroy or add components to those objects and search again, so
// later expectations in a test rest on its earlier steps.
class Marker : public Component {};

class SearchTest : public ::testing::Test {
protected:
    // Level
    //   Guard (Enemy)          active
    //   Hidden (inactive)
    //     Sleeper (Enemy)      active itself, inactive in the hierarchy
    //       Deep
    //   Squad
    //     Sniper (Enemy)       active
    //   Off (Enemy, inactive)
    // Keeper (Enemy)           persistent
    void SetUp() override {
        level = GameObject::Create("Level");
        guard = Make("Guard", level, "Enemy");
        hidden = Make("Hidden", level, "Untagged");
        sleeper = Make("Sleeper", hidden, "Enemy");
        deep = Make("Deep", sleeper, "Untagged");
        squad = Make("Squad", level, "Untagged");
        sniper = Make("Sniper", squad, "Enemy");
        off = Make("Off", level, "Enemy");
        // Only Hidden's own flag is cleared here. Sleeper and Deep keep theirs, so they are
        // inactive through their parent alone.
        hidden->SetActive(false);
        off->SetActive(false);
        keeper = GameObject::Create("Keeper");
        keeper->tag = "Enemy";
        keeper->DontDestroyOnLoad();
    }
    static GameObject* Make(const char* name, GameObject* parent, const char* tag) {
        GameObject* o = GameObject::Create(name, parent);
        o->tag = tag;
        return o;
    }

    // A member, so it exists before SetUp creates the first object, and each test gets a new one.
    World world;
    GameObject *level, *guard, *hidden, *sleeper, *deep, *squad, *sniper, *off, *keeper;
};

TEST_F(SearchTest, TagSearchReturnsActiveObjectsOnly) {
    auto enemies = GameObject::FindGameObjectsWithTag("Enemy");
    // Comparing vectors checks the order too. Sleeper is missing because of its parent, Off
    // because of its own flag.
    EXPECT_EQ(enemies, (std::vector<GameObject*>{guard, sniper, keeper}));
    EXPECT_EQ(GameObject::FindGameObjectWithTag("Enemy"), guard);
    EXPECT_EQ(GameObject::FindGameObjectWithTag("Nobody"), nullptr);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Nobody").empty());

    guard->SetActive(false);
    // Activating the parent is enough to bring Sleeper back, and it is listed ahead of Sniper, as
    // in the tree.
    hidden->SetActive(true);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{sleeper, sniper, keeper}));

    // An object being destroyed is no longer found, even before the end of the frame.
    Object::Destroy(sniper);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{sleeper, keeper}));
}

TEST_F(SearchTest, FindByNameAndPathSeesActiveObjectsOnly) {
    EXPECT_EQ(GameObject::Find("Sniper"), sniper);
    EXPECT_EQ(GameObject::Find("Level/Squad/Sniper"), sniper);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(GameObject::Find("Sleeper"), nullptr);
    EXPECT_EQ(GameObject::Find("Level/Hidden/Sleeper"), nullptr);
    EXPECT_EQ(GameObject::Find("Off"), nullptr);
    EXPECT_EQ(GameObject::Find("Level/Squad/Nobody"), nullptr);
}

TEST_F(SearchTest, FindPathSeesInactiveObjects) {
    EXPECT_EQ(GameObject::FindPath("Level/Hidden/Sleeper/Deep"), deep);
    EXPECT_EQ(GameObject::FindPath("Level/Off"), off);
    EXPECT_EQ(GameObject::FindPath("Level"), level);
    EXPECT_EQ(GameObject::FindPath("Keeper"), keeper);
    EXPECT_EQ(GameObject::FindPath("Level/Hidden/Nobody"), nullptr);
    EXPECT_EQ(GameObject::FindPath("Sleeper"), nullptr);  // paths run from a root
    // The path is relative to Level, so it leaves out "Level" itself, unlike the FindPath calls
    // above.
    EXPECT_EQ(level->FindChild("Hidden/Sleeper"), sleeper);
    EXPECT_EQ(deep->Path(), "Level/Hidden/Sleeper/Deep");
}

TEST_F(SearchTest, GetComponentInChildrenSkipsInactiveUnlessAsked) {
    auto* deepMarker = deep->AddComponent<Marker>();
    EXPECT_EQ(level->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(level->GetComponentInChildren<Marker>(true), deepMarker);
    EXPECT_EQ(level->GetComponentsInChildren<Marker>().size(), 0u);

    auto* sniperMarker = sniper->AddComponent<Marker>();
    EXPECT_EQ(level->GetComponentInChildren<Marker>(), sniperMarker);
    EXPECT_EQ(level->GetComponentInChildren<Marker>(true), deepMarker);  // depth first, in child order
    EXPECT_EQ(level->GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{deepMarker, sniperMarker}));

    // The search starts with the object itself, so Level's own marker now comes before those of
    // its children.
    auto* own = level->AddComponent<Marker>();
    EXPECT_EQ(level->GetComponentInChildren<Marker>(), own);
    EXPECT_EQ(deep->GetComponentInParent<Marker>(), deepMarker);
    EXPECT_EQ(sniper->GetComponentInParent<Marker>(), sniperMarker);
    // Squad has no marker, so the search climbs to Level. Deep and Sniper stop at their own, and
    // Deep does so even while inactive in the hierarchy.
    EXPECT_EQ(squad->GetComponentInParent<Marker>(), own);
}

}  // namespace
}  // namespace engine
