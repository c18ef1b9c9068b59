// People on fixture streets: civilians walking to a spawn point and vanishing there, hits with the selected
// rifle's damage, the fall, the headshot bonus and the slide to the fixed height, and the precise collider.
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/MeshColliderUpdate.h"
#include "game/gameplay/SuccessHud.h"
#include "tests/street/StreetFixture.h"

namespace street {
namespace {

// Searches afresh on each call, so the list follows deaths and removals, and a tagged object
// without a Citizen is passed over. Tests that expect one civilian take front(), which needs a
// non-empty list.
std::vector<game::Citizen*> Civilians() {
    std::vector<game::Citizen*> out;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Citizen"))
        if (auto* c = o->GetComponent<game::Citizen>()) out.push_back(c);
    return out;
}

TEST_F(StreetTest, CivilianWalksToItsSpawnPointAndVanishesThere) {
    struct Case {
        const char* name;
        glm::vec3 from;
        // Both times count from the end of the first frame, because the loop waits one frame
        // before it looks for the civilian. They bracket the arrival: present at the first, gone
        // by the second.
        double stillThereAt, goneBy;
    };
    const glm::vec3 spawn{3, 0, 3};
    // The second row covers 6 units at 1.5 units/s, about 4 s, so 3.0 and 4.8 lie on either side
    // of it. The first row has no distance to cover and still needs a few frames before the
    // civilian is removed.
    const Case cases[] = {
        {"created on its own destination", spawn, 1.0 / 60, 5.0 / 60},
        {"6 units away at 1.5 units/s", {-3, 0, 3}, 3.0, 4.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        level.spawns = {spawn};
        level.initials = {c.from};
        Open(level);
        Wait(1.0 / 60);
        ASSERT_EQ(Civilians().size(), 1u);
        game::Citizen* civilian = Civilians().front();
        // The Ref turns empty once the object is destroyed, while the plain civilian pointer would
        // dangle. That is why body is asserted before civilian is read, and only body is looked at
        // after the second wait.
        engine::Ref<engine::GameObject> body = &civilian->gameObject();
        Wait(c.stillThereAt);
        ASSERT_TRUE(body) << "not before its path is computed and walked";
        EXPECT_EQ(civilian->Dest.Get(), engine::GameObject::FindGameObjectWithTag("Spawn"));
        EXPECT_TRUE(civilian->AnimatorC->GetBool("Walk"));
        Wait(c.goneBy - c.stillThereAt);
        EXPECT_FALSE(body) << "gone on arrival";
        EXPECT_EQ(State()["civilians"], 0);
        EXPECT_TRUE(Failure().is_null());
    }
}

TEST_F(StreetTest, RunningCivilianKeepsItsDestination) {
    Level level;
    level.spawns = {{10, 0, 0}};
    level.initials = {{-8, 0, 0}};
    Open(level);
    Wait(1.0);
    // One second of walking has used up about 1.5 of the 18 units between the start and the spawn
    // point.
    game::Citizen* civilian = Civilians().front();
    engine::Ref<engine::GameObject> body = &civilian->gameObject();
    civilian->RunForestRun();  // what every shot does to civilians
    EXPECT_FLOAT_EQ(civilian->NavMesh->speed, 3.6f);
    EXPECT_TRUE(civilian->AnimatorC->GetBool("Escape"));
    EXPECT_FALSE(civilian->AnimatorC->GetBool("Walk"));
    // 16.5 / 3.6 is about 4.6 s, so the runner must still exist after 4.0 s and be gone after 5.5
    // s. At walking speed it would need 11 s, so the second check also proves that it ran.
    Wait(4.0);  // 16.5 units left at 3.6 units/s
    EXPECT_TRUE(body);
    Wait(1.5);
    EXPECT_FALSE(body) << "arrived at the spawn point it chose, running";
}

TEST_F(StreetTest, HundredHealthAgainstFortyDamageDiesOnTheThirdHit) {
    Level level;
    // The 100-second wait keeps the target standing for the whole test, so any change of position
    // could only come from a hit.
    level.targets = {{0, {{Action::Spawn, {0, 0, 0}}, {Action::Wait, {0, 0, 0}, 100.0f}}}};
    Open(level, 100);
    SetDamage(40);
    Wait(0.5);
    game::Citizen* person = Person(0);
    ASSERT_NE(person, nullptr);
    engine::LogCapture log;
    auto* agent = person->NavMesh.Get();
    glm::vec3 at = person->transform().position();
    // Health goes 100, 60, 20. Both of these hits are headshots and still take the plain 40, so a
    // headshot does not raise the damage.
    for (int hit = 1; hit <= 2; ++hit) {
        person->Hit(false, true);
        EXPECT_EQ(person->Health, 100 - 40 * hit);
        EXPECT_FALSE(person->IsDead);
        EXPECT_TRUE(agent->enabled());
        EXPECT_FALSE(person->AnimatorC->GetBool("DeathB"));
        Wait(0.2);
        EXPECT_NEAR(glm::distance(person->transform().position(), at), 0.0f, 1e-4f) << "a hit that does not kill moves nothing";
    }
    // A death logs its isBack value as "True" or "False". The two hits so far passed false, so a
    // death among them would have left "False" in the log.
    EXPECT_FALSE(log.Contains("False")) << "no death yet";
    person->Hit(false, false);
    // 20 - 40 gives -20: health is not clamped at zero, and the person counts as dead below it.
    EXPECT_EQ(person->Health, -20);
    EXPECT_TRUE(person->IsDead);
    EXPECT_FALSE(agent->enabled());
    EXPECT_TRUE(person->AnimatorC->GetBool("DeathB")) << "shot from the front, falls backward";
    EXPECT_FALSE(person->AnimatorC->GetBool("DeathF"));
    EXPECT_TRUE(log.Contains("False"));
    EXPECT_EQ(State()["targetsAlive"], 0);
}

TEST_F(StreetTest, WithoutASelectedRifleAHitDoesNoDamage) {
    Level level;
    level.initials = {{0, 0, 0}};
    Open(level);
    Wait(0.2);
    game::WeaponsManager::Instance->SelectedWeapon = nullptr;
    engine::LogCapture log;
    Civilians().front()->Hit(false, true);
    EXPECT_EQ(Civilians().front()->Health, 100);
    EXPECT_FALSE(Civilians().front()->IsDead);
    EXPECT_TRUE(log.Contains("no selected weapon"));
}

TEST_F(StreetTest, DeathFallsTheRightWayPaysTheHeadshotOnceAndACivilianFailsTheMission) {
    struct Case {
        bool civilian, isBack, isHeadshot;
        const char* fall;
        const char* logged;
        int bonus;
        // A null value means that the mission has not failed, which is what killing a target gives
        // here.
        nlohmann::json failure;
    };
    const Case cases[] = {
        {false, true, false, "DeathF", "True", 0, nullptr},
        {false, false, true, "DeathB", "False", 25, nullptr},
        {true, false, false, "DeathB", "False", 0, "CitizenDead"},
        {true, true, true, "DeathF", "True", 25, "CitizenDead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "civilian " << c.civilian << " back " << c.isBack << " head " << c.isHeadshot);
        Level level;
        level.initials = {{0, 0, 0}};
        // The spawn point is 30 units off, a 20 s walk at 1.5 units/s, so the civilian cannot
        // arrive and vanish during the few seconds of the test.
        level.spawns = {{0, 0, 30}};
        level.targets = {{0, {{Action::Spawn, {4, 0, 0}}, {Action::Wait, {4, 0, 0}, 100.0f}}}};
        Open(level, 1);
        SetDamage(40);
        Wait(0.5);
        game::Citizen* person = c.civilian ? Civilians().front() : Person(0);
        auto* hud = PlayScreen()->SucceedPanel->GetComponent<game::SuccessHud>();
        ASSERT_NE(hud, nullptr);
        // Only the difference from this reading is compared, so whatever else the total reward
        // contains does not matter.
        const int before = hud->GetTotalReward();
        engine::LogCapture log;
        // A civilian at 100 health would survive a single hit of 40, so it is weakened to make the
        // first hit fatal.
        if (c.civilian) person->Health = 1;
        person->Hit(c.isBack, c.isHeadshot);
        ASSERT_TRUE(person->IsDead);
        EXPECT_TRUE(person->AnimatorC->GetBool(c.fall));
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(hud->GetTotalReward() - before, c.bonus);
        EXPECT_EQ(Failure(), c.failure);
        // A second headshot on the body sets the bonus again; it does not add up.
        person->Hit(c.isBack, c.isHeadshot);
        EXPECT_EQ(hud->GetTotalReward() - before, c.bonus);
        // The extra seconds show that the outcome stands: a killed target brings no late failure,
        // and a civilian's death keeps its own.
        Wait(3.0);
        EXPECT_EQ(Failure(), c.failure);
    }
}

// The slide ends at the fixed height of the walking ground; a body that fell higher up than a step above it (a
// roof terrace) rests on that floor instead of sinking through the building.
TEST_F(StreetTest, BodySlidesToTheWalkingGroundOrRestsOnTheFloorAboveIt) {
    // The fixed height is -1.15. Ground at -0.85 is 0.3 above it and the body still slides down;
    // ground at -0.6 is 0.55 above it and the body stays where it fell. The limit therefore lies
    // between those two.
    const struct {
        float ground;
        bool rests;  ///< Where it fell, else at the fixed height.
    } cases[] = {{-1.15f, false}, {-0.85f, false}, {-0.6f, true}, {3.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ground);
        Level level;
        level.groundHeight = c.ground;
        level.targets = {{0, {{Action::Spawn, {2, c.ground, 1}}, {Action::Wait, {2, c.ground, 1}, 100.0f}}}};
        Open(level, 1);
        SetDamage(40);
        Wait(0.5);
        game::Citizen* person = Person(0);
        ASSERT_NE(person, nullptr);
        const glm::vec3 start = person->transform().position();
        EXPECT_NEAR(start.y, c.ground, 0.15f) << "standing on its ground";
        person->Hit(false, false);
        // The end point is settled within Hit itself, before another frame runs, and keeps the x
        // and z of the fall.
        EXPECT_EQ(person->DeathEndPos, c.rests ? start : glm::vec3(start.x, -1.15f, start.z));
        Wait(0.55);
        // 0.55 / 1.15 is about 0.48 of the way: from -0.85 the body should be near -0.99. For a
        // resting body both ends are equal, so the expected height is simply the start.
        const float partway = glm::mix(start.y, person->DeathEndPos.y, 0.55f / 1.15f);
        EXPECT_NEAR(person->transform().position().y, partway, 1e-3f) << "a straight slide over 1.15 s";
        SetScale(0.0f);
        Wait(2.0);
        EXPECT_NEAR(person->transform().position().y, partway, 1e-3f) << "frozen time, frozen slide";
        SetScale(1.0f);
        // 0.55 s before the freeze and 0.6 s after it add up to the full 1.15 s, so the body must
        // now be exactly at its end point.
        Wait(0.6);
        EXPECT_FLOAT_EQ(person->transform().position().y, person->DeathEndPos.y);
        Wait(3.0);
        EXPECT_FLOAT_EQ(person->transform().position().y, person->DeathEndPos.y) << "and stays there";
        EXPECT_NEAR(glm::distance(glm::vec2(person->transform().position().x, person->transform().position().z),
                                  glm::vec2(start.x, start.z)),
                    0.0f, 1e-4f);
    }
}

TEST_F(StreetTest, PreciseColliderIsBakedOnlyOnDemand) {
    Level level;
    level.targets = {{0, {{Action::Spawn, {0, 0, 0}}, {Action::Wait, {0, 0, 0}, 100.0f}}}};
    Open(level);
    Wait(1.0);
    auto* update = Person(0)->gameObject().GetComponentInChildren<game::MeshColliderUpdate>(true);
    ASSERT_NE(update, nullptr);
    ASSERT_NE(update->collider.Get(), nullptr);
    ASSERT_NE(update->meshRenderer.Get(), nullptr);
    EXPECT_EQ(Person(0)->SMR.Get(), update->meshRenderer.Get()) << "the body whose material SetMaterial sets";
    EXPECT_FALSE(update->enabled());
    EXPECT_EQ(update->collider->TriangleCount(), 0u) << "nothing is baked by itself";
    // The component is disabled, so the bake has to come from this direct call, which works
    // without enabling it.
    update->UpdateCollider();
    EXPECT_GT(update->collider->TriangleCount(), 0u);
}

}  // namespace
}  // namespace street
