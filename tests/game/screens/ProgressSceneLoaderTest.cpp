// The loading overlay on two small scenes of its own: what it shows from the first step to the switch,
// a second request while one is loading, and a scene that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTypes.h"
#include "game/screens/ScreensTypes.h"
#include "game/ui/SceneFlow.h"

namespace game {
namespace {

using engine::GameObject;

// A screen with a hidden overlay whose loader shows a bar and a percentage.
constexpr const char* kScreen = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Loading", "active": false, "components": [ { "type": "RectTransform" },
        { "type": "ProgressSceneLoader", "progressText": "@percent", "loading": "@bar" } ],
      "children": [
        { "name": "Bar", "id": "bar", "components": [ { "type": "RectTransform" }, { "type": "Image", "imageType": "Filled" } ] },
        { "name": "Percent", "id": "percent", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] } ] } ] })";

// Each test gets its own temporary assets folder with two scenes and a world already stepped once
// in "Menu". Tests start a load through the overlay, step the world, then compare the overlay's
// text and bar with the active scene. The assets root and the objects-per-frame budget outlive a
// test, so TearDown puts both back.
class ProgressSceneLoaderTest : public ::testing::Test {
protected:
    // The types are registered and both scene files written before the first load, because the
    // JSON names its components by type and is read from the assets root set here.
    void SetUp() override {
        engine::ui::RegisterUiTypes();
        RegisterSceneFlowTypes();
        RegisterScreensTypes();
        std::random_device rd;
        // A random suffix keeps test processes running side by side out of each other's folders.
        root = std::filesystem::temp_directory_path() / ("longshot-loader-" + std::to_string(rd()));
        std::filesystem::create_directories(root / "Scenes");
        Write("Menu", kScreen);
        // Enough objects that the load spreads over several frames.
        std::string many = R"({ "objects": [)";
        // The comma goes before every entry but the first, which keeps the array valid JSON.
        for (int i = 0; i < 12; ++i) many += std::string(i ? "," : "") + R"({ "name": "Thing)" + std::to_string(i) + R"(" })";
        Write("Next", many + "] }");
        engine::Resources::SetAssetsRoot(root);
        savedPerFrame = engine::SceneManager::asyncObjectsPerFrame;
        // At two objects a frame, the twelve in "Next" need about six frames, enough for the three
        // rendered samples the first test asks for.
        engine::SceneManager::asyncObjectsPerFrame = 2;
        ASSERT_TRUE(world.LoadFirstScene("Menu"));
        world.Step(1.0 / 60.0);
    }
    void TearDown() override {
        engine::SceneManager::asyncObjectsPerFrame = savedPerFrame;
        engine::Resources::SetAssetsRoot(LONGSHOT_SOURCE_DIR "/assets");
        std::error_code ec;
        // The error_code overload reports a failed delete through ec instead of throwing out of
        // the teardown.
        std::filesystem::remove_all(root, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a scene load reads it.
        std::ofstream(root / "Scenes" / (name + ".json")) << text;
    }
    // Looked up afresh on each call. "Next" has no Canvas, so Percent() and Bar(), which follow
    // this pointer unchecked, may be called only while "Menu" is active.
    GameObject* Overlay() { return GameObject::FindPath("Canvas/Loading"); }
    engine::ui::Text* Percent() { return Overlay()->FindChild("Percent")->GetComponent<engine::ui::Text>(); }
    engine::ui::Image* Bar() { return Overlay()->FindChild("Bar")->GetComponent<engine::ui::Image>(); }
    /// Frames until the active scene is `name` (at most 120); returns how many ran.
    int FramesUntil(const std::string& name) {
        int n = 0;
        // The name is checked before each step, so a scene already active returns 0. The limit of
        // 120 frames, two seconds of game time, turns a load that never ends into a failed check
        // instead of a hang.
        while (world.ActiveScene().Name() != name && n < 120) {
            world.Step(1.0 / 60.0);
            ++n;
        }
        return n;
    }

    engine::World world{"Menu"};
    std::filesystem::path root;
    int savedPerFrame = 24;
};

TEST_F(ProgressSceneLoaderTest, ShowsZeroAtOnceAndAFullBarInTheFrameTheNewSceneTakesOver) {
    GameObject* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    auto* loader = overlay->GetComponent<ProgressSceneLoader>();
    ASSERT_TRUE(LoadSceneWithProgress(overlay, "Next"));
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_NE(loader->operation, nullptr);
    EXPECT_EQ(Percent()->text, "0 %");  // the first step runs before the call returns

    std::vector<std::string> texts;
    std::vector<float> fills;
    int hook = world.AddFrameHook(engine::FramePhase::Render, [&] {
        // The hook can still run in a frame where "Next" is already active; reading the overlay
        // then would go through a null pointer.
        if (world.ActiveScene().Name() != "Menu") return;
        texts.push_back(Percent()->text);
        fills.push_back(Bar()->fillAmount());
    });
    FramesUntil("Next");
    // The hook holds references to local vectors, so it must be gone before the test returns.
    world.RemoveFrameHook(hook);
    EXPECT_EQ(world.ActiveScene().Name(), "Next");
    // Fatal on purpose: back() and front() below need samples to read.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.back(), "100 %");
    EXPECT_FLOAT_EQ(fills.back(), 1.0f);
    EXPECT_LT(fills.front(), 1.0f);
}

TEST_F(ProgressSceneLoaderTest, SecondRequestWhileLoadingDoesNotLoadAgain) {
    GameObject* overlay = Overlay();
    auto* loader = overlay->GetComponent<ProgressSceneLoader>();
    ASSERT_TRUE(LoadSceneWithProgress(overlay, "Next"));
    world.Step(1.0 / 60.0);
    loader->LoadScene("Menu");  // a second tap while the first load runs
    FramesUntil("Next");
    ASSERT_EQ(world.ActiveScene().Name(), "Next");
    // The reference turns false once its object is destroyed, which tells the first "Next" from a
    // reloaded one; the scene name alone could not.
    engine::Ref<GameObject> arrived(GameObject::Find("Thing0"));
    ASSERT_TRUE(arrived);
    // Half a second of further frames gives a wrongly queued second load time to show itself.
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60.0);
    EXPECT_EQ(world.ActiveScene().Name(), "Next");
    EXPECT_TRUE(arrived) << "the scene was replaced by a second load";
}

