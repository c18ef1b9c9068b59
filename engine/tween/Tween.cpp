// The running tweens of a world, advanced by one Animation-phase hook that the world owns.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Keeps a list of running tweens per world and moves them on a step each frame. Start wraps a
// request in a Running record and adds it to the current world's TweenSet, creating the set and
// its frame hook on first use. Advance adds the frame's time, reads the start value once the delay
// is over, then writes a blend of start and end. Ending, cancelling and replacing only mark a
// record dead; Advance removes dead records after its loop, so indexes hold while callbacks run.
enum class Property { AnchoredPosition, LocalPosition, Rotation, Scale };

struct Running {
    std::uint64_t id;
    Ref<GameObject> object;
    Property property;
    glm::vec3 to;  ///< End value; for Rotation, x is the turn in degrees.
    float duration;
    TweenOptions options;
    double elapsed = 0;  ///< Seconds since creation, the delay included.
    bool begun = false;
    glm::vec3 from{0.0f};
    glm::quat fromRotation{1, 0, 0, 0};
    bool dead = false;
};

// Fills rotation only for Property::Rotation; the other properties leave it alone. Without a
// RectTransform an anchored tween reads zero and Write skips it, yet it still runs its time and
// completes.
glm::vec3 Read(GameObject& o, Property p, glm::quat& rotation) {
    auto* rt = o.GetComponent<ui::RectTransform>();
    switch (p) {
        case Property::AnchoredPosition: return rt ? glm::vec3(rt->anchoredPosition, 0.0f) : glm::vec3(0.0f);
        case Property::LocalPosition: return o.transform().localPosition;
        case Property::Rotation:
            rotation = o.transform().localRotation;
            return glm::vec3(rt ? rt->rotation : 0.0f, 0.0f, 0.0f);
        case Property::Scale: return LocalScale(o);
    }
    return glm::vec3(0.0f);
}

void Write(Running& t, GameObject& o, float eased) {
    auto* rt = o.GetComponent<ui::RectTransform>();
    switch (t.property) {
        case Property::AnchoredPosition:
            if (rt) rt->anchoredPosition = glm::mix(glm::vec2(t.from), glm::vec2(t.to), eased);
            break;
        case Property::LocalPosition: o.transform().localPosition = glm::mix(t.from, t.to, eased); break;
        case Property::Rotation:
            // Each step is computed from the stored start, not from the previous frame, so
            // rounding does not build up. A widget starting at 30 with a turn of 90 stands at 75
            // when eased is 0.5.
            if (rt) rt->rotation = t.from.x + t.to.x * eased;
            else o.transform().localRotation =
                     t.fromRotation * glm::angleAxis(glm::radians(t.to.x * eased), glm::vec3(0, 0, 1));
            break;
        case Property::Scale: SetLocalScale(o, glm::mix(t.from, t.to, eased)); break;
    }
}

class TweenSet {
public:
    // Retires a live tween of the same property at once, even if the new one still has a delay to
    // wait, so the old motion stops where it is.
    std::uint64_t Add(Running t) {
        t.id = nextId++;
        for (auto& other : tweens)
            if (!other.dead && other.object == t.object && other.property == t.property) other.dead = true;
        tweens.push_back(std::move(t));
        return tweens.back().id;
    }
    Running* Find(std::uint64_t id) {
        for (auto& t : tweens)
            if (t.id == id && !t.dead) return &t;
        return nullptr;
    }
    int Count() const {
        return static_cast<int>(std::count_if(tweens.begin(), tweens.end(), [](const Running& t) { return !t.dead; }));
    }

