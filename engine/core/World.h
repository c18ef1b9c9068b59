// The world runs frames: it owns the scenes, the clocks, the update lists, delayed calls, routines and
// deferred destruction, and it switches scenes. One world is current at a time (the game's, or a test's).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class GameObject;

/// Where engine modules hook into a frame. Frame order: Input, fixed steps, Start, Update, delayed calls,
/// routines, Animation (animation, navigation, tweens), LateUpdate, Render, end of frame (destruction, scene switch),
/// and SceneSwitched in a frame that replaced the active scene: its objects are awake, none has started.
enum class FramePhase { Input, Animation, Render, EndOfFrame, SceneSwitched };

class World {
public:
    explicit World(std::string firstSceneName = "Untitled");
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool Exists();

    /// Runs one frame of `realDeltaSeconds` of real time.
    void Step(double realDeltaSeconds);
    /// Tells every active component that the application was paused or resumed.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused; }
    /// Destroys every object, persistent ones included, running OnDisable and OnDestroy.
    void Shutdown();

    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);

    Scene& ActiveScene() { return *active; }
    Scene& PersistentScene() { return *persistent; }

    /// Builds the named scene file now (through BeginSceneLoad, engine/core/SceneLoad.h) and makes it the active scene (the first scene at launch).
    bool LoadFirstScene(const std::string& name);

    // --- clocks (read through Time) ---
    double gameTime = 0, realTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0, timeScale = 1;
    std::int64_t frameCount = 0;

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class SceneBuilder;
    friend struct Routine::promise_type;

    struct InvokeEntry {
        Ref<Component> target;
        std::string method;
        double due = 0;
        float rate = -1;  ///< < 0: once.
    };
    struct HeapItem {
        double due;
        std::uint64_t order;
        std::uint64_t id;
        bool operator>(const HeapItem& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    struct RoutineEntry {
        std::uint64_t id;
        Component* owner;
        std::coroutine_handle<Routine::promise_type> handle;
    };
    struct PendingLoad;
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    using UpdateList = std::vector<Component*>;

    // lifecycle
    void Attach(Component& c);
    void ActivateTree(GameObject& root);
    void DeactivateTree(GameObject& root);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void MarkDestroying(GameObject& o);
    void DestroyNow(Object* object);
    void DestroyTree(GameObject& o);
    void RunDispatch(UpdateList& list, void (Component::*callback)());
    void Compact(UpdateList& list, int Component::*slot);

    // delayed calls
    void ScheduleInvoke(Component& c, std::string method, float delay, float rate);
    void CancelInvokes(const Component& c, const std::string* method);
    bool HasInvoke(const Component& c, const std::string* method) const;
    void RunInvokes();

    // routines
    Coroutine StartRoutine(Component& owner, Routine routine);
    std::uint64_t StartRoutineHandle(Component& owner, std::coroutine_handle<Routine::promise_type> h);
    void StopRoutine(std::uint64_t id);
    void StopRoutinesOf(const Component& owner);
    bool Resume(RoutineEntry& entry);
    bool Ready(const detail::WaitState& wait) const;
    void RunRoutines();

    // scenes
    void RequestScene(std::string name);
    std::shared_ptr<AsyncOperation> RequestSceneAsync(std::string name);
    void AdvanceAsyncLoads();
    void SwitchTo(std::unique_ptr<Scene> next);
    /// Builds the named scene file at once and switches to it; false (logged) when it cannot be read.
    bool SwitchToSceneFile(const std::string& name);
    void EndOfFrame();
    void RunHooks(FramePhase phase);

    std::unique_ptr<Scene> active, persistent;
    bool paused = false;
    double fixedAccumulator = 0;

    UpdateList updates, lateUpdates, fixedUpdates;
    bool updateHoles = false, lateHoles = false, fixedHoles = false;
    std::vector<Ref<Component>> startQueue;

    std::unordered_map<std::uint64_t, InvokeEntry> invokes;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> invokesByTarget;  ///< By component id.
    std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<>> invokeHeap;
    std::uint64_t nextInvokeId = 1, invokeOrder = 0;

    std::vector<RoutineEntry> routines;
    std::uint64_t nextRoutineId = 1;

    std::vector<Ref<Object>> destroyQueue;
    std::vector<std::pair<double, Ref<Object>>> delayedDestroys;

    std::string pendingSceneName;
    std::unique_ptr<Scene> pendingScene;
    std::vector<std::unique_ptr<PendingLoad>> asyncLoads;

    std::vector<Hook> hooks;
    int nextHookId = 1;
    World* previous = nullptr;
};

}  // namespace engine
