// The frame loop and everything it drives: lifecycle, update lists, delayed calls, routines,
// deferred destruction and scene switches.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Runs a game world: each Step advances the clocks, then runs fixed updates, Start, Update,
// delayed calls, routines and LateUpdate, and ends with destruction and a possible scene switch.
// Components sit in three lists of raw pointers, and each component stores its own index; removal
// blanks an entry, and EndOfFrame closes the gaps once the walks are over. Callbacks may add,
// disable or destroy objects midway, so loops go by index, work on copies or check weak
// references. gCurrent is the world that SceneManager's static calls reach; Step, Shutdown and
// LoadFirstScene set it and then restore the previous one.
World* gCurrent = nullptr;

// Packs the index into the high half and the generation into the low half: index 3, generation 2
// gives 0x300000002. A reused index with a new generation therefore gets a different key.
std::uint64_t TargetKey(const Object& o) {
    return (static_cast<std::uint64_t>(o.Id().index) << 32) | o.Id().generation;
}

}  // namespace

// An empty `builder` means the file has not been read yet. Members are destroyed in reverse order,
// so the builder goes before the scene it fills.
struct World::PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneLoad> builder;
};

// With 24 per frame, a scene of 100 objects takes five building steps: four of 24 and one of 4.
int SceneManager::asyncObjectsPerFrame = 24;

// Worlds nest: a new one becomes current and remembers the one before it, so they must be
// destroyed in reverse order of creation. Both scenes can be live at once because they have no
// objects to wake yet.
World::World(std::string firstSceneName)
    : active(std::make_unique<Scene>(std::move(firstSceneName))),
      persistent(std::make_unique<Scene>("DontDestroyOnLoad")),
      previous(gCurrent) {
    active->live = true;
    persistent->live = true;
    gCurrent = this;
}

World::~World() {
    Shutdown();
    gCurrent = previous;
}

// Aborts when there is no world, so callers need no null check; code that may run outside a world
// asks Exists() first.
World& World::Current() {
    if (!gCurrent) {
        Log::Error("no world is running");
        std::abort();
    }
    return *gCurrent;
}

bool World::Exists() { return gCurrent != nullptr; }

// ---------------------------------------------------------------- frame

void World::Step(double realDeltaSeconds) {
    World* outer = gCurrent;
    gCurrent = this;
    ++frameCount;
    double real = std::max(0.0, realDeltaSeconds);
    realTime += real;
    // Real time advances by the full delta, but the frame delta is capped: a frame of 0.5 s adds
    // 0.5 to realTime and 0.333 to game time at scale 1.
    unscaledDeltaTime = static_cast<float>(std::min(real, static_cast<double>(Time::kMaxDeltaTime)));
    deltaTime = unscaledDeltaTime * timeScale;
    gameTime += deltaTime;
    smoothDeltaTime = frameCount == 1 ? deltaTime : smoothDeltaTime * 0.8f + deltaTime * 0.2f;

    RunHooks(FramePhase::Input);
    AdvanceAsyncLoads();

    fixedAccumulator += deltaTime;
    int steps = 0;
    // Runs one fixed update per 0.02 s gathered and carries the rest over: starting from zero, a
    // delta of 0.05 gives two steps and leaves about 0.01. A capped frame of 0.333 s would need
    // 16, so the limit of 8 applies.
    while (fixedAccumulator >= Time::kFixedDeltaTime && steps < 8) {
        RunDispatch(fixedUpdates, &Component::FixedUpdate);
        fixedAccumulator -= Time::kFixedDeltaTime;
        ++steps;
    }
    if (steps == 8) fixedAccumulator = 0;  // too far behind: drop the backlog rather than spiral

    std::vector<Ref<Component>> starting;
    // Swapping the queue out means components enabled by a Start below wait for the next frame's
    // pass.
    starting.swap(startQueue);
    for (auto& ref : starting) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared before the checks, so a component that is disabled now can queue again when it
        // is next enabled.
        c->startQueued = false;
        if (c->IsDestroying() || c->started || !c->isActiveAndEnabled()) continue;
        c->started = true;
        c->Start();
        // Start may have disabled or destroyed the component. Joining the lists here gives it
        // Update and LateUpdate in this frame, but FixedUpdate only from the next one.
        if (!c->IsDestroying() && c->isActiveAndEnabled()) AddToLists(*c);
    }

    RunDispatch(updates, &Component::Update);
    RunInvokes();
    RunRoutines();
    RunHooks(FramePhase::Animation);
    RunDispatch(lateUpdates, &Component::LateUpdate);
    RunHooks(FramePhase::Render);
    EndOfFrame();
    gCurrent = outer;
}

