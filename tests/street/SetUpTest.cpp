// The street's set-up on fixture levels: the shooter at the vantage point, targets bound in their own materials,
// the first civilians, the periodic spawn on game time, and broken content sending the player back.
#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/data/MainScripts.h"
#include "game/wallet/EnergyManager.h"
#include "tests/street/StreetFixture.h"

namespace street {
namespace {

using game::Enums;

// A target whose spawn and wait name the same point, so its route never leads anywhere else. Tests
// can then tell targets apart by material index and place alone, without following a walk.
TargetSpec Standing(int materialIndex, glm::vec3 at) {
    return {materialIndex, {{Action::Spawn, at}, {Action::Wait, at, 1000.0f}}};
}

// Returns the bare pointer so that materials are compared by identity, not by path or look. The
// renderer keeps ownership, and a person without a skinned body gives null, which equals no loaded
// material and so fails the comparison with a target's own.
const engine::render::Material* Worn(const game::Citizen& person) {
    auto* body = person.gameObject().GetComponentInChildren<engine::render::SkinnedMeshRenderer>(true);
    return body ? body->material.get() : nullptr;
}

TEST_F(StreetTest, ShooterStandsAtTheVantagePointBeforeAnyFrameAndTargetsAreBound) {
    Level level;
    level.vantage = {3, 10, -20};
    level.vantageAngles = {10, 45, 0};
    level.initials = {{2, 0, 2}, {-2, 0, 2}};
    level.spawns = {{5, 0, 5}};
    level.targets = {Standing(3, {0, 0, 4}), Standing(0, {1, 0, 4})};
    // Capturing begins before Open, because some of the lines looked for below can be written
    // while the scene is being built.
    engine::LogCapture log;
    Open(level, 77);

    // The scene has been built, and not one of its frames has run.
    engine::GameObject* player = engine::GameObject::FindGameObjectWithTag("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(glm::distance(player->transform().position(), glm::vec3(3, 10, -20)), 0.0f, 1e-4f);
    glm::quat expected = engine::Transform::QuatFromEuler({10, 45, 0});
    // A quaternion and its negative are the same rotation, so the dot product of two equal
    // rotations may be 1 or -1. Taking the absolute value accepts both signs.
    EXPECT_NEAR(std::abs(glm::dot(player->transform().rotation(), expected)), 1.0f, 1e-5f);

    auto* street = Street();
    ASSERT_NE(street, nullptr);
    EXPECT_TRUE(street->IsReady());
    EXPECT_EQ(street->SpawnPoints.size(), 1u);
    EXPECT_EQ(street->InitialSpawnPoints.size(), 2u);
    // The checks above need no frame. The targets and their IsStarted flag are read only after
    // this single frame of a sixtieth of a second.
    Wait(1.0 / 60);
    ASSERT_EQ(street->Targets.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        game::TargetScript* t = Target(i);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->IsStarted);
        ASSERT_NE(Person(i), nullptr);
        EXPECT_EQ(Person(i)->gameObject().tag, "Target");
        EXPECT_EQ(Person(i)->Health, 77) << "a target takes the mission's health";
    }
    // Two initial points give two civilians. The targets are not counted here, and the one
    // periodic spawn point has added no one this early.
    EXPECT_EQ(street->CitizensCreated, 2);
    // The pool has six materials and each of the two targets takes one, which leaves 6 - 2 = 4 for
    // civilians.
    EXPECT_EQ(street->CitizenMaterials.size(), 4u);
    // The texts are matched literally, odd runs of spaces included, so tidying a log message in
    // the street's code also means changing it here.
    for (const char* line : {"Target loop   0", "Target loop   1", " InitialSpawnPoints.Length  ", "CreateCitizen called",
                             "i < CitizenMaterials.Length   3", " materialIndex++; 0", " materialIndex++; 3"})
        EXPECT_TRUE(log.Contains(line)) << line;
    auto state = State();
    EXPECT_EQ(state["targetsAlive"], 2);
    EXPECT_EQ(state["targetsEscaped"], 0);
    EXPECT_EQ(state["civilians"], 2);
    EXPECT_TRUE(state["failure"].is_null());
}

TEST_F(StreetTest, StateHasNoStreetOutsideAMission) {
    // The game is launched but no street scene is loaded, so the state is asked for while no
    // mission is running.
    WriteLevel({});
    Launch();
    auto state = State();
    for (const char* key : {"targetsAlive", "targetsEscaped", "civilians", "failure"}) {
        // Presence is asserted before the value is read: indexing a JSON object by an absent key
        // inserts a null, so the null check alone would also pass for a key that was never
        // reported.
        ASSERT_TRUE(state.contains(key)) << key;
        EXPECT_TRUE(state[key].is_null()) << key;
    }
}

TEST_F(StreetTest, TargetMaterialsNeverAppearOnCiviliansWhateverTheOrderOfTheTargets) {
    // The same targets come in different orders because taking a material must not move the
    // others. With {0, 3}, erasing slot 0 would shift the list, and index 3 would then pick the
    // material that stood at 4. Emptying the slot keeps each index valid until the last target is
    // served.
    const std::vector<std::vector<int>> orders = {{3, 0}, {0, 3}, {5, 1, 2}, {2, 5, 1}, {0, 1, 2, 3, 4}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        Level level;
        for (std::size_t i = 0; i < order.size(); ++i)
            level.targets.push_back(Standing(order[i], {static_cast<float>(i), 0, 6}));
        // Sixteen civilians stand in a row from x = -6 to x = -6 + 0.8 * 15 = 6. At most four
        // materials are left for them, so some must be worn more than once, and the choice is
        // tested beyond the first round.
        for (int i = 0; i < 16; ++i) level.initials.push_back({-6.0f + 0.8f * i, 0, -3});
        Open(level);
        // The pool as the scene lists it, before the set-up empties the targets' slots.
        std::vector<engine::render::MaterialRef> pool;
        // The checks below compare addresses, so they rely on loading a path again giving the same
        // material object that the scene uses.
        for (int i = 0; i < 6; ++i)
            pool.push_back(engine::render::Material::Load("Materials/body-0" + std::to_string(i)));
        Wait(2.0 / 60);
        std::set<const engine::render::Material*> targetBodies;
        for (std::size_t i = 0; i < order.size(); ++i) {
            ASSERT_NE(Person(i), nullptr);
            const int m = Target(i)->MaterialIndex;
            EXPECT_EQ(Worn(*Person(i)), pool[m].get()) << "target " << i << " wears its own material";
            targetBodies.insert(pool[m].get());
        }
        auto* street = Street();
        // Emptied slots must be gone from the list by now: {5, 1, 2} leaves three entries, and
        // five targets leave a single one that all sixteen civilians share.
        EXPECT_EQ(street->CitizenMaterials.size(), 6 - order.size());
        for (const auto& m : street->CitizenMaterials) EXPECT_EQ(targetBodies.count(m.get()), 0u);
        int civilians = 0;
        for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Citizen")) {
            ++civilians;
            EXPECT_EQ(targetBodies.count(Worn(*o->GetComponent<game::Citizen>())), 0u) << o->Path();
        }
        // The count also guards the loop above, which would pass without checking anything if no
        // object carried the tag.
        EXPECT_EQ(civilians, 16);
    }
}

// Wait counts real seconds, and game time grows by that length times the scale. Spawns fall at
// each multiple of five seconds of game time, so the waits stop just before or just after one to
// pin the moment.
TEST_F(StreetTest, CiviliansComeEveryFiveSecondsOfGameTimeButNotWhileTimeStands) {
    Level level;
    level.spawns = {{10, 0, 10}, {-10, 0, 10}, {10, 0, -10}};
    Open(level);
    auto* street = Street();
    Wait(4.9);
    EXPECT_EQ(street->CitizensCreated, 0) << "a street without initial points starts empty";
    // Game time is now 4.9 + 0.2 = 5.1, just past the first spawn. The next wait brings it to
    // 10.1, past the second.
    Wait(0.2);
    EXPECT_EQ(street->CitizensCreated, 1);
    Wait(5.0);
    EXPECT_EQ(street->CitizensCreated, 2);
    SetScale(0.0f);
    // Four periods of real time pass while game time stays at 10.1, so the count must not move.
    Wait(20.0);
    EXPECT_EQ(street->CitizensCreated, 2) << "the spawn runs on game time";
    SetScale(1.0f);
    // The clock goes on from where it stood: 10.1 + 4.8 = 14.9 is still short of the third spawn,
    // and the next wait reaches 15.3. A timer restarted by the pause would miss it.
    Wait(4.8);
    EXPECT_EQ(street->CitizensCreated, 2);
    Wait(0.4);
    EXPECT_EQ(street->CitizensCreated, 3);
    SetScale(2.0f);
    // Five real seconds at scale 2 add ten of game time, from 15.3 to 25.3. That crosses 20 and
    // 25, hence two more civilians.
    Wait(5.0);
    EXPECT_EQ(street->CitizensCreated, 5) << "twice as fast at time scale 2";
}

TEST_F(StreetTest, AStreetWithoutSpawnPointsSpawnsNoOne) {
    Level level;
    level.initials = {{0, 0, 0}};
    engine::LogCapture log;
    Open(level);
    Wait(11.0);
    EXPECT_EQ(Street()->CitizensCreated, 1) << "only the initial civilian";
    // Eleven seconds cover the periods ending at 5 and 10. The spawn is still called both times,
    // but without a point to use it creates no one.
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "Spawn called"), 2);
    // With nowhere to go, the initial civilian stands where it was put.
    EXPECT_EQ(State()["civilians"], 1);
}

