// Launch and scene flow played through the driver: the splash, the persistent object, switches with progress.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "game/data/MainScripts.h"
#include "game/ui/SceneFlow.h"
#include "tests/scenario/ScenarioFixture.h"

namespace scenario {
namespace {

using SceneFlow = ScenarioTest;

TEST_F(SceneFlow, SplashShowsForThreeSecondsOfGameTimeThenTheMainMenu) {
    Launch();
    EXPECT_EQ(State()["scene"], "Splash");
    Run("wait 2.9");
    EXPECT_EQ(State()["scene"], "Splash");
    // Touches and the back key do not shorten it.
    Run("touch begin 0 640 360\nframes 1\ntouch end 0 640 360\nkey down Escape\nframes 1\nkey up Escape\nframes 1");
    EXPECT_EQ(State()["scene"], "Splash");
    // 2.9 + 0.2 is 3.1 s even before the three input frames are counted, so the three-second mark
    // falls inside this wait.
    Run("wait 0.2");
    auto state = State();
    EXPECT_EQ(state["scene"], "MainMenu");
    // The state reports scene and screen separately: the scene has already changed while the
    // screen is still named Splash.
    EXPECT_EQ(state["screen"], "Splash");
}

TEST_F(SceneFlow, PersistentObjectIsKeptAndNeverDoubled) {
    Launch();
    Run("wait-scene MainMenu 5");
    engine::GameObject* first = game::MainScripts();
    ASSERT_NE(first, nullptr);
    // The handle turns false once its object is destroyed, so it can be tested after the loads,
    // when a raw pointer might dangle.
    engine::Ref<engine::GameObject> kept(first);
    Run("load MainMenu\nload MainMenu\nload WeaponScreen\nload MainMenu\nprint objects MainScripts");
    // The script's last command is the print, so the last printed entry holds the count. A second
    // copy brought in by any of the loads would make it 2 or more.
    EXPECT_EQ(Printed().back()["count"], 1);
    EXPECT_TRUE(kept);
    EXPECT_EQ(game::MainScripts(), kept.Get());
}

/// Starts a switch with progress from the current screen and records what the overlay shows each frame,
/// up to the frame in which the new scene takes over.
struct Recorded {
    // Both lists grow together, one entry per recorded frame, so equal indexes mean the same
    // frame.
    std::vector<std::string> texts;
    std::vector<float> fills;
};

Recorded SwitchWithProgress(app::GameApp& game, const std::string& to) {
    Recorded seen;
    engine::GameObject* overlay = engine::GameObject::FindPath("Canvas/Loading");
    EXPECT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->activeSelf());
    auto* loader = overlay->GetComponent<game::ProgressSceneLoader>();
    EXPECT_NE(loader, nullptr);
    int hook = game.World().AddFrameHook(engine::FramePhase::Render, [&] {
        // Looked up by path every frame, because the pointer found before the switch may not
        // outlive the old scene. A missing or hidden overlay records nothing.
        engine::GameObject* shown = engine::GameObject::FindPath("Canvas/Loading");
        if (!shown || !shown->activeInHierarchy()) return;
        seen.texts.push_back(shown->FindChild("Percent")->GetComponent<engine::ui::Text>()->text);
        seen.fills.push_back(shown->FindChild("Bar")->GetComponent<engine::ui::Image>()->fillAmount());
    });
    EXPECT_TRUE(game::LoadSceneWithProgress(overlay, to));
    // The cap of 600 frames turns a load that never finishes into a failed name check below
    // instead of a hang.
    for (int i = 0; i < 600 && game.World().ActiveScene().Name() != to; ++i) game.Frame(app::GameApp::kHeadlessFrame);
    // The hook captures the local record by reference, so it must be gone before this function
    // returns.
    game.World().RemoveFrameHook(hook);
    EXPECT_EQ(game.World().ActiveScene().Name(), to);
    return seen;
}

TEST_F(SceneFlow, SwitchWithProgressShowsRisingPercentagesEndingAtAFullBar) {
    Launch("en-US");
    Run("wait-scene MainMenu 5");
    int saved = engine::SceneManager::asyncObjectsPerFrame;
    engine::SceneManager::asyncObjectsPerFrame = 1;  // spread the load over many frames
    Recorded seen = SwitchWithProgress(*game, "WeaponScreen");
    // Restored before the first ASSERT, which would leave the test early and let the static value
    // of 1 slow later tests' loads.
    engine::SceneManager::asyncObjectsPerFrame = saved;

    // This also guards the calls to back() below, which need a non-empty list.
    ASSERT_GE(seen.fills.size(), 4u);
    for (std::size_t i = 1; i < seen.fills.size(); ++i) EXPECT_GE(seen.fills[i], seen.fills[i - 1]);
    EXPECT_FLOAT_EQ(seen.fills.back(), 1.0f);
    EXPECT_EQ(seen.texts.back(), "100 %");
    for (const auto& text : seen.texts) EXPECT_EQ(text.substr(text.size() - 2), " %") << text;
    // The managers came along unchanged.
    EXPECT_EQ(State()["weapon"], "Dragunov SVD");
}

TEST_F(SceneFlow, ProgressTextUsesTheDeviceCultureNumberFormat) {
    Launch("de-DE");
    Run("wait-scene MainMenu 5");
    engine::GameObject* overlay = engine::GameObject::FindPath("Canvas/Loading");
    ASSERT_NE(overlay, nullptr);
    // No load is started here; the overlay is shown by hand and the loader is fed chosen values
    // directly.
    overlay->SetActive(true);
    auto* loader = overlay->GetComponent<game::ProgressSceneLoader>();
    auto* text = overlay->FindChild("Percent")->GetComponent<engine::ui::Text>();
    auto* bar = overlay->FindChild("Bar")->GetComponent<engine::ui::Image>();
    struct Case {
        float progress;
        const char* text;
    };
    // 0.125 becomes 12.5 percent, written with the German decimal comma, while whole percentages
    // such as 45 carry no decimals.
    for (Case c : {Case{0.45f, "45 %"}, Case{0.125f, "12,5 %"}, Case{0.9f, "90 %"}, Case{1.0f, "100 %"}}) {
        loader->UpdateProgressUI(c.progress);
        EXPECT_EQ(text->text, c.text);
        // The bar takes the raw fraction, not the percentage: 0.45 fills it to 0.45.
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.progress);
    }
}

TEST_F(SceneFlow, MissingSceneKeepsTheCurrentOne) {
    Launch();
    Run("wait-scene MainMenu 5");
    // The driver is called directly to get its result and error text. The name passed with the
    // script comes back in the error with the failing line, here scenario:1.
    std::istringstream in("load NoSuchScene");
    std::string error;
    EXPECT_FALSE(driver->Run(in, "scenario", error));
    EXPECT_NE(error.find("scenario:1"), std::string::npos) << error;
    EXPECT_EQ(State()["scene"], "MainMenu");
}

}  // namespace
}  // namespace scenario