void World::RunHooks(FramePhase phase) {
    if (hooks.empty()) return;
    // Walks a copy because a hook may add or remove hooks; such changes take effect from the next
    // RunHooks call.
    auto now = hooks;
    for (auto& hook : now)
        if (hook.phase == phase) hook.fn();
}

// Hooks of one phase run in the order they were added. The returned id is what RemoveFrameHook
// needs.
int World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    int id = nextHookId++;
    hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void World::RemoveFrameHook(int id) {
    std::erase_if(hooks, [id](const Hook& h) { return h.id == id; });
}

void World::RunDispatch(UpdateList& list, void (Component::*callback)()) {
    // New entries appended during the walk wait for the next frame; removed ones read as null.
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c && !c->IsDestroying()) (c->*callback)();
    }
}

// Moves the remaining entries down in order and updates their stored indexes: [A, null, B] becomes
// [A, B], and B's slot goes from 2 to 1. Must not run during a walk of the same list, which would
// then skip entries.
void World::Compact(UpdateList& list, int Component::*slot) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[out] = list[i];
        list[out]->*slot = static_cast<int>(out);
        ++out;
    }
    list.resize(out);
}

void World::EndOfFrame() {
    RunHooks(FramePhase::EndOfFrame);
    if (!delayedDestroys.empty()) {
        // Entries not yet due go to the front and the due ones to the back. Due times are in game
        // time, so they do not come closer while the time scale is 0.
        auto due = std::partition(delayedDestroys.begin(), delayedDestroys.end(),
                                  [this](const auto& d) { return d.first > gameTime; });
        // The due references are copied out and their entries erased before Destroy is called, so
        // the loop does not depend on delayedDestroys staying unchanged.
        std::vector<Ref<Object>> now;
        for (auto it = due; it != delayedDestroys.end(); ++it) now.push_back(it->second);
        delayedDestroys.erase(due, delayedDestroys.end());
        for (auto& ref : now) Object::Destroy(ref.Get());
    }
    // The size is read again on each pass, so objects queued by callbacks during destruction are
    // handled in this frame too.
    for (std::size_t i = 0; i < destroyQueue.size(); ++i) DestroyNow(destroyQueue[i].Get());
    destroyQueue.clear();

    bool switched = false;
    if (pendingScene) {
        // A finished asynchronous load takes precedence over a scene requested by name. The name
        // is cleared before the switch, so a request made by the new scene's Awake survives until
        // the next frame.
        pendingSceneName.clear();
        SwitchTo(std::move(pendingScene));
        switched = true;
    } else if (!pendingSceneName.empty()) {
        switched = SwitchToSceneFile(std::exchange(pendingSceneName, {}));
    }
    if (switched) RunHooks(FramePhase::SceneSwitched);

    // Safe point for moving entries: this frame's dispatches are done, and RunRoutines no longer
    // holds indexes into `routines`.
    if (updateHoles) Compact(updates, &Component::updateSlot);
    if (lateHoles) Compact(lateUpdates, &Component::lateSlot);
    if (fixedHoles) Compact(fixedUpdates, &Component::fixedSlot);
    updateHoles = lateHoles = fixedHoles = false;
    std::erase_if(routines, [](const RoutineEntry& r) { return !r.handle; });
}

void World::SetPaused(bool isPaused) {
    paused = isPaused;
    // Targets are collected first as weak references, because a callback may create or destroy
    // objects; one that has gone by its turn is skipped.
    std::vector<Ref<Component>> targets;
    for (GameObject* object : AllGameObjects(false))
        for (const auto& c : object->components())
            if (c->awoken && c->enabled() && !c->IsDestroying()) targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.Get()) c->OnApplicationPause(isPaused);
}

