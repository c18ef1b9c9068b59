// The shot: cooldown, clip and icons, the two-stage hit test, who is struck and how, the alarm and the reload.
#include <cmath>

#include "ShotFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace shot_testing {
namespace {

class ShootingTest : public ShotFixture {};

TEST_F(ShootingTest, ShotsWaitForTheCooldownAndARefusedShotDoesNothingAtAll) {
    PlayerShooting* s = Barrel();
    RouteDriver();
    Person("Citizen", {3, 0, 10});

    s->Shoot();  // 0.3 s of play have not passed yet
    // Without these frames the clip check would prove nothing, because even a shot that fired
    // would still show 5 cartridges at this point.
    Frames(2);
    EXPECT_EQ(s->ShotsFired(), 0);
    EXPECT_EQ(s->BulletCount(), 5);
    EXPECT_EQ(log.runs + log.escapes, 0);

    Ready();
    s->Shoot();
    Frames(1);
    EXPECT_EQ(s->ShotsFired(), 1);
    EXPECT_EQ(s->BulletCount(), 4);
    EXPECT_EQ(log.runs, 1);
    EXPECT_EQ(log.escapes, 1);

    // Fifteen frames plus the one already run make 16/60 s, about 0.267 s since the shot.
    Seconds(0.25);  // still inside the 0.3 s after the shot
    s->Shoot();
    Frames(2);
    EXPECT_EQ(s->ShotsFired(), 1) << "no sound, no cartridge, no alarm";
    EXPECT_EQ(s->BulletCount(), 4);
    EXPECT_EQ(log.runs, 1);
    EXPECT_EQ(log.escapes, 1);

    // While the play screen says a reload runs, nothing fires either.
    Ready();
    // The cooldown has just passed, so the reload flag is the only thing left that can refuse this
    // shot.
    screen->IsReloading = true;
    s->Shoot();
    EXPECT_EQ(s->ShotsFired(), 1);
    screen->IsReloading = false;

    // The cooldown runs only while the game is started: a pause holds it.
    s->timer = 0.0f;
    screen->IsGameStarted = false;
    // One second is more than three cooldowns. If the timer advanced during the pause, the Shoot()
    // below would fire.
    Seconds(1.0);
    s->Shoot();
    EXPECT_EQ(s->ShotsFired(), 1);
    screen->IsGameStarted = true;
    Ready();
    s->Shoot();
    EXPECT_EQ(s->ShotsFired(), 2);
}

TEST_F(ShootingTest, AMissStillSpendsACartridgeAndAlarmsTheWholeStreet) {
    PlayerShooting* s = Barrel();
    // They stand at x 5, 6 and 7. With a capsule radius of 0.3 and a body half-width of 0.25, none
    // of them reaches the line at x = 0.
    for (int i = 0; i < 3; ++i) Person("Citizen", {5.0f + i, 0, 10});  // all beside the line
    Person("Target", {-4, 0, 12});
    // Flight is counted per route driver and not per person tagged "Target": one such person and
    // two drivers give two escapes.
    RouteDriver();
    RouteDriver();
    Ready();
    LogCapture lines;
    s->Shoot();
    EXPECT_TRUE(log.hits.empty());
    EXPECT_TRUE(lines.Contains("TargetHitList.Count < 0}"));
    EXPECT_EQ(log.runs, 3) << "every civilian runs";
    EXPECT_EQ(log.escapes, 2) << "every target's route driver flees";
    EXPECT_EQ(s->BulletCount(), 5) << "the cartridge goes after the shot, not during it";
    Frames(1);
    EXPECT_EQ(s->BulletCount(), 4);
    EXPECT_EQ(log.aliveQuestions, 0) << "nobody hit, nothing to ask";
}

TEST_F(ShootingTest, TheNearestBodyOnTheLineIsTheOnlyOneHurt) {
    PlayerShooting* s = Barrel();
    // The three are created in the order far, near, middle, so records left in creation order
    // would fail the checks below.
    Citizen* far = Person("Target", {0, 0, 30});
    Citizen* nearCivilian = Person("Citizen", {0, 0, 12});
    Citizen* middle = Person("Citizen", {0, 0, 20});
    Ready();
    lethal = false;
    s->Shoot();
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].who, nearCivilian) << "a civilian in front of a target takes the hit";
    ASSERT_EQ(s->LastHits().size(), 3u) << "every body on the line has a record";
    EXPECT_EQ(s->LastHits()[0].Cit.Get(), nearCivilian);
    EXPECT_EQ(s->LastHits()[1].Cit.Get(), middle);
    EXPECT_EQ(s->LastHits()[2].Cit.Get(), far);
    // The body box is 0.15 deep on each side of its centre, so its near face lies at 12 - 0.15 =
    // 11.85. The barrel stands at z = 0, which makes the distance and the point's z the same
    // number.
    EXPECT_NEAR(s->LastHits()[0].Distance, 12.0f - 0.15f, 1e-3f);
    EXPECT_NEAR(s->LastHits()[0].Point.z, 11.85f, 1e-3f);
    EXPECT_FALSE(s->LastWasKillShot());
    EXPECT_EQ(log.aliveQuestions, 1);
}

