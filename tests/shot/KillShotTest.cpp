// The kill shot: which hit hands over to the bullet camera, the flight itself on real time, and what follows it.
#include <algorithm>

#include "ShotFixture.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/SceneComponents.h"

namespace shot_testing {
namespace {

/// Stands in for the play screen's delayed calls, to show the order in which they fall due.
class PlayScreenProbe : public Component {
public:
    std::vector<std::string>* order = nullptr;
    void SucceedMission() { order->push_back("SucceedMission"); }
    static void Register(TypeBuilder<PlayScreenProbe>& t) { t.Method("SucceedMission", &PlayScreenProbe::SucceedMission); }
};

class KillShotTest : public ShotFixture {
protected:
    void SetUp() override {
        ShotFixture::SetUp();
        TypeRegistry::Register<PlayScreenProbe>("ShotTestPlayScreenProbe");
    }
    /// Runs frames until the bullet camera is done (or a limit of real time passes).
    double FlyToTheEnd(double limit = 30.0) {
        double start = world->realTime;
        while (bullet->State != 3 && world->realTime - start < limit) Frames(1);
        return world->realTime - start;
    }
};

TEST_F(KillShotTest, TheHitThatKillsTheLastTargetHandsTheShotToTheBulletCamera) {
    PlayerShooting* s = Barrel();
    BulletRig();
    Citizen* target = Person("Target", {0, 0, 20});
    Ready();
    LogCapture lines;
    s->Shoot();
    ASSERT_TRUE(s->LastWasKillShot());
    EXPECT_TRUE(lines.Contains("PlayScreenCtrl.IsThereAnyTargetAlive is called ------"));
    EXPECT_TRUE(lines.Contains("Bullet is Instantiated "));
    EXPECT_TRUE(target->IsDead);
    EXPECT_TRUE(screen->isSlowMotionActivated);
    EXPECT_EQ(log.camActivated, 1);
    EXPECT_TRUE(bullet->IsFired);
    EXPECT_EQ(bullet->State, 1);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    ASSERT_TRUE(bullet->BulletCam);
    EXPECT_TRUE(bullet->BulletCam->enabled());
    EXPECT_NEAR(glm::distance(bullet->TargetPos, glm::vec3(0, 1.0f, 19.85f)), 0.0f, 1e-3f);
    EXPECT_NEAR(bullet->Distance, 19.85f, 1e-3f);
    EXPECT_EQ(log.runs + log.escapes, 0) << "nobody else in this street";

    // The cartridge waits for the flight: 0.1 s of game time after the time scale returns.
    double flight = FlyToTheEnd();
    EXPECT_NEAR(flight, 2.0 + 19.85 / 10.0, 2 * kFrame);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(s->BulletCount(), 5);
    Seconds(0.12);
    EXPECT_EQ(s->BulletCount(), 4);
}

TEST_F(KillShotTest, OnlyAHitThatJustKilledTheLastLivingTargetIsTheKillShot) {
    struct Row {
        const char* name;
        const char* victimTag;
        bool lethal;
        bool otherTargetAlive;
        bool slowMotionOn;
        bool killShot;
    };
    const Row rows[] = {
        {"kills the last target", "Target", true, false, false, true},
        {"kills a target, another alive", "Target", true, true, false, false},
        {"wounds the last target", "Target", false, false, false, false},
        {"kills a civilian after the only target escaped", "Citizen", true, false, false, false},
        {"kills the last target while slow motion is on", "Target", true, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        NewStreet();
        PlayerShooting* s = Barrel();
        BulletRig();
        Person(row.victimTag, {0, 0, 10});
        if (row.otherTargetAlive) Person("Target", {8, 0, 10});
        screen->isSlowMotionActivated = row.slowMotionOn;
        lethal = row.lethal;
        Ready();
        s->Shoot();
        EXPECT_EQ(s->LastWasKillShot(), row.killShot);
        EXPECT_EQ(bullet->IsFired, row.killShot);
        EXPECT_EQ(log.camActivated, row.killShot ? 1 : 0);
        EXPECT_EQ(log.aliveQuestions, 1);
        EXPECT_EQ(Time::TimeScale(), row.killShot ? 0.0f : 1.0f);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(KillShotTest, ShotsAfterTheKillShotDoNotStartItAgain) {
    PlayerShooting* s = Barrel();
    BulletRig();
    Citizen* target = Person("Target", {0, 0, 10});
    Person("Citizen", {0, 0, 25});
    Ready();
    s->Shoot();
    ASSERT_TRUE(s->LastWasKillShot());

    // During the flight the cooldown cannot pass (game time stands still), and a direct second FireBullet is
    // ignored.
    Frames(30);
    s->Shoot();
    EXPECT_EQ(s->ShotsFired(), 1);
    bullet->FireBullet({0, 0, 0}, {0, 0, 5}, {});
    EXPECT_EQ(log.camActivated, 1);
    FlyToTheEnd();

    // During the success delay: the dead target's body is still on the line, the civilian behind it too.
    Seconds(0.35);
    target->IsDead = true;
    s->Shoot();
    EXPECT_EQ(s->ShotsFired(), 2);
    EXPECT_FALSE(s->LastWasKillShot());
    EXPECT_EQ(log.camActivated, 1) << "no second bullet camera, no second SucceedMission";
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Object::Destroy(&target->gameObject());
    Seconds(0.35);
    s->Shoot();  // now the civilian is struck
    EXPECT_FALSE(s->LastWasKillShot());
    EXPECT_EQ(log.camActivated, 1);
}

TEST_F(KillShotTest, TheBulletCameraFliesToTheVictimsOwnHitPoint) {
    // Behind the target, on the same line: a civilian whose body is struck too, and one whose body the line
    // only grazes. The last coarse entry is theirs, yet the bullet flies to the target.
    for (bool grazeLast : {false, true}) {
        SCOPED_TRACE(grazeLast ? "last precise test missed" : "last record on another person");
        NewStreet();
        PlayerShooting* s = Barrel();
        BulletRig();
        Person("Target", {0, 0, 10});
        if (grazeLast) Person("Citizen", {0.2f, 0, 30}, 180.0f, 0.05f);
        else Person("Citizen", {0, 0, 30});
        Ready();
        s->Shoot();
        ASSERT_TRUE(s->LastWasKillShot());
        EXPECT_NEAR(glm::distance(bullet->TargetPos, glm::vec3(0, 1.0f, 9.85f)), 0.0f, 1e-3f);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(KillShotTest, TheFlightRunsOnRealTimeFromTheMuzzleIntoACloseUpOfTheHit) {
    struct Row {
        float distance;
        double flight;  // seconds of real time after the 2 s approach
    };
    const Row rows[] = {{50.0f, 5.0}, {1.5f, 0.15}, {0.0f, 0.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE("distance " + std::to_string(row.distance));
        NewStreet();
        BulletRig();
        Frames(1);
        glm::vec3 S{2, 1, 3};
        glm::quat R = Transform::QuatFromEuler({0, 90, 0});
        glm::vec3 forward = R * glm::vec3(0, 0, 1);
        glm::vec3 T = S + forward * row.distance;
        double gameAtFire = world->gameTime;
        bullet->FireBullet(S, T, R);
        GameObject* copy = bullet->BulletObj.Get();
        ASSERT_NE(copy, nullptr);
        Transform& cam = bullet->BulletCam->transform();
        auto inBullet = [&](glm::vec3 p) { return copy->transform().TransformPoint(p); };
        // In the muzzle, the camera beside and behind it looking along the barrel.
        EXPECT_NEAR(glm::distance(copy->transform().position(), S), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::distance(cam.position(), inBullet(CreateBullet::kCameraAtMuzzle)), 0.0f, 1e-4f);
        // 1.4 units out of the muzzle, or half way to a nearer hit, which the creep would otherwise pass.
        const float creep = std::min(1.4f, 0.5f * row.distance);
        EXPECT_NEAR(glm::distance(bullet->StartPos, S + forward * creep), 0.0f, 1e-4f);

        // Approach: out of the muzzle in 2 s, the camera half way to its place behind the bullet (the chase's, on
        // a flight long enough to have one), the model spinning 2 degrees a frame.
        GameObject* model = bullet->Model.Get();
        ASSERT_NE(model, nullptr);
        // The copy goes at the end of the frame that ends the flight; only a handle may look at it after that.
        const Ref<GameObject> modelHandle(model);
        const glm::vec3 muzzleCamera = cam.position();
        Frames(60);
        EXPECT_EQ(bullet->State, 1);
        EXPECT_NEAR(glm::distance(copy->transform().position(), S + forward * (0.5f * creep)), 0.0f, 0.02f);
        if (row.distance > 10.0f) {
            EXPECT_NEAR(glm::distance(cam.position(), glm::mix(muzzleCamera, inBullet(CreateBullet::kChase), 0.5f)), 0.0f, 0.03f);
        }
        float spun = glm::degrees(glm::angle(model->transform().localRotation));
        EXPECT_NEAR(spun, 120.0f, 2.5f) << "60 frames at 2 degrees";
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        EXPECT_EQ(world->gameTime, gameAtFire) << "the world stands still";

        double start = world->realTime - 60 * kFrame;
        int frames = 0;
        double flightStart = -1;
        while (bullet->State != 3 && frames < 2000) {
            Frames(1);
            ++frames;
            if (bullet->State == 2 && flightStart < 0) flightStart = world->realTime;
            if (bullet->State == 2 && row.flight > 1.0 && std::abs(world->realTime - flightStart - 2.5) < kFrame / 2) {
                const float e = static_cast<float>(world->realTime - bullet->StartTime);
                const float path = glm::distance(bullet->StartPos, T);
                const float travelled = CreateBullet::FlightTravel(e, bullet->StartToTargetTime, path);
                EXPECT_NEAR(glm::distance(copy->transform().position(), bullet->StartPos + forward * travelled), 0.0f, 1e-3f);
                EXPECT_NEAR(glm::distance(cam.position(), inBullet(CreateBullet::kChase)), 0.0f, 1e-3f) << "chasing it";
            }
        }
        ASSERT_EQ(bullet->State, 3);
        EXPECT_NEAR(world->realTime - start, 2.0 + row.flight, 2 * kFrame) << "the flight keeps its length";
        if (row.distance == 0.0f) {
            EXPECT_LE(world->realTime - flightStart, kFrame + 1e-6) << "over on the first frame";
        }
        if (row.distance > 10.0f) {
            // The close-up: back from the hit along the shot, turned to it.
            EXPECT_NEAR(glm::distance(cam.position(), T), CreateBullet::kCloseUpDistance, 0.5f);
            EXPECT_GT(glm::dot(cam.forward(), glm::normalize(T - cam.position())), 0.999f);
        }
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        EXPECT_FALSE(modelHandle) << "the spinning model is gone with the flight";
        EXPECT_FALSE(bullet->BulletObj) << "the copy is destroyed";
        Frames(1);
        EXPECT_EQ(log.camDeactivated, 0);
        Seconds(0.45);
        EXPECT_EQ(log.camDeactivated, 0);
        Seconds(0.1);
        EXPECT_EQ(log.camDeactivated, 1) << "0.5 s of game time after the end";
        Time::SetTimeScale(1.0f);
    }
}

// The bullet keeps the flight's length but slows into the hit; the camera falls back from it as it nears the
// target and stops short of the hit, never coming nearer the bullet than the chase.
TEST(BulletFlight, SlowsIntoTheHitWithTheCameraFallingBack) {
    const struct {
        float length, path;
    } flights[] = {{5.0f, 48.6f}, {12.0f, 118.6f}, {0.15f, 0.1f}};
    for (const auto& f : flights) {
        SCOPED_TRACE(f.length);
        EXPECT_FLOAT_EQ(CreateBullet::FlightTravel(0.0f, f.length, f.path), 0.0f);
        EXPECT_NEAR(CreateBullet::FlightTravel(f.length, f.length, f.path), f.path, 1e-3f);
        float last = 0.0f, lastStep = 1e9f;
        const float dt = f.length / 200.0f;
        for (int i = 1; i <= 200; ++i) {
            const float at = CreateBullet::FlightTravel(dt * static_cast<float>(i), f.length, f.path);
            EXPECT_GE(at, last - 1e-4f) << "it never goes back";
            EXPECT_LE(at - last, lastStep + 1e-3f) << "it never speeds up";
            lastStep = at - last;
            last = at;
        }
        const float average = f.path / f.length * dt;
        EXPECT_LT(lastStep, 0.5f * average) << "slow at the hit";
    }
    float previous = 1e9f;
    for (float remaining = 20.0f; remaining >= 0.0f; remaining -= 0.05f) {
        const float back = CreateBullet::CameraBack(remaining);
        EXPECT_LE(back, previous + 1e-4f) << "the camera only moves on";
        EXPECT_GE(back - remaining, -CreateBullet::kChase.z - 1e-3f) << "never nearer the bullet than the chase";
        if (back < 5.0f) { EXPECT_GE(back, 2.0f * remaining) << "twice as far from the hit as the bullet, near it"; }
        previous = back;
    }
    EXPECT_FLOAT_EQ(CreateBullet::CameraBack(0.0f), CreateBullet::kCloseUpDistance);
}

TEST_F(KillShotTest, SucceedMissionRunsBeforeTheCameraIsHandedBack) {
    BulletRig();
    GameObject* probeObject = GameObject::Create("Probe");
    auto* probe = probeObject->AddComponent<PlayScreenProbe>();
    std::vector<std::string> order;
    probe->order = &order;
    // What the play screen does when the bullet camera starts: SucceedMission 0.5 s of game time later.
    bullet->Calls.BulletCamActivated = [&](PlayScreenController&) { probe->Invoke(&PlayScreenProbe::SucceedMission, 0.5f); };
    bullet->Calls.BulletCamDeactivated = [&](PlayScreenController&) { order.push_back("BulletCamDeactivated"); };
    Frames(1);
    bullet->FireBullet({0, 1, 0}, {0, 1, 3}, {});
    FlyToTheEnd();
    std::int64_t frameAtEnd = world->frameCount;
    std::int64_t frameOfCalls = -1;
    while (order.size() < 2 && world->frameCount - frameAtEnd < 120) {
        Frames(1);
        if (!order.empty() && frameOfCalls < 0) frameOfCalls = world->frameCount;
    }
    ASSERT_EQ(order, (std::vector<std::string>{"SucceedMission", "BulletCamDeactivated"}));
    EXPECT_EQ(world->frameCount, frameOfCalls) << "both fall due together, first in, first out";
}

}  // namespace
}  // namespace shot_testing
