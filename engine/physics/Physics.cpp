// Ray casts: Bullet's ray test with a layer filter, one hit per collider.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"

namespace engine {

// Casts rays through the shared Bullet world and turns the raw results into hits. Both casts take
// the same path: Prepare checks the input and fixes a unit direction and a length, Sync brings the
// colliders up to date, a callback filters by layer and gathers results, and MakeHit converts
// them. Bullet reports fractions of the ray, so the length that set its end must also be the one
// given to MakeHit.
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {

bool Accepts(const btCollisionObject* object, int layerMask) {
    auto* c = static_cast<Collider*>(object->getUserPointer());
    int layer = object->getUserIndex();
    // The range check comes before the shift, which is undefined for a negative count or one of 32
    // and more. Mask 5 has bits 0 and 2 set, so layer 2 passes and layer 1 does not.
    return c && !c->IsDestroying() && layer >= 0 && layer < 32 && (layerMask & (1 << layer));
}

/// Keeps the nearest hit of every collider the ray passes.
struct NearestPerCollider : btCollisionWorld::RayResultCallback {
    explicit NearestPerCollider(int mask) : mask(mask) {}
    int mask;
    struct Entry {
        btScalar fraction;
        btVector3 normal;
    };
    std::unordered_map<const btCollisionObject*, Entry> nearest;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto [it, added] = nearest.try_emplace(r.m_collisionObject, Entry{r.m_hitFraction, n});
        if (!added && r.m_hitFraction < it->second.fraction) it->second = {r.m_hitFraction, n};
        m_collisionObject = r.m_collisionObject;
        // The closest fraction stays at 1: Bullet skips every shape beyond it, so lowering it would lose the
        // hits behind one the broadphase happened to meet first.
        return 1.0f;
    }
};

/// Only the nearest hit of all.
struct Nearest : btCollisionWorld::ClosestRayResultCallback {
    Nearest(const btVector3& from, const btVector3& to, int mask) : ClosestRayResultCallback(from, to), mask(mask) {}
    int mask;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
};

RaycastHit MakeHit(const glm::vec3& origin, const glm::vec3& dir, float length, const btCollisionObject* object,
                   btScalar fraction, btVector3 normal) {
    RaycastHit hit;
    hit.distance = fraction * length;
    hit.point = origin + dir * hit.distance;
    glm::vec3 n(normal.x(), normal.y(), normal.z());
    float len = glm::length(n);
    // A zero normal cannot be scaled to unit length; the direction back along the ray stands in
    // for it.
    n = len > 0 ? n / len : -dir;
    // Meshes are hit from both sides; the normal is the one that faces the shooter.
    if (glm::dot(n, dir) > 0) n = -n;
    hit.normal = n;
    hit.collider = static_cast<Collider*>(object->getUserPointer());
    return hit;
}

/// The ray's unit direction and length, or false when the ray hits nothing by definition.
bool Prepare(const glm::vec3& direction, float maxDistance, glm::vec3& dir, float& length) {
    float dl = glm::length(direction);
    // The form !(dl > 0) makes NaN fail too. A maxDistance of 0 passes, and so does infinity.
    if (!(dl > 0) || !std::isfinite(dl) || std::isnan(maxDistance) || maxDistance < 0) return false;
    dir = direction / dl;
    // Infinity is cut here, before it meets the direction: a zero component times infinity would
    // put NaN in the ray's end point.
    length = std::min(maxDistance, Physics::kMaxRayLength);
    return true;
}

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    glm::vec3 dir;
    float length;
    if (!Prepare(direction, maxDistance, dir, length)) return false;
    PhysicsScene& scene = PhysicsScene::Get();
    scene.Sync();
    btVector3 from = Bt(origin), to = Bt(origin + dir * length);
    Nearest callback(from, to, layerMask);
    scene.world().rayTest(from, to, callback);
    // On a miss the caller's hit stays as it was.
    if (!callback.hasHit()) return false;
    hit = MakeHit(origin, dir, length, callback.m_collisionObject, callback.m_closestHitFraction,
                  callback.m_hitNormalWorld);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask) {
    std::vector<RaycastHit> hits;
    glm::vec3 dir;
    float length;
    if (!Prepare(direction, maxDistance, dir, length)) return hits;
    PhysicsScene& scene = PhysicsScene::Get();
    scene.Sync();
    NearestPerCollider callback(layerMask);
    scene.world().rayTest(Bt(origin), Bt(origin + dir * length), callback);
    // Nearest first; hits at one distance in the order their colliders joined the world, never in the order of
    // their addresses or of Bullet's tree, which earlier scenes of the process shaped.
    std::vector<std::pair<const btCollisionObject*, NearestPerCollider::Entry>> found(callback.nearest.begin(),
                                                                                       callback.nearest.end());
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second.fraction != b.second.fraction) return a.second.fraction < b.second.fraction;
        return a.first->getUserIndex2() < b.first->getUserIndex2();
    });
    for (const auto& [object, entry] : found) hits.push_back(MakeHit(origin, dir, length, object, entry.fraction, entry.normal));
    return hits;
}

// Counts the colliders in the world whatever their layer. An enabled mesh without triangles is
// left out, as it has no shape to add.
int Physics::ColliderCount() { return PhysicsScene::Get().Count(); }

}  // namespace engine
