// Objects that live in the world, and the weak handles everything else holds to them.
#pragma once
#include <cstdint>
#include <type_traits>

namespace engine {

/// A small id with a generation; {0, 0} means none. A stale id (its object destroyed) is caught on lookup.
struct ObjectId {
    std::uint32_t index = 0;       ///< Slot in the object table. [Limit: 0 = none]
    std::uint32_t generation = 0;  ///< Bumped each time the slot is reused.
    bool operator==(const ObjectId&) const = default;
};

/// Base of GameObject and Component. Not copyable; owned by its scene or its game object.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }
    /// True from the moment Destroy was asked for (the object itself goes at the end of the frame).
    bool IsDestroying() const { return destroying; }

    /// The object behind an id, or nullptr when the id is none or stale.
    static Object* Lookup(ObjectId id);

    /// Deferred destruction: at the end of this frame, or once `delay` seconds of game time have passed.
    static void Destroy(Object* object, float delay = 0.0f);

private:
    friend class World;
    friend class GameObject;
    ObjectId id;
    bool destroying = false;
};

/// A weak handle: reads as empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    Ref& operator=(T* object) { return *this = Ref(object); }

    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Lookup(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return id == other.id; }
    bool operator==(const T* object) const { return Get() == object; }
    ObjectId Id() const { return id; }
    void Reset() { id = {}; }

private:
    ObjectId id;
};

}  // namespace engine
