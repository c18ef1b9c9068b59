// The one Bullet collision world behind the colliders. Internal to engine/physics.
#pragma once
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

class Collider;

class PhysicsScene {
public:
    static PhysicsScene& Get();

    void Add(Collider& collider, btCollisionObject& object);
    void Remove(Collider& collider, btCollisionObject& object);
    /// Brings every collider's pose, scale and layer up to date; run before each ray cast.
    void Sync();
    void SyncOne(Collider& collider);
    btCollisionWorld& world() { return *collisionWorld; }
    int Count() const { return static_cast<int>(members.size()); }

private:
    PhysicsScene();
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btCollisionWorld> collisionWorld;
    std::vector<Collider*> members;
    /// Numbers the colliders in the order they join the world (Bullet's second user index), so hits at one
    /// distance can be ordered alike in every run. [Limit: wraps after 2^31 joins; only the order among the
    /// colliders of one scene matters]
    unsigned nextJoin = 0;
};

}  // namespace engine