TEST_F(ShootingTest, AGrazeOfTheCoarseColliderWithoutTheBodyLeavesNoRecord) {
    PlayerShooting* s = Barrel();
    // The capsule covers x from -0.1 to 0.5 and so crosses the line at x = 0, while the body
    // covers only 0.15 to 0.25 and misses it.
    Person("Citizen", {0.2f, 0, 10}, 180.0f, 0.05f);  // capsule on the line, narrow body beside it
    Citizen* behind = Person("Citizen", {0, 0, 20});
    Ready();
    LogCapture lines;
    lethal = false;
    s->Shoot();
    EXPECT_TRUE(lines.Contains("Hit Object is  :::Citizen"));
    EXPECT_TRUE(lines.Contains("TargetHitList.Add is  not executed -----------Zembric}"));
    // The line crosses two capsules but only one body. The grazed person gets no record and does
    // not shield the one behind.
    ASSERT_EQ(s->LastHits().size(), 1u);
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].who, behind);
}

TEST_F(ShootingTest, BackAndHeadComeFromTheLocalHitPoints) {
    struct Row {
        float yaw;     // 180: the person faces the barrel; 0: turned away from it
        float height;  // of the barrel, hence of the hit
        bool back, head;
    };
    // The side of the hit point decides, not the face that was struck. At yaw 120 the line enters
    // through the narrow side of the box at local z of about +0.144 (0.25 * tan 30°), which is the
    // front half. At yaw 60 it enters at about -0.144, which counts as the back. The shot is
    // level, so the barrel's height is also the height of the hit: 1.6 is still body and 1.75 is
    // head.
    const Row rows[] = {
        {180.0f, 1.0f, false, false},
        {0.0f, 1.0f, true, false},
        {180.0f, 1.75f, false, true},
        {0.0f, 1.75f, true, true},
        {90.0f + 30.0f, 1.0f, false, false},  // turned a little past side-on toward the barrel
        {90.0f - 30.0f, 1.6f, true, false},   // a little past side-on away, just under the head zone
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("yaw " + std::to_string(row.yaw) + " height " + std::to_string(row.height));
        log = {};
        barrelObject->transform().localPosition = {0, row.height, 0};
        // The gun is kept from row to row, and a clip of 50 lets all six shots pass without a
        // reload getting in the way.
        PlayerShooting* s = shooting ? shooting : Barrel(50);
        Citizen* c = Person("Citizen", {0, 0, 10}, row.yaw);
        Ready();
        lethal = false;
        s->Shoot();
        ASSERT_EQ(log.hits.size(), 1u);
        EXPECT_EQ(log.hits[0].who, c);
        EXPECT_EQ(log.hits[0].isBack, row.back);
        EXPECT_EQ(log.hits[0].isHeadshot, row.head);
        // The next row puts its person on the same spot, so this one has to be gone before then or
        // it would be on the line too.
        Object::Destroy(&c->gameObject());
        Frames(1);
    }
}

