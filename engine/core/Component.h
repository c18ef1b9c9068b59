// The base of every behaviour: the lifecycle callbacks, delayed calls by method and timed routines.
#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemberKey.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// Lifecycle: Awake when the object is created active or first activated; OnEnable / OnDisable with
/// activation and `SetEnabled`; Start once before the first Update after activation; Update, LateUpdate and
/// FixedUpdate only for types that override them; OnApplicationPause; OnDestroy when destroyed.
class Component : public Object {
public:
    Component() = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const { return owner->transform(); }
    const TypeInfo& type() const { return *typeInfo; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && owner->activeInHierarchy(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnDestroy() {}

    template <class T>
    T* GetComponent() const { return owner->GetComponent<T>(); }

    // Delayed calls on game time, by registered method. An unregistered method is logged as an error.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;
    template <class T>
    void Invoke(void (T::*method)(), float delay) { Invoke(NameOf(method), delay); }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delay, float rate) { InvokeRepeating(NameOf(method), delay, rate); }
    template <class T>
    void CancelInvoke(void (T::*method)()) { CancelInvoke(NameOf(method)); }
    template <class T>
    bool IsInvoking(void (T::*method)()) const { return IsInvoking(NameOf(method)); }

    // Timed routines, owned by this component: stopped when it is destroyed or its object deactivated.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class World;
    friend class SceneBuilder;
    template <class T>
    static std::string_view NameOf(void (T::*method)());
    static std::string_view UnregisteredName();

    GameObject* owner = nullptr;
    const TypeInfo* typeInfo = nullptr;
    bool enabled_ = true;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    int updateSlot = -1, lateSlot = -1, fixedSlot = -1;
};

template <class T>
std::string_view Component::NameOf(void (T::*method)()) {
    if (const MethodInfo* m = TypeRegistry::Of<T>().FindMethodByKey(KeyOf(method))) return m->name;
    return UnregisteredName();
}

}  // namespace engine

#include "engine/core/TypeBuilder.h"