void World::Shutdown() {
    World* outer = gCurrent;
    // OnDisable and OnDestroy run below and must reach this world through Current().
    gCurrent = this;
    for (Scene* scene : {active.get(), persistent.get()}) {
        if (!scene) continue;
        for (GameObject* root : scene->GetRootGameObjects()) Object::Destroy(root);
    }
    for (std::size_t i = 0; i < destroyQueue.size(); ++i) DestroyNow(destroyQueue[i].Get());
    destroyQueue.clear();
    asyncLoads.clear();
    pendingScene.reset();
    // A coroutine handle does not own its frame, so frames still suspended have to be destroyed by
    // hand before the list is cleared.
    for (auto& r : routines)
        if (r.handle) r.handle.destroy();
    routines.clear();
    invokes.clear();
    invokesByTarget.clear();
    invokeHeap = {};
    updates.clear();
    lateUpdates.clear();
    fixedUpdates.clear();
    gCurrent = outer;
}

// ---------------------------------------------------------------- lifecycle

void World::Attach(Component& c) {
    // The flag is set before the call, so Awake runs once even if the component is attached or
    // activated again from inside it.
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
    }
    if (c.enabled_ && !c.IsDestroying() && c.owner->activeInHierarchy()) EnableComponent(c);
}

// OnEnable may disable or destroy the component, hence the second check. One that has started
// rejoins the update lists at once; otherwise it queues for Start, which adds it later.
// startQueued prevents a second entry when it is toggled before Start.
void World::EnableComponent(Component& c) {
    c.OnEnable();
    if (c.IsDestroying() || !c.isActiveAndEnabled()) return;
    if (c.started) AddToLists(c);
    else if (!c.startQueued) {
        c.startQueued = true;
        startQueue.emplace_back(&c);
    }
}

// Expects a component that is awake and enabled, which DeactivateTree checks. Routines and delayed
// calls are left running here.
void World::DisableComponent(Component& c) {
    RemoveFromLists(c);
    c.OnDisable();
}

void World::ActivateTree(GameObject& object) {
    if (object.IsDestroying() || !object.activeInHierarchy()) return;
    // Awake or OnEnable may destroy or deactivate the object. The weak reference shows whether
    // `object` still exists before it is touched again.
    Ref<GameObject> self(&object);
    // Each component gets Awake and then OnEnable before the next one, and an object's components
    // come before its children. A disabled component still gets Awake, but not OnEnable.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.IsDestroying()) continue;
        if (!c.awoken) {
            c.awoken = true;
            c.Awake();
            if (!self || !object.activeInHierarchy()) return;
        }
        if (c.enabled_ && !c.IsDestroying()) EnableComponent(c);
        if (!self || !object.activeInHierarchy()) return;
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        if (object.children_[i]->activeSelf()) ActivateTree(*object.children_[i]);
}

void World::DeactivateTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Deactivating an object ends its components' routines, even those of disabled components;
        // delayed calls are kept.
        StopRoutinesOf(c);
        if (c.awoken && c.enabled_ && !c.IsDestroying()) DisableComponent(c);
    }
    // Children switched off themselves were already inactive, so they must not get a second
    // OnDisable.
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        if (object.children_[i]->activeSelf()) DeactivateTree(*object.children_[i]);
}

// A negative slot means "not in that list", which makes repeated calls harmless. Only callbacks
// the type overrides get an entry.
void World::AddToLists(Component& c) {
    const CallbackMask& mask = c.typeInfo->callbacks;
    if (mask.update && c.updateSlot < 0) {
        c.updateSlot = static_cast<int>(updates.size());
        updates.push_back(&c);
    }
    if (mask.lateUpdate && c.lateSlot < 0) {
        c.lateSlot = static_cast<int>(lateUpdates.size());
        lateUpdates.push_back(&c);
    }
    if (mask.fixedUpdate && c.fixedSlot < 0) {
        c.fixedSlot = static_cast<int>(fixedUpdates.size());
        fixedUpdates.push_back(&c);
    }
}

// Blanks the entry instead of erasing it, so other components keep their indexes and a dispatch in
// progress just skips the gap. The flag tells EndOfFrame to compact.
void World::RemoveFromLists(Component& c) {
    if (c.updateSlot >= 0) {
        updates[c.updateSlot] = nullptr;
        c.updateSlot = -1;
        updateHoles = true;
    }
    if (c.lateSlot >= 0) {
        lateUpdates[c.lateSlot] = nullptr;
        c.lateSlot = -1;
        lateHoles = true;
    }
    if (c.fixedSlot >= 0) {
        fixedUpdates[c.fixedSlot] = nullptr;
        c.fixedSlot = -1;
        fixedHoles = true;
    }
}