TEST_F(ShootingTest, APersonOfTheStreetTemplateIsStruckInItsOwnBodyAndHead) {
    // The street's own person: coarse capsule on the root, skinned body with its precise collider on "Body".
    // The pose is baked here once; the person's own collider update bakes the same pose again.
    struct Row {
        float yaw, height;
        bool hit, back, head;
    };
    const Row rows[] = {
        {180.0f, 1.3f, true, false, false},  // chest, facing the barrel
        {0.0f, 1.3f, true, true, false},     // chest, turned away
        {180.0f, 1.72f, true, false, true},  // head
        {180.0f, 1.86f, false, false, false},  // just over the head: no person there at all
    };
    auto tmpl = Resources::LoadTemplate("Citizen/tall-l");
    ASSERT_NE(tmpl, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE("yaw " + std::to_string(row.yaw) + " height " + std::to_string(row.height));
        // Builds a new world for each row and resets log, lethal and shooting. Pointers from the
        // previous row are dead after this call, so the gun and the person are made again below.
        NewStreet();
        barrelObject->transform().localPosition = {0, row.height, 0};
        PlayerShooting* s = Barrel();
        GameObject* person = Instantiate(*tmpl, {0, 0, 10}, Transform::QuatFromEuler({0, row.yaw, 0}));
        person->tag = "Target";
        auto* citizen = person->GetComponent<Citizen>();
        if (!citizen) citizen = person->AddComponent<Citizen>();
        // Done before the person is activated, so that its own behaviour does not move it off the
        // line during the frames that follow.
        citizen->SetEnabled(false);
        person->SetActive(true);
        Frames(5);
        auto* body = person->GetComponentInChildren<MeshCollider>(true);
        ASSERT_NE(body, nullptr);
        ASSERT_TRUE(person->GetComponent<Animator>()->BakeInto(*body));
        Ready();
        lethal = false;
        s->Shoot();
        ASSERT_EQ(log.hits.size(), row.hit ? 1u : 0u);
        // Both colliders must be back in their resting state after a miss as well as after a hit,
        // because the coarse stage of the next shot looks for the capsule.
        EXPECT_FALSE(body->enabled()) << "the precise body is off again";
        EXPECT_TRUE(person->GetComponent<CapsuleCollider>()->enabled());
        if (!row.hit) continue;
        EXPECT_EQ(log.hits[0].who, citizen);
        EXPECT_EQ(log.hits[0].isBack, row.back);
        EXPECT_EQ(log.hits[0].isHeadshot, row.head);
        EXPECT_NEAR(s->LastHits()[0].Point.y, row.height, 1e-3f);
        float z = s->LastHits()[0].Point.z;
        EXPECT_GT(z, 9.75f) << "on the body, not on the capsule around it (its front at 9.7)";
        EXPECT_LT(z, 10.0f);
    }
}

TEST_F(ShootingTest, BloodMarksEveryBodyWithARecordOnlyWhenTheSettingIsOn) {
    for (bool blood : {false, true}) {
        SCOPED_TRACE(blood ? "blood on" : "blood off");
        SettingsManager::IS_BLOOD_ACTIVE = blood;
        PlayerShooting* s = shooting ? shooting : Barrel();
        Citizen* a = Person("Citizen", {0, 0, 10});
        // This one is turned away while the first faces the barrel. Both marks must still point to
        // -Z, which shows that they follow the surface and not the person's facing.
        Citizen* b = Person("Target", {0, 0, 15}, 0.0f);
        Ready();
        lethal = false;
        LogCapture lines;
        s->Shoot();
        EXPECT_EQ(lines.Contains("IS_BLOOD_ACTIVE   :::Citizen"), blood);
        // The second person stands behind the first and is not hurt, but has a record and
        // therefore gets a mark as well.
        for (Citizen* c : {a, b}) {
            GameObject* mark = c->gameObject().FindChild("BloodMark");
            ASSERT_EQ(mark != nullptr, blood);
            if (!mark) continue;
            // On the struck face, its forward axis out of the body along the surface normal (toward the barrel).
            EXPECT_NEAR(mark->transform().position().z, c->transform().position().z - 0.15f, 1e-3f);
            EXPECT_NEAR(mark->transform().position().y, 1.0f, 1e-3f);
            glm::vec3 f = mark->transform().forward();
            EXPECT_NEAR(f.z, -1.0f, 1e-4f);
            EXPECT_NEAR(std::abs(mark->transform().up().y), 1.0f, 1e-4f) << "kept upright";
        }
        Object::Destroy(&a->gameObject());
        Object::Destroy(&b->gameObject());
        Frames(1);
    }
}

