// Tests of the per-frame input snapshot: touch phases and deltas, keys, axes and the frame hook.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Drives the input snapshot as a backend would: events are pushed, BeginFrame takes them in, and
// the getters are then read for that frame. The snapshot is static and carries over from frame to
// frame, so each expectation depends on the frames before it in the same test. This frame length
// serves where the elapsed time does not matter; the axis checks pass their own, because smoothing
// depends on it. The last test lets a World step the frames instead of calling BeginFrame itself.
constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
protected:
    // Input is reached through static calls, so its state outlives the fixture. Resetting on both
    // sides keeps queued events and held keys from passing between these tests and whatever else
    // runs in the process.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    Input::PushTouch(3, TouchPhase::Began, {100, 200});
    EXPECT_EQ(Input::TouchCount(), 0) << "events wait for the next frame";

    // One frame: the events pushed before it, then what the snapshot must show. With a count of 0
    // the remaining fields are not compared.
    struct Step {
        std::vector<std::pair<TouchPhase, glm::vec2>> push;
        int count;
        TouchPhase phase;
        glm::vec2 position, delta;
    };
    // The delta covers the whole frame, not a single event. The two moves merge into one Moved
    // from (100, 200) to (130, 190), which gives (30, -10). The Ended event carries movement as
    // well: 131 - 130 = 1.
    std::vector<Step> steps = {
        {{}, 1, TouchPhase::Began, {100, 200}, {0, 0}},
        {{}, 1, TouchPhase::Stationary, {100, 200}, {0, 0}},
        {{{TouchPhase::Moved, {110, 195}}, {TouchPhase::Moved, {130, 190}}},
         1,
         TouchPhase::Moved,
         {130, 190},
         {30, -10}},
        {{}, 1, TouchPhase::Stationary, {130, 190}, {0, 0}},
        {{{TouchPhase::Ended, {131, 190}}}, 1, TouchPhase::Ended, {131, 190}, {1, 0}},
        {{}, 0, TouchPhase::Began, {}, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // Frame 0 takes in the Began pushed at the top of the test.
        if (i > 0)
            for (auto& [phase, pos] : steps[i].push) Input::PushTouch(3, phase, pos);
        Input::BeginFrame(kFrame);
        // An assertion that stops the test, since GetTouch(0) below needs a touch to read.
        ASSERT_EQ(Input::TouchCount(), steps[i].count);
        if (steps[i].count == 0) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, steps[i].phase) << TouchPhaseName(t.phase);
        EXPECT_EQ(t.position, steps[i].position);
        EXPECT_EQ(t.deltaPosition, steps[i].delta);
    }
}

TEST_F(InputTest, ATapPushedAtOnceStillShowsBeganBeforeEnded) {
    Input::PushTouch(0, TouchPhase::Began, {10, 10});
    Input::PushTouch(0, TouchPhase::Ended, {12, 10});
    Input::PushTouch(0, TouchPhase::Began, {50, 50});  // a second tap of the same finger waits its turn
    // A finger shows one phase change per frame, so the three queued events take three frames to
    // come out, in the order they were pushed.
    Input::BeginFrame(kFrame);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame(kFrame);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(12, 10));
    Input::BeginFrame(kFrame);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(50, 50));
}

TEST_F(InputTest, FingersAreIndependentAndStrayEventsAreIgnored) {
    Input::PushTouch(1, TouchPhase::Began, {0, 0});
    Input::PushTouch(2, TouchPhase::Began, {500, 0});
    Input::PushTouch(9, TouchPhase::Moved, {1, 1});  // never began
    Input::PushTouch(8, TouchPhase::Ended, {1, 1});
    Input::BeginFrame(kFrame);
    ASSERT_EQ(Input::TouchCount(), 2);
    // Finger 2 is pushed first here, yet finger 1 stays at index 0, because the list follows the
    // order in which the touches began.
    Input::PushTouch(2, TouchPhase::Moved, {520, 5});
    Input::PushTouch(1, TouchPhase::Canceled, {0, 0});
    Input::BeginFrame(kFrame);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "listed in the order they began";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, glm::vec2(20, 5));
    // The canceled touch was shown for one frame and is now gone, so finger 2 moves from index 1
    // to 0. Code that follows a finger across frames has to go by fingerId, not by index.
    Input::BeginFrame(kFrame);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);

    LogCapture log;
    // An index out of range gives a touch with fingerId 0 and a log line. Finger 0 can also be a
    // real finger, so the id alone does not tell a miss.
    Touch none = Input::GetTouch(5);
    EXPECT_EQ(none.fingerId, 0);
    EXPECT_TRUE(log.Contains("GetTouch(5)"));
}

