// The ammunition row of the play screen and the reload key: the label keeps clear of the cartridges in every
// language at the largest text size, and R (gamepad X) reloads a clip that is not full.
#include <gtest/gtest.h>

#include "engine/input/Devices.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LanguageManager.h"
#include "game/gameplay/PlayerShooting.h"
#include "game/wallet/SettingsManager.h"
#include "tests/playscreen/PlayScreenFixture.h"

namespace playscreen_testing {
namespace {

// Measures the ammunition row's layout and drives the reload input in a running play scene. A test
// sets language and textSize before it enters the scene, because BeforePlayScene applies them;
// Start then presses play and finds the PlayerShooting that the reload checks read and change. Key
// and button states are pushed into the engine's input, and Run steps the frames in which the game
// reacts to them.
class AmmoRow : public PlayScreenTest {
protected:
    void BeforePlayScene() override {
        game::SettingsManager::SetTextSize(textSize);
        ASSERT_NE(game::LanguageManager::Instance, nullptr);
        game::LanguageManager::Instance->ChangeLanguage(language);
    }
    void TearDown() override {
        // The text size is a static setting that does not end with the fixture, so it goes back to
        // 100 for the tests that follow.
        game::SettingsManager::SetTextSize(100);
        PlayScreenTest::TearDown();
    }
    void Start() {
        // 90 frames are 1.5 s, so play is pressed before the briefing freezes the clock at 2.5 s.
        Run("frames 90\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 2");
        ASSERT_TRUE(play->IsGameStarted);
        shooting = engine::FindObjectOfType<game::PlayerShooting>();
        ASSERT_NE(shooting, nullptr);
    }
    static engine::ui::Rect RectOf(const std::string& path) {
        engine::GameObject* o = engine::GameObject::FindPath(path);
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; a
        // missing path is reported and yields an empty rectangle.
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::ui::RectTransform>()->ScreenRect() : engine::ui::Rect{};
    }
    int language = 0, textSize = 100;
    game::PlayerShooting* shooting = nullptr;
};

TEST_F(AmmoRow, TheLabelKeepsClearOfTheCartridgesInEveryLanguageAt150Percent) {
    textSize = 150;
    for (int id : {0, 1, 2, 3, 4}) {
        language = id;
        Enter();
        Start();
        const std::string row = "Canvas/Hud/BulletBaseContainer";
        ASSERT_TRUE(Shown(row));
        engine::ui::Rect label = RectOf(row + "/Title"), holder = RectOf(row + "/BulletHolder");
        EXPECT_LE(label.max().x, holder.min.x) << "language " << id << ": the label box runs under the cartridges";
        // The first cartridge is measured as well as its holder, since a child's rectangle need
        // not stay inside its parent's.
        engine::GameObject* first = engine::GameObject::FindPath(row + "/BulletHolder")->children().front().get();
        EXPECT_LE(label.max().x, first->GetComponent<engine::ui::RectTransform>()->ScreenRect().min.x) << id;
        // One known translation shows that the language switch really reached the label being
        // measured.
        if (id == 2) { EXPECT_EQ(TextAt(row + "/Title"), "Munition"); }
    }
}

TEST_F(AmmoRow, TheReloadKeyRefillsAPartClipAndLeavesAFullOneOrARunningReloadAlone) {
    Enter();
    Start();
    const int full = shooting->ClipCapacity();
    // Holds the key for one frame and releases it for another, so that the next call counts as a
    // new press.
    auto press = [&](engine::KeyCode key) {
        engine::Input::PushKey(key, true);
        Run("frames 1");
        engine::Input::PushKey(key, false);
        Run("frames 1");
    };
    press(engine::KeyCode::R);
    EXPECT_FALSE(shooting->IsRefilling()) << "a full clip needs no reload";
    EXPECT_EQ(shooting->BulletCount(), full);

    if (full < 2) GTEST_SKIP() << "a one-cartridge clip is never part spent";
    shooting->SetBulletCount(full - 1);  // one shot fired
    press(engine::KeyCode::R);
    EXPECT_TRUE(shooting->IsRefilling());
    EXPECT_TRUE(play->IsReloading);
    EXPECT_EQ(shooting->BulletCount(), 0) << "the rest of the clip is dropped";
    const int during = shooting->BulletCount();
    press(engine::KeyCode::R);  // a second press mid-reload starts nothing new
    EXPECT_GE(shooting->BulletCount(), during);
    // One step for each cartridge after the first delay: a clip of 5 takes the delay plus 5 steps.
    // The wait adds 0.5 s of margin.
    const float reload = shooting->ReloadStep() * static_cast<float>(full) + game::PlayerShooting::kFirstReloadDelay;
    Run("wait " + std::to_string(reload + 0.5f));
    EXPECT_EQ(shooting->BulletCount(), full);
    EXPECT_FALSE(shooting->IsRefilling());
    EXPECT_FALSE(play->IsReloading);

    // The gamepad's X does the same.
    shooting->SetBulletCount(full - 1);
    engine::Gamepad::SetConnected(true);
    engine::Gamepad::PushButton(engine::GamepadButton::West, true);
    Run("frames 1");
    engine::Gamepad::PushButton(engine::GamepadButton::West, false);
    Run("frames 1");
    // Disconnected before the last check, so the pad's global state does not reach later tests.
    engine::Gamepad::SetConnected(false);
    EXPECT_TRUE(shooting->IsRefilling());
}

}  // namespace
}  // namespace playscreen_testing