// Flags the whole subtree before DestroyTree runs any callback, so each OnDisable or OnDestroy
// already sees the other objects as being destroyed, and none of them gets another update.
void World::MarkDestroying(GameObject& o) {
    o.destroying = true;
    for (auto& c : o.components_) {
        c->destroying = true;
        RemoveFromLists(*c);
    }
    for (auto& child : o.children_) MarkDestroying(*child);
}

// Runs the farewell callbacks but frees nothing. Components that were not awake, or whose scene is
// not live, get no callbacks, though their routines and delayed calls still end. OnDisable is sent
// only to those enabled on an active object, OnDestroy to the disabled as well.
void World::DestroyTree(GameObject& o) {
    bool live = o.scene_ && o.scene_->IsLive();
    bool wasActive = o.activeInHierarchy();
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        StopRoutinesOf(c);
        CancelInvokes(c, nullptr);
        if (!live || !c.awoken) continue;
        if (c.enabled_ && wasActive) c.OnDisable();
        c.OnDestroy();
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) DestroyTree(*o.children_[i]);
}

void World::DestroyNow(Object* object) {
    // Null is normal here: a child queued along with its parent is already gone when its turn
    // comes.
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        MarkDestroying(*go);
        DestroyTree(*go);
        // A root is owned by its scene, any other object by its parent.
        auto& container = go->parent_ ? go->parent_->children_ : go->scene_->roots;
        auto it = std::find_if(container.begin(), container.end(), [go](const auto& p) { return p.get() == go; });
        if (it != container.end()) container.erase(it);  // deletes the object and its subtree
        return;
    }
    if (auto* c = dynamic_cast<Component*>(object)) {
        GameObject& owner = *c->owner;
        RemoveFromLists(*c);
        StopRoutinesOf(*c);
        CancelInvokes(*c, nullptr);
        if (owner.scene_ && owner.scene_->IsLive() && c->awoken) {
            if (c->enabled_ && owner.activeInHierarchy()) c->OnDisable();
            c->OnDestroy();
        }
        auto& list = owner.components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        // Erasing the owning pointer deletes the component, so `c` must not be used after this.
        if (it != list.end()) list.erase(it);
    }
}

// ---------------------------------------------------------------- delayed calls

void World::ScheduleInvoke(Component& c, std::string method, float delay, float rate) {
    std::uint64_t id = nextInvokeId++;
    // A rate of exactly -1 marks a single call and a positive rate a repeating one; anything else
    // is logged and not scheduled.
    if (rate == 0.0f || (rate < 0.0f && rate != -1.0f)) {
        Log::Error("a repeating call needs a rate above 0: " + method);
        return;
    }
    double due = gameTime + std::max(0.0f, delay);
    // The map holds the call, the per-target list lets it be cancelled by component, and the heap
    // gives the order in which calls fall due. The order number lets RunInvokes tell old entries
    // from new ones.
    invokes[id] = {Ref<Component>(&c), std::move(method), due, rate};
    invokesByTarget[TargetKey(c)].push_back(id);
    invokeHeap.push({due, invokeOrder++, id});
}

// A null `method` cancels all calls of the component. Heap items stay behind, and RunInvokes
// discards them when their id is no longer found.
void World::CancelInvokes(const Component& c, const std::string* method) {
    auto byTarget = invokesByTarget.find(TargetKey(c));
    if (byTarget == invokesByTarget.end()) return;
    auto& ids = byTarget->second;
    std::erase_if(ids, [&](std::uint64_t id) {
        auto it = invokes.find(id);
        if (it == invokes.end()) return true;
        if (method && it->second.method != *method) return false;
        invokes.erase(it);
        return true;
    });
    if (ids.empty()) invokesByTarget.erase(byTarget);
}

bool World::HasInvoke(const Component& c, const std::string* method) const {
    auto byTarget = invokesByTarget.find(TargetKey(c));
    if (byTarget == invokesByTarget.end()) return false;
    for (std::uint64_t id : byTarget->second) {
        auto it = invokes.find(id);
        if (it != invokes.end() && (!method || it->second.method == *method)) return true;
    }
    return false;
}