TEST_F(InputTest, KeyFlagsLastOneFrame) {
    Input::PushKey(KeyCode::Escape, true);
    Input::BeginFrame(kFrame);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    // No new event arrives: the down flag clears, while the key still counts as held until its
    // release is pushed.
    Input::BeginFrame(kFrame);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::PushKey(KeyCode::Escape, false);
    Input::BeginFrame(kFrame);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::BeginFrame(kFrame);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

    // Down and up in one burst: down on one frame, up on the next, so no reader misses it.
    Input::PushKey(KeyCode::Return, true);
    Input::PushKey(KeyCode::Return, false);
    Input::BeginFrame(kFrame);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
    Input::BeginFrame(kFrame);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

// Several names may lead to one key, and names without a key, "None" among them, give an empty
// optional. Turning a key back into a name yields a single spelling, so an alias such as "Left"
// comes back as "LeftArrow".
TEST(KeyCodeTest, ParsesNamesAndAliases) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    for (const Case& c : std::vector<Case>{{"Escape", KeyCode::Escape},
                                           {"Back", KeyCode::Escape},
                                           {"a", KeyCode::A},
                                           {"Z", KeyCode::Z},
                                           {"Left", KeyCode::LeftArrow},
                                           {"UpArrow", KeyCode::UpArrow},
                                           {"Return", KeyCode::Return},
                                           {"Enter", KeyCode::Return},
                                           {"Backspace", KeyCode::Backspace},
                                           {"F11", KeyCode::F11},
                                           {"7", KeyCode::Alpha7},
                                           {"Space", KeyCode::Space},
                                           {"None", std::nullopt},
                                           {"", std::nullopt},
                                           {"Banana", std::nullopt}}) {
        EXPECT_EQ(ParseKeyCode(c.name), c.key) << c.name;
    }
    EXPECT_EQ(KeyCodeName(KeyCode::LeftArrow), "LeftArrow");
    EXPECT_EQ(ParseKeyCode(KeyCodeName(KeyCode::F11)), KeyCode::F11);
}

TEST_F(InputTest, AxesComeFromKeysOrTheBackendAndAreSmoothed) {
    Input::PushKey(KeyCode::RightArrow, true);
    Input::BeginFrame(0.1f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // The smoothed value moves by 3 per second: 0.1 s gives 0.3. The next 0.5 s would add 1.5, but
    // it stops at the raw value 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    Input::BeginFrame(0.5f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "reaches the raw value and stays";

    // Reversing snaps through 0 instead of gliding back across it.
    Input::PushKey(KeyCode::RightArrow, false);
    Input::PushKey(KeyCode::A, true);
    // From 1 the value drops to 0 and then moves 0.1 * 3 towards -1, giving -0.3. Gliding back
    // would have given 0.7.
    Input::BeginFrame(0.1f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    Input::PushKey(KeyCode::A, false);
    // With no key held it returns to 0 at the same rate: -0.3 + 0.05 * 3 = -0.15.
    Input::BeginFrame(0.05f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f) << "gravity pulls it back to rest";

    Input::PushAxisRaw("Vertical", 3.0f);
    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f) << "clamped";
    Input::PushKey(KeyCode::S, true);
    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -1.0f) << "keys win over the stick";

    Input::PushMouseMotion({10, -4});
    Input::PushMouseMotion({5, 0});
    // Motions within a frame add up and are scaled by 0.1: 10 + 5 gives 1.5. Mouse Y reaches -0.4
    // in one short frame, so GetAxis does not smooth the mouse axes.
    Input::BeginFrame(kFrame);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), 1.5f, 1e-5f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -0.4f, 1e-5f);
    // Mouse motion belongs to one frame, so without new events the axis is back at 0 at once. An
    // unknown axis name also reads as 0.
    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("No Such Axis"), 0.0f);
}

TEST_F(InputTest, TypedTextLastsOneFrame) {
    Input::PushText("4");
    Input::PushText("2");
    // Pieces pushed before the same frame are joined in push order.
    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::InputString(), "42");
    Input::BeginFrame(kFrame);
    EXPECT_EQ(Input::InputString(), "");
}

TEST_F(InputTest, ScreenSizeRejectsEmptySizes) {
    Input::SetScreenSize({1920, 1080});
    // Created after the valid call, so the lines it holds come from the rejected size.
    LogCapture log;
    Input::SetScreenSize({0, 1080});
    EXPECT_EQ(Input::ScreenSize(), glm::vec2(1920, 1080));
    EXPECT_FALSE(log.Lines().empty());
    // The size is static too; without this call 1920 x 1080 would still be set when the test body
    // ends.
    Input::SetScreenSize({1280, 720});
}

TEST_F(InputTest, InstalledHookRunsAtTheStartOfEveryFrameOnRealTime) {
    World world;
    Input::Install(world);
    world.timeScale = 0;  // the axes still move: they run on real time
    Input::PushTouch(4, TouchPhase::Began, {1, 2});
    Input::PushKey(KeyCode::D, true);
    // This one step takes in both the touch and the key. The axis reaches 0.1 * 3 = 0.3 from the
    // unscaled step; scaled time would be 0 and leave it at rest.
    world.Step(0.1);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    world.Step(0.1);
    // Began has turned into Stationary, which shows that the hook ran again on the second step.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

}  // namespace
}  // namespace engine
