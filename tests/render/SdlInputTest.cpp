// The SDL backend: SDL's events, pushed into its queue as a device would, come out of engine::Input in screen
// space (bottom-left origin) with the right fingers, keys and axes.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "GlContext.h"
#include "engine/input/Input.h"

namespace {

// Sends events through SDL's own queue and checks what a game would then read from engine::Input.
// The helpers Mouse, Finger and Key each build one event and queue it. The checks see it after
// Frame has polled the window and begun an input frame. Input state is shared by the whole
// process, so the fixture resets it before and after each test.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(offscreen.opened);
        engine::Input::Reset();
        // Opening the window can queue events of its own; dropping them leaves just what the test
        // pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { engine::Input::Reset(); }

    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // The relative motion is fixed and does not follow x and y, so callers should step the
            // pointer by the same 4 right and 2 down.
            e.motion.x = x, e.motion.y = y, e.motion.xrel = 4, e.motion.yrel = 2;
        } else {
            e.button.button = SDL_BUTTON_LEFT, e.button.x = x, e.button.y = y;
        }
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // SDL gives finger positions as fractions from the top-left: (0.25, 0.25) of 1280x720 is
        // (320, 180), or (320, 540) from the bottom.
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        Push(e);
    }
    void Key(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        Push(e);
    }
    void Frame() {
        // Polling comes first, so that the queued events belong to the frame that BeginFrame
        // starts.
        ASSERT_TRUE(offscreen.window.PollEvents());
        engine::Input::BeginFrame(1.0f / 60.0f);
    }

    render_testing::OffscreenWindow offscreen;
};

TEST_F(SdlInputTest, TheMouseIsFingerZeroWithTheOriginAtTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 20);
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    engine::Touch t = engine::Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, engine::TouchPhase::Began);
    // 20 pixels from the top of a 720-pixel window is 720 - 20 = 700 from the bottom.
    EXPECT_EQ(t.position, glm::vec2(100, 700));

    Mouse(SDL_MOUSEMOTION, 104, 22);
    Frame();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(engine::Input::GetTouch(0).position, glm::vec2(104, 698));
    // Pointer motion goes up the screen when SDL's y goes down.
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Mouse X"), 4 * engine::Input::kMouseSensitivity);
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Mouse Y"), -2 * engine::Input::kMouseSensitivity);

    Mouse(SDL_MOUSEBUTTONUP, 104, 22);
    Frame();
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
}

TEST_F(SdlInputTest, FingersGetSmallIdsAndTheMouseStepsAside) {
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 2);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(engine::Input::GetTouch(0).position, glm::vec2(320, 540));
    EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 1);

    Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);  // once fingers are in use the mouse is not a finger
    Frame();
    // A lifted finger is still reported as Ended for one frame; the second frame drops it.
    Frame();
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 1);

    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);  // the freed id is given again
    Frame();
    bool found = false;
    for (int i = 0; i < engine::Input::TouchCount(); ++i)
        found |= engine::Input::GetTouch(i).fingerId == 0 && engine::Input::GetTouch(i).phase == engine::TouchPhase::Began;
    EXPECT_TRUE(found);
}

TEST_F(SdlInputTest, KeysArrowsAndTheBackKey) {
    Key(SDLK_d, true);
    Key(SDLK_UP, true);
    Key(SDLK_AC_BACK, true);
    Frame();
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    Key(SDLK_d, false);
    // Pressed as SDLK_AC_BACK but released as SDLK_ESCAPE: both codes stand for the same engine
    // key.
    Key(SDLK_ESCAPE, false);
    Frame();
    EXPECT_FLOAT_EQ(engine::Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(engine::Input::GetKeyUp(engine::KeyCode::Escape));
}

}  // namespace
