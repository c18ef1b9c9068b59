// Component: enabling, delayed calls and routines, all kept by the world.
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Checks a component's requests and forwards them to the current World, which keeps the delayed
// calls and routines. SetEnabled tells the world just when the object is active in a live scene
// and the component has awoken; otherwise only the flag changes. These methods dereference the
// owner and type info that GameObject::AddComponent sets, so they need an attached component.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner->scene() || !owner->scene()->IsLive() || !owner->activeInHierarchy() || !World::Exists()) return;
    if (!awoken) return;  // becomes enabled properly on the first activation
    if (enabled) World::Current().EnableComponent(*this);
    else World::Current().DisableComponent(*this);
}

// NameOf returns this for a member pointer with no registered method; InvokeRepeating tests for it
// to log a distinct message.
std::string_view Component::UnregisteredName() { return {}; }

// The negative rate asks for a single call, so both forms share the checks below.
void Component::Invoke(std::string_view method, float delay) { InvokeRepeating(method, delay, -1.0f); }

void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    if (method.empty()) {
        Log::Error(typeInfo->name + ": delayed call of a method that is not registered (given by member pointer)");
        return;
    }
    if (!typeInfo->FindMethod(method)) {
        Log::Error(typeInfo->name + ": delayed call of a method that is not registered: \"" + std::string(method) + "\"");
        return;
    }
    if (typeInfo->FindMethod(method)->arg != ArgKind::None) {
        Log::Error(typeInfo->name + "." + std::string(method) + " takes an argument and cannot be a delayed call");
        return;
    }
    World::Current().ScheduleInvoke(*this, std::string(method), delay, rate);
}

// A null name stands for every delayed call of this component.
void Component::CancelInvoke() { World::Current().CancelInvokes(*this, nullptr); }

void Component::CancelInvoke(std::string_view method) {
    std::string name(method);
    World::Current().CancelInvokes(*this, &name);
}

bool Component::IsInvoking() const { return World::Current().HasInvoke(*this, nullptr); }

bool Component::IsInvoking(std::string_view method) const {
    std::string name(method);
    return World::Current().HasInvoke(*this, &name);
}

Coroutine Component::StartCoroutine(Routine routine) {
    // Tests the object's activity, not the enabled flag, so a disabled component can still start
    // routines. On refusal the parameter's destructor frees the unstarted coroutine.
    if (!owner->activeInHierarchy()) {
        Log::Warning("cannot start a routine on " + owner->Path() + ": the object is inactive");
        return {};
    }
    return World::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(Coroutine routine) {
    // An empty handle is ignored, so the result of a refused StartCoroutine can be passed here.
    if (routine) World::Current().StopRoutine(routine.id);
}

void Component::StopAllCoroutines() { World::Current().StopRoutinesOf(*this); }

}  // namespace engine