void World::RunInvokes() {
    // Only calls scheduled before this phase run now; one scheduled during it waits for the next frame.
    std::uint64_t threshold = invokeOrder;
    std::vector<HeapItem> later;  // due, but scheduled during this pass (a fast repeating call): next frame
    while (!invokeHeap.empty()) {
        HeapItem top = invokeHeap.top();
        if (top.due > gameTime) break;
        invokeHeap.pop();
        if (top.order >= threshold) {
            later.push_back(top);
            continue;
        }
        auto it = invokes.find(top.id);
        if (it == invokes.end() || it->second.due != top.due) continue;  // cancelled
        Component* target = it->second.target.Get();
        // Copied because the entry may be erased before the call is made.
        std::string method = it->second.method;
        if (!target || target->IsDestroying()) {
            invokes.erase(it);
            continue;
        }
        if (it->second.rate > 0.0f) {
            // Counts from the due time, not from now, so repeats do not drift: due at 1.0 with
            // rate 0.5 and run at 1.02, the next is due at 1.5. If that is already past, it waits
            // for the next frame, so a call repeats at most once per frame.
            it->second.due += it->second.rate;
            invokeHeap.push({it->second.due, invokeOrder++, top.id});
        } else {
            // The bookkeeping is finished before the method runs, so the method can schedule or
            // cancel itself without disturbing this entry.
            invokes.erase(it);
            auto byTarget = invokesByTarget.find(TargetKey(*target));
            if (byTarget != invokesByTarget.end()) {
                std::erase(byTarget->second, top.id);
                if (byTarget->second.empty()) invokesByTarget.erase(byTarget);
            }
        }
        if (const MethodInfo* m = target->type().FindMethod(method)) m->call(*target, Value{});
    }
    // Returned only after the loop; pushed back inside it, they would be popped again at once and
    // the loop would not end.
    for (const HeapItem& item : later) invokeHeap.push(item);
}

// ---------------------------------------------------------------- routines

Coroutine World::StartRoutine(Component& owner, Routine routine) {
    // The world takes over the coroutine frame and is responsible for destroying it from here on.
    auto handle = routine.Release();
    if (!handle) return {};
    return Coroutine{StartRoutineHandle(owner, handle)};
}

std::uint64_t World::StartRoutineHandle(Component& owner, std::coroutine_handle<Routine::promise_type> handle) {
    std::uint64_t id = nextRoutineId++;
    handle.promise().id = id;
    handle.promise().owner = &owner;
    std::size_t index = routines.size();
    // Entered before the first resume, so the routine can be stopped by id or owner while it runs.
    // It is looked up by index afterwards because a routine started inside it can reallocate the
    // vector.
    routines.push_back({id, &owner, handle});
    handle.resume();  // runs to its first wait
    // Covers a routine that finished without waiting and one that stopped itself, which
    // StopRoutine marks by clearing the owner.
    if (routines[index].handle && (handle.done() || !routines[index].owner)) {
        handle.destroy();
        routines[index].handle = {};
    }
    return id;
}

void World::StopRoutine(std::uint64_t id) {
    for (auto& r : routines)
        if (r.id == id && r.handle) {
            // A routine that stops itself is only suspended later; its frame must not go while it runs.
            if (r.handle.promise().wait.kind == detail::WaitKind::None && !r.handle.done()) {
                r.handle.promise().owner = nullptr;
                r.owner = nullptr;
                return;
            }
            r.handle.destroy();
            r.handle = {};
        }
}

void World::StopRoutinesOf(const Component& owner) {
    for (auto& r : routines)
        if (r.owner == &owner && r.handle) StopRoutine(r.id);
}

bool World::Ready(const detail::WaitState& wait) const {
    // Keeps a wait from ending in the frame it names or earlier: with afterFrame 10, frame 11 is
    // the first that can resume it.
    if (frameCount <= wait.afterFrame) return false;
    switch (wait.kind) {
        case detail::WaitKind::None:
        case detail::WaitKind::Frame: return true;
        case detail::WaitKind::GameTime: return gameTime >= wait.until;
        case detail::WaitKind::RealTime: return realTime >= wait.until;
        case detail::WaitKind::Routine:
            // The awaited routine counts as over once no entry with its id has a frame. If it sits
            // earlier in the list and ends this frame, the waiting one can go on in the same pass.
            for (const auto& r : routines)
                if (r.id == wait.routine && r.handle) return false;
            return true;
    }
    return true;
}

