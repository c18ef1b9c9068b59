// Scene switches: asynchronous loads with real progress, direct loads at the end of the frame (the SceneSwitched
// hooks after the new scene's Awake), objects that survive the switch, and missing scenes that leave the current one
// in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using coretest::Drain;
using coretest::kFrame;
using coretest::Recorder;

// Lives in scene A and watches the load from inside the frame.
class Watcher : public Component {
public:
    static inline std::shared_ptr<AsyncOperation> op;
    static inline std::string sawDoneIn;    ///< The active scene in the Update that first saw the load done.
    static inline std::string loadInUpdate;  ///< A scene to load directly from the next Update.
    static inline std::string lateScene;     ///< The active scene in the last LateUpdate.

    void Update() override {
        if (op && op->isDone() && sawDoneIn.empty()) sawDoneIn = SceneManager::GetActiveScene().Name();
        if (!loadInUpdate.empty()) SceneManager::LoadScene(std::exchange(loadInUpdate, {}));
    }
    void LateUpdate() override { lateScene = SceneManager::GetActiveScene().Name(); }
};

class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Of<Watcher>();
        TypeRegistry::Of<Recorder>();
        Watcher::op.reset();
        Watcher::sawDoneIn.clear();
        Watcher::loadInUpdate.clear();
        Watcher::lateScene.clear();
        savedPerFrame = SceneManager::asyncObjectsPerFrame;

        assets.Write("Scenes/A.json", R"({ "objects": [ { "name": "Watch", "components": [ { "type": "Watcher" } ] } ] })");
        // B: ten blocks of one root and nine children, 100 objects.
        std::string b = R"({ "objects": [)";
        for (int block = 0; block < 10; ++block) {
            b += block ? "," : "";
            b += R"({ "name": "Block)" + std::to_string(block) + "\"";
            if (block == 0) b += R"(, "tag": "Marker", "components": [ { "type": "Recorder" } ])";
            b += R"(, "children": [)";
            for (int item = 0; item < 9; ++item) b += (item ? "," : "") + (R"({ "name": "Item)" + std::to_string(item) + "\" }");
            b += "] }";
        }
        b += "] }";
        assets.Write("Scenes/B.json", b);

        ASSERT_TRUE(world.LoadFirstScene("A"));
        keeper = GameObject::Create("Keeper");
        keeper->tag = "Keeper";
        keeper->AddComponent<Recorder>();
        keeper->DontDestroyOnLoad();
        watch = GameObject::Find("Watch");
        ASSERT_TRUE(watch);
        world.AddFrameHook(FramePhase::SceneSwitched, [] { coretest::Journal().push_back("SceneSwitched"); });
        world.Step(kFrame);
        coretest::Journal().clear();
    }
    void TearDown() override {
        SceneManager::asyncObjectsPerFrame = savedPerFrame;
        Watcher::op.reset();
    }
    /// Steps until `done` holds, giving the loader's worker thread time while nothing has been read yet.
    template <class F>
    void StepUntil(F done, const std::shared_ptr<AsyncOperation>& op) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            if (op->progress() == 0.0f) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Step(kFrame);
        }
    }

    coretest::ScratchAssets assets;
    World world;
    GameObject* keeper = nullptr;
    Ref<GameObject> watch;
    int savedPerFrame = 0;
};

TEST_F(SceneLoadTest, AsyncLoadRisesToOneAndSwitchesAtTheEndOfTheFrameItIsDone) {
    SceneManager::asyncObjectsPerFrame = 10;
    auto op = Watcher::op = SceneManager::LoadSceneAsync("B");
    EXPECT_EQ(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->sceneName(), "B");

    std::vector<float> progress;
    for (int i = 0; i < 5000 && !op->isDone(); ++i) {
        if (op->progress() == 0.0f) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        coretest::Journal().clear();  // keeps the last frame's callbacks only
        world.Step(kFrame);
        progress.push_back(op->progress());
        if (!op->isDone()) {
            ASSERT_EQ(world.ActiveScene().Name(), "A") << "switched before the load was done";
            ASSERT_LT(op->progress(), 1.0f);
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    std::set<float> between;
    for (float p : progress)
        if (p > 0.0f && p < 1.0f) between.insert(p);
    EXPECT_GE(between.size(), 5u) << "100 objects at 10 a frame should take several frames";

    // Done was seen inside the frame while A was still active; the end of that frame switched to B.
    EXPECT_EQ(Watcher::sawDoneIn, "A");
    EXPECT_EQ(Watcher::lateScene, "A");
    EXPECT_EQ(world.ActiveScene().Name(), "B");
    EXPECT_FALSE(watch);
    EXPECT_EQ(world.ActiveScene().RootCount(), 10u);
    EXPECT_EQ(AllGameObjects().size(), 101u);
    EXPECT_NE(GameObject::Find("Block9/Item8"), nullptr);
    EXPECT_EQ(Drain(), "Keeper.Update Keeper.LateUpdate Block0.Awake Block0.OnEnable SceneSwitched");

    // The survivor is untouched and still found.
    EXPECT_EQ(GameObject::FindGameObjectWithTag("Keeper"), keeper);
    EXPECT_EQ(keeper->scene(), &world.PersistentScene());
    world.Step(kFrame);
    EXPECT_EQ(Drain(), "Block0.Start Keeper.Update Block0.Update Keeper.LateUpdate Block0.LateUpdate");
}

TEST_F(SceneLoadTest, DirectLoadSwitchesAtTheEndOfTheFrame) {
    Watcher::loadInUpdate = "B";
    world.Step(kFrame);
    EXPECT_EQ(Watcher::lateScene, "A");
    EXPECT_EQ(world.ActiveScene().Name(), "B");
    EXPECT_FALSE(watch);
    EXPECT_EQ(Drain(), "Keeper.Update Keeper.LateUpdate Block0.Awake Block0.OnEnable SceneSwitched");
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    ASSERT_NE(GameObject::FindGameObjectWithTag("Marker"), nullptr);

    // Loading again builds fresh objects; the survivor stays one.
    Ref<GameObject> oldBlock(GameObject::FindGameObjectWithTag("Marker"));
    SceneManager::LoadScene("B");
    EXPECT_TRUE(oldBlock);
    world.Step(kFrame);
    EXPECT_FALSE(oldBlock);
    EXPECT_NE(GameObject::FindGameObjectWithTag("Marker"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Keeper").size(), 1u);
}

TEST_F(SceneLoadTest, MissingSceneLogsAndKeepsTheCurrentScene) {
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    world.Step(kFrame);
    EXPECT_TRUE(log.Contains("scene \"Nowhere\" not found"));
    EXPECT_EQ(world.ActiveScene().Name(), "A");
    EXPECT_TRUE(watch);

    log.Clear();
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    StepUntil([&] { return op->failed() || op->isDone(); }, op);
    EXPECT_TRUE(op->failed());
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(log.Contains("scene \"Nowhere\" not found"));
    world.Step(kFrame);
    EXPECT_EQ(world.ActiveScene().Name(), "A");
    EXPECT_TRUE(watch);
    EXPECT_EQ(Drain().find("SceneSwitched"), std::string::npos) << "nothing was switched";
}

}  // namespace
}  // namespace engine