/// Broken content: one clear line, back to the mission screen, and the energy of the start given back.
TEST_F(StreetTest, BrokenContentSendsThePlayerBackToTheMissionScreenWithTheEnergyGivenBack) {
    // One broken level: writeLevel false leaves the template out, indices gives one target per
    // entry, and logged is the part of the message that must appear. The last row uses six valid,
    // distinct indices, so the only fault is that civilians get nothing.
    struct Case {
        const char* name;
        bool writeLevel;
        std::vector<int> indices;
        const char* logged;
    };
    const Case cases[] = {
        {"missing level", false, {}, "the level template Levels/0/0/0 is missing"},
        {"shared index", true, {2, 2}, "target 1 (MaterialIndex 2) shares its material with another target"},
        {"index past the pool", true, {6}, "target 0 (MaterialIndex 6) is outside the pool of 6 materials"},
        {"negative index", true, {1, -1}, "target 1 (MaterialIndex -1) is outside the pool"},
        {"no material left", true, {0, 1, 2, 3, 4, 5}, "leaves none for civilians beside 6 targets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level of the case before is removed first, otherwise it could stand in for one that
        // is meant to be missing.
        std::filesystem::remove_all(assets / "Resources/Levels/0");
        Level level;
        level.initials = {{0, 0, 0}};
        level.spawns = {{1, 0, 1}};
        for (std::size_t i = 0; i < c.indices.size(); ++i)
            level.targets.push_back(Standing(c.indices[i], {static_cast<float>(i), 0, 4}));
        if (c.writeLevel) WriteLevel(level);
        Launch();
        Run("frames 1");
        auto* energy = game::MainScripts()->GetComponent<game::EnergyManager>();
        // This pointer is used again after the street has been loaded and left, so the object
        // holding the main scripts has to outlive both scene changes.
        ASSERT_NE(energy, nullptr);
        energy->PlayGame();  // what the mission screen's start does
        // Read after the start has been paid for, so the refund shows as exactly one more,
        // whatever amount the player began with.
        const int afterStart = energy->Energy();
        engine::LogCapture log;
        Run("load StreetTest\nframes 1");
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("the mission cannot be played, back to the mission screen"));
        Run("wait-scene MissionScreen 2");
        EXPECT_EQ(energy->Energy(), afterStart + 1);
        EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag("Target").empty());
        EXPECT_TRUE(engine::GameObject::FindGameObjectsWithTag("Citizen").empty()) << "no one was put on the street";
        // Six seconds is longer than one spawn period, which gives a street that was still running
        // the time to refund again or to leave the mission screen.
        Wait(6.0);
        EXPECT_EQ(energy->Energy(), afterStart + 1) << "given back once";
        EXPECT_EQ(game->World().ActiveScene().Name(), "MissionScreen");
    }
}

