// The object table behind weak handles: slots with generations, so a stale handle is caught.
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Gives each Object a table slot for its lifetime and resolves ids back to pointers. An id is
// valid only while its generation equals that of its slot. Destroy only marks and queues; the
// world deletes the object later, and the destructor then frees the slot.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
    std::vector<std::uint32_t> free;

    ObjectId Add(Object* object) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back({});
        }
        slots[index].object = object;
        return {index, slots[index].generation};
    }
    void Remove(ObjectId id) {
        if (id.index == 0 || id.index >= slots.size()) return;
        Slot& slot = slots[id.index];
        // A stale id must not free a slot that now belongs to another object.
        if (slot.generation != id.generation) return;
        slot.object = nullptr;
        // This makes the ids already handed out stale: after {5, 1} is removed, slot 5 is at
        // generation 2 and Lookup of {5, 1} gives nullptr.
        ++slot.generation;
        free.push_back(id.index);
    }
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() : id(Table().Add(this)) {}

Object::~Object() { Table().Remove(id); }

Object* Object::Lookup(ObjectId id) {
    const ObjectTable& table = Table();
    if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

void Object::Destroy(Object* object, float delay) {
    if (!object || !World::Exists()) return;
    World& world = World::Current();
    if (delay > 0.0f) {
        // The weak handle lets the object go earlier by another way; the entry then reads as null
        // when it falls due. Until then the object is not marked as destroying.
        world.delayedDestroys.emplace_back(world.gameTime + delay, Ref<Object>(object));
        return;
    }
    if (object->destroying) return;
    object->destroying = true;
    // A game object takes its whole subtree out of the update lists; a component takes out only
    // itself.
    if (auto* go = dynamic_cast<GameObject*>(object)) world.MarkDestroying(*go);
    else if (auto* c = dynamic_cast<Component*>(object)) world.RemoveFromLists(*c);
    world.destroyQueue.emplace_back(object);
}

}  // namespace engine