TEST_F(ShootingTest, IconsShowTheClipAndTheLastCartridgeStartsTheReload) {
    PlayerShooting* s = Barrel(3, 1.5f);
    ASSERT_EQ(holder->children().size(), 3u) << "one icon per cartridge, under the holder";
    // Looks the icon up again on each call, so it shows the current state. White is a cartridge in
    // the clip, black at 0.3 alpha a spent one.
    auto color = [&](int i) { return holder->children()[i]->GetComponent<ui::Graphic>()->color; };
    EXPECT_EQ(color(2), glm::vec4(1, 1, 1, 1));
    float x0 = holder->children()[0]->GetComponent<ui::RectTransform>()->anchoredPosition.x;
    float x1 = holder->children()[1]->GetComponent<ui::RectTransform>()->anchoredPosition.x;
    EXPECT_GT(x1, x0) << "laid out in a row";

    for (int i = 0; i < 2; ++i) {
        Ready();
        s->Shoot();
    }
    Frames(1);
    EXPECT_EQ(s->BulletCount(), 1);
    EXPECT_EQ(color(0), glm::vec4(1, 1, 1, 1));
    // Icons go dark from the end of the row: with one cartridge left, icon 0 is still white and
    // icon 1 is already spent.
    EXPECT_EQ(color(1), glm::vec4(0, 0, 0, 0.3f));
    EXPECT_EQ(log.reloadStarted, 0);

    Ready();
    s->Shoot();  // the last cartridge still fires
    EXPECT_EQ(s->ShotsFired(), 3);
    Frames(1);  // and goes right after it
    EXPECT_EQ(s->BulletCount(), 0);
    EXPECT_EQ(log.reloadStarted, 1) << "the play screen is told once";
    EXPECT_TRUE(s->IsRefilling());
    EXPECT_EQ(color(0), glm::vec4(0, 0, 0, 0.3f));

    // A long clip closes up to fit in the holder.
    NewStreet();
    // The holder needs its width before Barrel() runs, since the icons are already laid out when
    // that call returns.
    auto* room = holder->AddComponent<ui::RectTransform>();
    room->sizeDelta = {200, 60};
    Barrel(20);
    ASSERT_EQ(holder->children().size(), 20u);
    auto* first = holder->children().front()->GetComponent<ui::RectTransform>();
    auto* last = holder->children().back()->GetComponent<ui::RectTransform>();
    EXPECT_FLOAT_EQ(first->anchoredPosition.x, 0.0f);
    // The first icon starts at 0 and the right edge of the last one ends at 200. Evenly spaced,
    // that is a pitch of (200 - icon width) / 19, however much the icons overlap.
    EXPECT_NEAR(last->anchoredPosition.x + last->sizeDelta.x, 200.0f, 1e-3f);
}