    void Advance() {
        // Tweens started by a completion callback wait for the next frame; the vector may grow meanwhile.
        std::size_t count = tweens.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (tweens[i].dead) continue;
            GameObject* object = tweens[i].object.Get();
            if (!object) {
                tweens[i].dead = true;
                continue;
            }
            Running& t = tweens[i];
            t.elapsed += t.options.realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
            // Time left over from the delay counts as play: with a delay of 1 and a duration of 2,
            // an elapsed 1.5 gives playing 0.5 and progress 0.25.
            double playing = t.elapsed - t.options.delay;
            if (playing < 0) continue;
            if (!t.begun) {
                t.begun = true;
                t.from = Read(*object, t.property, t.fromRotation);
            }
            // The negated test also catches a negative or NaN duration and keeps the division
            // below from running on zero.
            bool done = !(t.duration > 0.0f) || playing >= t.duration;
            float progress = done ? 1.0f : static_cast<float>(playing / t.duration);
            Write(t, *object, done ? 1.0f : Evaluate(t.options.ease, progress));
            if (!done) continue;
            // Marked before the callback, so code inside it already sees this tween as inactive.
            t.dead = true;
            if (t.options.onComplete) {
                // Moved to a local because the callback may grow the vector, which would relocate
                // the function while it runs.
                auto callback = std::move(t.options.onComplete);
                callback();  // may append to tweens: `t` is not used after this
            }
        }
        std::erase_if(tweens, [](const Running& t) { return t.dead; });
    }

private:
    std::vector<Running> tweens;
    std::uint64_t nextId = 1;
};

// Each world owns its set through the hook it runs, so a set goes with its world (even when a later world takes
// the same address); these entries only find it.
struct Entry {
    World* world;
    // Weak, so this list cannot keep a set alive after its world drops the hook.
    std::weak_ptr<TweenSet> set;
};
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

TweenSet* CurrentSet(bool create) {
    if (!World::Exists()) return nullptr;
    World& world = World::Current();
    auto& entries = Entries();
    // Dropping expired entries first keeps a new world at a reused address from matching an old
    // one.
    std::erase_if(entries, [](const Entry& e) { return e.set.expired(); });
    for (auto& e : entries)
        if (e.world == &world) return e.set.lock().get();
    // Cancel and the queries pass false, so they do not install a hook in a world without tweens.
    if (!create) return nullptr;
    auto set = std::make_shared<TweenSet>();
    world.AddFrameHook(FramePhase::Animation, [set] { set->Advance(); });
    entries.push_back({&world, set});
    return set.get();
}

TweenHandle Start(GameObject& object, Property property, glm::vec3 to, float duration, TweenOptions options) {
    TweenSet* set = CurrentSet(true);
    if (!set) return {};
    // A negative delay would count as time already played: -1 with a duration of 2 would begin
    // about halfway.
    options.delay = std::max(options.delay, 0.0f);
    Running t{0, Ref<GameObject>(&object), property, to, duration, std::move(options)};
    return {set->Add(std::move(t))};
}

}  // namespace

TweenHandle Tween::MoveAnchored(ui::RectTransform& widget, glm::vec2 to, float duration, TweenOptions options) {
    return Start(widget.gameObject(), Property::AnchoredPosition, glm::vec3(to, 0.0f), duration, std::move(options));
}

TweenHandle Tween::MoveLocal(GameObject& object, glm::vec3 to, float duration, TweenOptions options) {
    return Start(object, Property::LocalPosition, to, duration, std::move(options));
}

TweenHandle Tween::RotateBy(GameObject& object, float degrees, float duration, TweenOptions options) {
    return Start(object, Property::Rotation, glm::vec3(degrees, 0.0f, 0.0f), duration, std::move(options));
}

TweenHandle Tween::ScaleTo(GameObject& object, glm::vec3 to, float duration, TweenOptions options) {
    return Start(object, Property::Scale, to, duration, std::move(options));
}

void Tween::Cancel(TweenHandle tween) {
    if (TweenSet* set = CurrentSet(false))
        if (Running* t = set->Find(tween.id)) t->dead = true;
}

bool Tween::IsActive(TweenHandle tween) {
    TweenSet* set = CurrentSet(false);
    return set && tween && set->Find(tween.id) != nullptr;
}

int Tween::ActiveCount() {
    TweenSet* set = CurrentSet(false);
    return set ? set->Count() : 0;
}

glm::vec3 LocalScale(const GameObject& object) {
    glm::vec3 scale = object.transform().localScale;
    if (auto* rt = object.GetComponent<ui::RectTransform>()) return glm::vec3(rt->localScale, scale.z);
    return scale;
}

// A widget gets x and y in both places, while LocalScale reads them back from the RectTransform.
void SetLocalScale(GameObject& object, glm::vec3 scale) {
    object.transform().localScale = scale;
    if (auto* rt = object.GetComponent<ui::RectTransform>()) rt->localScale = glm::vec2(scale);
}

}  // namespace engine