TEST_F(ProgressSceneLoaderTest, SceneThatCannotBeReadHidesTheOverlayAndStays) {
    GameObject* overlay = Overlay();
    auto* loader = overlay->GetComponent<ProgressSceneLoader>();
    engine::LogCapture log;
    // The request is accepted even though the scene does not exist; the failure shows in the log,
    // the hidden overlay and the cleared operation.
    ASSERT_TRUE(LoadSceneWithProgress(overlay, "NoSuchScene"));
    for (int i = 0; i < 5; ++i) world.Step(1.0 / 60.0);
    EXPECT_TRUE(log.Contains("NoSuchScene"));
    EXPECT_EQ(world.ActiveScene().Name(), "Menu");
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(loader->operation, nullptr);
    // The screen can still switch afterwards.
    ASSERT_TRUE(LoadSceneWithProgress(overlay, "Next"));
    FramesUntil("Next");
    EXPECT_EQ(world.ActiveScene().Name(), "Next");
}

TEST_F(ProgressSceneLoaderTest, OverlayWithoutLoaderStaysHidden) {
    GameObject* bare = GameObject::Create("Bare");
    bare->SetActive(false);
    engine::LogCapture log;
    EXPECT_FALSE(LoadSceneWithProgress(bare, "Next"));
    EXPECT_TRUE(log.Contains("has no ProgressSceneLoader"));
    EXPECT_FALSE(bare->activeSelf()) << "a shown overlay with nothing loading would cover the screen for good";
    // An empty reference is refused with false as well.
    EXPECT_FALSE(LoadSceneWithProgress(engine::Ref<GameObject>(), "Next"));
}

}  // namespace
}  // namespace game