void World::RunRoutines() {
    // Routines started during this pass have already run to their first wait, so they are left for
    // the next frame.
    std::size_t count = routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto handle = routines[i].handle;
        if (!handle) continue;
        if (!routines[i].owner || routines[i].owner->IsDestroying()) {
            handle.destroy();
            routines[i].handle = {};
            continue;
        }
        if (!Ready(handle.promise().wait)) continue;
        handle.promise().wait.kind = detail::WaitKind::None;  // marks it as running
        handle.resume();
        // An empty handle means the frame was already destroyed during the resume, so the local
        // copy must not be used.
        if (!routines[i].handle) continue;
        if (handle.done() || !routines[i].owner) {
            handle.destroy();
            routines[i].handle = {};
        }
    }
}

// ---------------------------------------------------------------- scenes

void World::RequestScene(std::string name) { pendingSceneName = std::move(name); }

// Only queues the request; the caller shares `op`, which stays valid after the load has left the
// list.
std::shared_ptr<AsyncOperation> World::RequestSceneAsync(std::string name) {
    auto load = std::make_unique<PendingLoad>();
    load->op = std::make_shared<AsyncOperation>();
    load->op->sceneName_ = name;
    auto op = load->op;
    asyncLoads.push_back(std::move(load));
    return op;
}

void World::AdvanceAsyncLoads() {
    for (std::size_t i = 0; i < asyncLoads.size();) {
        PendingLoad& load = *asyncLoads[i];
        if (!load.builder) {
            // The first frame of a load reads and parses the file; the objects follow a few per frame.
            load.scene = std::make_unique<Scene>(load.op->sceneName_);
            load.builder = BeginSceneLoad(*load.scene, load.op->sceneName_);
            if (!load.builder) {
                // A failed load does not set done_, so code waiting on isDone() has to check
                // failed() as well.
                load.op->failed_ = true;
                // The index stays put, because erasing moves the next load into this position.
                asyncLoads.erase(asyncLoads.begin() + static_cast<long>(i));
                continue;
            }
            load.op->progress_ = 0.1f;
        }
        bool finished = load.builder->Step(std::max(1, SceneManager::asyncObjectsPerFrame));
        // At least 1, so an empty scene does not divide by zero. Reading the file counts as the
        // first tenth: 24 of 100 objects built gives 0.1 + 0.9 * 0.24 = 0.316.
        int total = std::max(1, load.builder->Total());
        load.op->progress_ = 0.1f + 0.9f * static_cast<float>(load.builder->Built()) / static_cast<float>(total);
        if (!finished) {
            ++i;
            continue;
        }
        load.builder->Finish();
        load.op->progress_ = 1.0f;
        load.op->done_ = true;
        pendingScene = std::move(load.scene);  // replaces the current scene at the end of this frame
        asyncLoads.erase(asyncLoads.begin() + static_cast<long>(i));
    }
}

// The old scene is destroyed completely while it is still the active one. The new scene is made
// active and live before its objects wake, so their Awake finds it through GetActiveScene. The
// persistent scene is not touched.
void World::SwitchTo(std::unique_ptr<Scene> next) {
    for (GameObject* root : active->GetRootGameObjects()) Object::Destroy(root);
    for (std::size_t i = 0; i < destroyQueue.size(); ++i) DestroyNow(destroyQueue[i].Get());
    destroyQueue.clear();
    active = std::move(next);
    active->live = true;
    for (GameObject* root : active->GetRootGameObjects())
        if (root->activeSelf()) ActivateTree(*root);
}

bool World::SwitchToSceneFile(const std::string& name) {
    auto scene = std::make_unique<Scene>(name);
    auto builder = BeginSceneLoad(*scene, name);
    // Returning before SwitchTo leaves the current scene in place when the file cannot be loaded.
    if (!builder) return false;
    // The count is far above any real scene size, so a single step builds everything; Finish then
    // links the objects before any Awake runs.
    builder->Step(1 << 30);
    builder->Finish();
    SwitchTo(std::move(scene));
    return true;
}

// Runs outside Step, so it makes this world current itself for the Awake calls. The SceneSwitched
// hooks run only from EndOfFrame, so they are not called here.
bool World::LoadFirstScene(const std::string& name) {
    World* outer = gCurrent;
    gCurrent = this;
    bool loaded = SwitchToSceneFile(name);
    gCurrent = outer;
    return loaded;
}

// Only one name is kept, so the last request of a frame wins.
void SceneManager::LoadScene(std::string_view name) { World::Current().RequestScene(std::string(name)); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return World::Current().RequestSceneAsync(std::string(name));
}

Scene& SceneManager::GetActiveScene() { return World::Current().ActiveScene(); }

}  // namespace engine
