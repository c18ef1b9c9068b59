// The running tweens. They belong to the current world: a new world starts with none.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
World* gWorld = nullptr;
/// Held by the world's hook: it expires when that world and its hooks are gone, even if a new world later
/// takes the same address.
std::weak_ptr<int> gHookAlive;
std::uint64_t gNextId = 1;
}  // namespace

std::vector<Tween::Running>& Tween::List() {
    static std::vector<Running> list;
    return list;
}

void Tween::EnsureHook() {
    World& world = World::Current();
    if (gWorld == &world && !gHookAlive.expired()) return;
    // Another world (a test, a restart): what ran in the old one is gone with it.
    List().clear();
    gWorld = &world;
    auto alive = std::make_shared<int>(0);
    gHookAlive = alive;
    world.AddFrameHook(FramePhase::Animation, [alive] { Advance(Time::DeltaTime()); });
}

std::uint64_t Tween::Move(ui::RectTransform& t, glm::vec2 to, float duration, Ease ease) {
    return Start(t, TweenProperty::Position, t.anchoredPosition, to, duration, ease);
}

std::uint64_t Tween::Rotate(ui::RectTransform& t, float to, float duration, Ease ease) {
    return Start(t, TweenProperty::Rotation, glm::vec2(t.rotation, 0.0f), glm::vec2(to, 0.0f), duration, ease);
}

std::uint64_t Tween::Scale(ui::RectTransform& t, glm::vec2 to, float duration, Ease ease) {
    return Start(t, TweenProperty::Scale, t.localScale, to, duration, ease);
}

std::uint64_t Tween::Start(ui::RectTransform& target, TweenProperty property, glm::vec2 from, glm::vec2 to,
                           float duration, Ease ease, std::function<void()> onComplete) {
    EnsureHook();
    auto& list = List();
    // One tween per property of a widget: a new one takes over from where the old one left it.
    std::erase_if(list, [&](const Running& r) { return r.target == &target && r.property == property; });
    Apply(target, property, from);
    std::uint64_t id = gNextId++;
    list.push_back({id, &target, property, from, to, std::max(0.0f, duration), 0.0f, ease, std::move(onComplete)});
    return id;
}

void Tween::Cancel(std::uint64_t id) {
    std::erase_if(List(), [&](const Running& r) { return r.id == id; });
}

void Tween::CancelAll(const ui::RectTransform& target) {
    std::erase_if(List(), [&](const Running& r) { return r.target.Get() == &target; });
}

bool Tween::IsRunning(std::uint64_t id) {
    const auto& list = List();
    return std::any_of(list.begin(), list.end(), [&](const Running& r) { return r.id == id; });
}

int Tween::RunningCount() { return static_cast<int>(List().size()); }

void Tween::Apply(ui::RectTransform& t, TweenProperty property, glm::vec2 value) {
    switch (property) {
        case TweenProperty::Position: t.anchoredPosition = value; break;
        case TweenProperty::Rotation: t.rotation = value.x; break;
        case TweenProperty::Scale: t.localScale = value; break;
    }
}

void Tween::Advance(float gameSeconds) {
    auto& list = List();
    // Completions may start or cancel tweens, so they run after the sweep, on a list of their own.
    std::vector<std::function<void()>> completed;
    for (auto it = list.begin(); it != list.end();) {
        ui::RectTransform* target = it->target.Get();
        if (!target) {  // the widget was destroyed
            it = list.erase(it);
            continue;
        }
        it->elapsed += std::max(0.0f, gameSeconds);
        float t = it->duration > 0.0f ? it->elapsed / it->duration : 1.0f;
        float k = Evaluate(it->ease, t);
        Apply(*target, it->property, it->from + (it->to - it->from) * k);
        if (t >= 1.0f) {
            if (it->onComplete) completed.push_back(std::move(it->onComplete));
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& done : completed) done();
}

}  // namespace engine