TEST(MaterialShare, FaultsAreNamedAndTheCiviliansShareIsTheFilledSlots) {
    // Builds a material that has nothing but a path. Each call makes a new object, so the letters
    // serve only to recognise the entries in the share.
    auto m = [](const char* name) {
        auto mat = std::make_shared<engine::render::Material>();
        mat->path = name;
        return engine::render::MaterialRef(mat);
    };
    const std::vector<engine::render::MaterialRef> pool = {m("A"), m("B"), m("C"), m("D"), m("E")};
    struct Case {
        std::vector<engine::render::MaterialRef> pool;
        std::vector<int> indices;
        std::size_t problems;
    };
    // The last column counts faults, not kinds of fault. {-1, 7, 2} gives two, one for each index
    // out of range, while {3, 3} gives one, for the second user of the slot. An index into an
    // empty pool is reported once, without a further fault for the missing civilian share. An
    // empty slot counts as no material, whether a target asks for it or it would be all that
    // civilians have left.
    const Case cases[] = {
        {pool, {3, 0}, 0},
        {pool, {}, 0},
        {pool, {3, 3}, 1},
        {pool, {5}, 1},
        {pool, {-1, 7, 2}, 2},
        {pool, {0, 1, 2, 3, 4}, 1},
        {{}, {}, 1},
        {{}, {0}, 1},
        {{nullptr, m("B")}, {0}, 1},
        {{nullptr, nullptr, m("C")}, {2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.indices));
        EXPECT_EQ(game::MaterialProblems(c.pool, c.indices).size(), c.problems);
    }

    // The example of the design: targets at 3 and 0 leave B, C and E, in order.
    auto left = pool;
    // Works on a copy and clears the slots in either order, since clearing one does not renumber
    // the rest.
    left[3] = nullptr;
    left[0] = nullptr;
    auto share = game::MaterialsLeft(left);
    ASSERT_EQ(share.size(), 3u);
    EXPECT_EQ(share[0]->path, "B");
    EXPECT_EQ(share[1]->path, "C");
    EXPECT_EQ(share[2]->path, "E");
    EXPECT_TRUE(game::MaterialsLeft({}).empty());
    EXPECT_TRUE(game::MaterialsLeft({nullptr, nullptr}).empty());
    // Empty slots at the front must be skipped, not taken as the end of the list.
    EXPECT_EQ(game::MaterialsLeft({nullptr, nullptr, m("X")}).size(), 1u);
}

}  // namespace
}  // namespace street
