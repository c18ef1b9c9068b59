// The Animator's state machine and its once-a-frame update in the animation phase.
#include "engine/anim/Animator.h"

#include <algorithm>
#include <map>

#include "engine/anim/GltfRig.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

namespace {
/// Enabled animators, advanced together once a frame.
struct AnimatorList {
    // Not owned: an animator is listed from OnEnable until OnDisable or OnDestroy, and at most
    // once, so it never advances twice in a frame.
    std::vector<Animator*> animators;
    World* hooked = nullptr;

    void Add(Animator* a) {
        if (std::find(animators.begin(), animators.end(), a) == animators.end()) animators.push_back(a);
        // Without a world the animator is only listed; the hook waits for the next Add made while
        // a world exists.
        if (!World::Exists() || hooked == &World::Current()) return;
        // The guard goes with the hook when the world is destroyed, so a later world hooks in again.
        struct Guard {
            AnimatorList* list;
            World* world;
            ~Guard() {
                // Clears the mark only if it still names this world, so a hook since made in
                // another world is not forgotten.
                if (list->hooked == world) list->hooked = nullptr;
            }
        };
        World& world = World::Current();
        auto guard = std::make_shared<Guard>(Guard{this, &world});
        hooked = &world;
        world.AddFrameHook(FramePhase::Animation, [this, guard] {
            float dt = Time::DeltaTime();
            // Looping over a copy keeps the iteration valid if the list changes meanwhile; the
            // search below skips animators removed since the copy was made.
            std::vector<Animator*> snapshot = animators;
            for (Animator* a : snapshot)
                if (std::find(animators.begin(), animators.end(), a) != animators.end()) a->Advance(dt);
        });
    }
    void Remove(Animator* a) { std::erase(animators, a); }
};
AnimatorList& List() {
    static AnimatorList list;
    return list;
}
}  // namespace

namespace {
// Animators with the same path share one read-only rig. A failed load is not cached, so the next
// call tries the file again.
std::shared_ptr<const Rig> LoadRig(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const Rig>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto rig = std::make_shared<Rig>();
    if (!GltfRig::Load(path, *rig)) return nullptr;
    cache.emplace(path, rig);
    return rig;
}
}  // namespace

// A controller or rig already set from code wins over its path.
void Animator::Awake() {
    if (!controller_ && !controllerPath.empty()) SetController(AnimatorController::Load(controllerPath));
    if (!rig_ && !rigPath.empty()) rig_ = LoadRig(rigPath);
}
void Animator::OnEnable() { List().Add(this); }
void Animator::OnDisable() { List().Remove(this); }
void Animator::OnDestroy() { List().Remove(this); }

// Rebuilds `values` in the order of the controller's parameters, since conditions index into it,
// and drops any fade, whose state index belonged to the old controller. With a null controller the
// state stays -1 and Advance does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values.clear();
    state = -1;
    fadeFrom = -1;
    time = 0;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) values.push_back(p.defaultValue);
    state = controller_->defaultState;
}

// Only stores the value; a transition that depends on it is taken in the next Advance.
void Animator::SetBool(std::string_view name, bool value) {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    if (i < 0) {
        Log::Warning("Animator on " + gameObject().Path() + ": no parameter named \"" + std::string(name) + "\"");
        return;
    }
    values[i] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int i = controller_ ? controller_->FindParameter(name) : -1;
    return i >= 0 && values[i];
}

std::string Animator::CurrentStateName() const {
    return controller_ && state >= 0 ? controller_->states[state].name : std::string();
}

// Takes at most one transition, then moves the clocks, so the new state already plays for this
// `dt`. With a 0.25 s fade and `dt` 0.1, fadeElapsed reads 0.1, 0.2, then 0.3, and the third call
// ends the fade.
void Animator::Advance(float dt) {
    if (!controller_ || state < 0) return;
    for (const AnimatorTransition& t : controller_->transitions) {
        // Without the `to` check, an any-state transition whose conditions stay true would restart
        // its own state every frame.
        if (t.from != state && !(t.from == AnimatorController::kAnyState && t.to != state)) continue;
        // An empty condition list counts as holding.
        bool holds = std::all_of(t.conditions.begin(), t.conditions.end(),
                                 [&](const AnimatorCondition& c) { return values[c.parameter] == c.value; });
        if (!holds) continue;
        if (t.duration > 0) {
            // Overwrites a fade still running, as only two states are ever blended.
            fadeFrom = state;
            fadeFromTime = time;
            fadeElapsed = 0;
            fadeDuration = t.duration;
        } else {
            fadeFrom = -1;
        }
        state = t.to;
        time = 0;
        break;
    }
    time += dt * controller_->states[state].speed;
    if (fadeFrom >= 0) {
        fadeFromTime += dt * controller_->states[fadeFrom].speed;
        fadeElapsed += dt;
        if (fadeElapsed >= fadeDuration) fadeFrom = -1;
    }
}

// Needs a rig, which EvaluatePose checks first. The bind pose remains when the state has no clip
// in the rig.
void Animator::SamplePose(int s, float stateTime, Pose& pose) const {
    pose = rig_->skeleton.BindPose();
    if (!controller_ || s < 0) return;
    const AnimatorState& st = controller_->states[s];
    if (const AnimationClip* clip = rig_->FindClip(st.clip)) clip->Sample(stateTime, st.loop, pose);
}

void Animator::EvaluatePose(Pose& out) const {
    if (!rig_) {
        out = {};
        return;
    }
    SamplePose(state, time, out);
    if (fadeFrom >= 0 && fadeDuration > 0) {
        Pose from;
        SamplePose(fadeFrom, fadeFromTime, from);
        // The weight runs from 0 towards 1: 0.1 s into a 0.25 s fade it is 0.4.
        BlendPoses(from, out, fadeElapsed / fadeDuration, out);
    }
}

bool Animator::BakeMesh(BakedMesh& out) const {
    if (!rig_) return false;
    Pose pose;
    EvaluatePose(pose);
    rig_->mesh.Bake(rig_->skeleton, pose, out);
    return true;
}

// Without a rig it returns false and leaves the collider's shape as it was.
bool Animator::BakeInto(MeshCollider& collider) const {
    BakedMesh baked;
    if (!BakeMesh(baked)) return false;
    collider.SetMesh(baked.positions, baked.indices);
    return true;
}

void Animator::Register(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controllerPath).Field("rig", &Animator::rigPath);
}

}  // namespace engine

namespace engine {
void RegisterAnimTypes() { TypeRegistry::Register<Animator>("Animator"); }
}  // namespace engine