TEST_F(ShootingTest, AReloadBringsTheCartridgesBackOneByOneAndEndsOneStepAfterTheLast) {
    PlayerShooting* s = Barrel(5, 2.0f);
    s->SetBulletCount(1);
    Ready();
    s->Shoot();
    Frames(1);  // the clip ran empty in this frame
    ASSERT_EQ(log.reloadStarted, 1);
    double emptyAt = log.reloadStartedAt[0];
    std::vector<double> backAt;
    int last = s->BulletCount();
    // The limit of 240 frames, 4 s of play, ends the loop even if the reload never finishes.
    for (int i = 0; i < 240 && log.reloadFinished == 0; ++i) {
        Frames(1);
        if (s->BulletCount() != last) {
            backAt.push_back(world->gameTime - emptyAt);
            last = s->BulletCount();
            // A shot while the reload runs is refused, cartridges or not.
            s->timer = 1.0f;
            s->Shoot();
        }
    }
    // The first cartridge returns after 0.3 s and the others one step apart, the step being 2.0 /
    // 5 = 0.4 s. The end follows one more step after the last, at 1.9 + 0.4 = 2.3 s.
    const double expected[] = {0.3, 0.7, 1.1, 1.5, 1.9};
    ASSERT_EQ(backAt.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(backAt[i], expected[i], kFrame + 1e-6) << "cartridge " << i + 1;
    ASSERT_EQ(log.reloadFinished, 1);
    EXPECT_NEAR(log.reloadFinishedAt[0] - emptyAt, 2.3, kFrame + 1e-6);
    EXPECT_EQ(s->ShotsFired(), 1);
    EXPECT_EQ(s->BulletCount(), 5);
    EXPECT_FALSE(s->IsRefilling());
    Seconds(1.0);
    EXPECT_EQ(log.reloadFinished, 1) << "the repeating refill is cancelled";
    s->Shoot();
    EXPECT_EQ(s->ShotsFired(), 2) << "ready again";
}

TEST_F(ShootingTest, ABrokenClipSizeOrReloadTimeStillGivesAReloadThatEnds) {
    struct Row {
        int clip;
        float reload;
        int capacity;
        float step;
    };
    // The step is the reload time divided by the corrected clip size, but at least kMinReloadStep.
    // A clip of 0 counts as 1 and gives 2.0 / 1 = 2.0, while 0.001 / 1 is raised to the minimum,
    // as are zero, negative and NaN times.
    const Row rows[] = {
        {0, 2.0f, 1, 2.0f},
        {-3, 1.0f, 1, 1.0f},
        {4, 0.0f, 4, PlayerShooting::kMinReloadStep},
        {4, -1.0f, 4, PlayerShooting::kMinReloadStep},
        {2, std::nanf(""), 2, PlayerShooting::kMinReloadStep},
        {1, 0.001f, 1, PlayerShooting::kMinReloadStep},
        {100000, 2.0f, PlayerShooting::kMaxClipSize, 0.02f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("clip " + std::to_string(row.clip) + " reload " + std::to_string(row.reload));
        log = {};
        if (shooting) Object::Destroy(shooting);
        // The icons hang under the holder and do not go with the component. The loop relies on
        // Destroy leaving the list of children unchanged until the next frame.
        for (const auto& icon : holder->children()) Object::Destroy(icon.get());
        Frames(1);
        PlayerShooting* s = Barrel(row.clip, row.reload);
        EXPECT_EQ(s->ClipCapacity(), row.capacity);
        EXPECT_EQ(s->BulletCount(), row.capacity);
        EXPECT_FLOAT_EQ(s->ReloadStep(), row.step);
        s->SetBulletCount(0);
        // The reload should end at 0.3 + step * capacity, so this leaves one spare step and 0.1 s.
        // For the first row it ends at 2.3 s and the wait is 4.4 s.
        Seconds(0.3 + row.step * (row.capacity + 1) + 0.1);
        EXPECT_EQ(log.reloadStarted, 1);
        EXPECT_EQ(log.reloadFinished, 1) << "the reload ends";
        EXPECT_EQ(s->BulletCount(), row.capacity);
    }
}

TEST_F(ShootingTest, RecordsOfEqualDistanceKeepTheOrderTheyWereFoundIn) {
    struct Row {
        std::vector<float> distances;
        std::vector<int> order;  // indices into the input, nearest first
    };
    const Row rows[] = {
        {{3, 1, 2}, {1, 2, 0}},
        {{2, 2, 1, 2}, {2, 0, 1, 3}},
        {{5, 5, 5}, {0, 1, 2}},
        {{}, {}},
    };
    for (const Row& row : rows) {
        std::vector<HitData> records;
        for (std::size_t i = 0; i < row.distances.size(); ++i) {
            records.emplace_back(nullptr, false, row.distances[i], false);
            records.back().Point.x = static_cast<float>(i);  // remembers where it came from
        }
        // Has to be a stable sort: distances 2, 2, 1, 2 must give 2, 0, 1, 3, with the three equal
        // ones in input order. An empty list must pass through unchanged.
        SortByDistance(records);
        ASSERT_EQ(records.size(), row.order.size());
        for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(static_cast<int>(records[i].Point.x), row.order[i]);
    }
}

}  // namespace
}  // namespace shot_testing
