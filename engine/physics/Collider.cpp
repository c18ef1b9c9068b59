// Colliders and their Bullet bodies: each one a collision object in the shared world while it can be hit.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

struct Collider::Body {
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 builtScale{1.0f};
    bool inWorld = false;
    bool wanted = false;  ///< Enabled and active: should be in the world whenever it has a shape.
};

namespace {
glm::vec3 AbsScale(const glm::vec3& s) { return glm::abs(s); }
float MaxComponent(const glm::vec3& v) { return std::max({v.x, v.y, v.z}); }
}  // namespace

Collider::Collider() : body(std::make_unique<Body>()) { body->object.setUserPointer(this); }

Collider::~Collider() { Leave(); }

void Collider::OnEnable() { Join(); }
void Collider::OnDisable() { Leave(); }
void Collider::OnDestroy() { Leave(); }

bool Collider::IsInWorld() const { return body->inWorld; }

void Collider::Join() {
    body->wanted = true;
    RefreshShape();
}

void Collider::Leave() {
    body->wanted = false;
    if (body->inWorld) PhysicsScene::Get().Remove(*this, body->object);
    body->inWorld = false;
}

void Collider::RefreshShape() {
    if (body->inWorld) PhysicsScene::Get().Remove(*this, body->object);
    body->inWorld = false;
    body->builtScale = AbsScale(transform().lossyScale());
    body->object.setCollisionShape(nullptr);
    body->shape = BuildShape(body->builtScale);
    if (!body->shape || !body->wanted) return;
    body->object.setCollisionShape(body->shape.get());
    PhysicsScene::Get().Add(*this, body->object);
    body->inWorld = true;
}

// --- the shared world ---

PhysicsScene& PhysicsScene::Get() {
    static PhysicsScene scene;
    return scene;
}

PhysicsScene::PhysicsScene()
    : collisionWorld(std::make_unique<btCollisionWorld>(&dispatcher, &broadphase, &configuration)) {}

void PhysicsScene::Add(Collider& collider, btCollisionObject& object) {
    collisionWorld->addCollisionObject(&object);
    members.push_back(&collider);
    // Posed now, so a collider enabled this frame is hit by a ray cast this frame.
    SyncOne(collider);
}

void PhysicsScene::Remove(Collider& collider, btCollisionObject& object) {
    collisionWorld->removeCollisionObject(&object);
    std::erase(members, &collider);
}

void PhysicsScene::Sync() {
    // A copy: a scale change rebuilds a shape, which takes the collider out and puts it back.
    std::vector<Collider*> snapshot = members;
    for (Collider* c : snapshot) {
        Collider::Body& b = *c->body;
        glm::vec3 scale = AbsScale(c->transform().lossyScale());
        if (glm::any(glm::greaterThan(glm::abs(scale - b.builtScale), glm::vec3(1e-5f)))) c->RefreshShape();
        else SyncOne(*c);
    }
}

void PhysicsScene::SyncOne(Collider& c) {
    Collider::Body& b = *c.body;
    const Transform& t = c.transform();
    glm::vec3 origin = t.TransformPoint(c.center);
    glm::quat q = t.rotation();
    b.object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(origin.x, origin.y, origin.z)));
    b.object.setUserIndex(c.gameObject().layer);
    collisionWorld->updateSingleAabb(&b.object);
}

// --- shapes ---

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) {
    glm::vec3 half = glm::max(size * scale * 0.5f, glm::vec3(0.0f));
    // Bullet's box keeps a collision margin inside its extents; none is wanted for exact ray hits.
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    shape->setMargin(0.0f);
    shape->setImplicitShapeDimensions(btVector3(half.x, half.y, half.z));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const glm::vec3& scale) {
    return std::make_unique<btSphereShape>(std::max(radius, 0.0f) * MaxComponent(scale));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale) {
    float r = std::max(radius, 0.0f) * std::max(scale.x, scale.z);
    float whole = std::max(height, 0.0f) * scale.y;
    return std::make_unique<btCapsuleShape>(r, std::max(whole - 2.0f * r, 0.0f));
}

struct MeshCollider::Mesh {
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The body's shape refers to the mesh: leave the world before the mesh goes.
    Leave();
}

void MeshCollider::SetMesh(std::span<const glm::vec3> newVertices, std::span<const std::uint32_t> newIndices) {
    std::vector<float> v;
    v.reserve(newVertices.size() * 3);
    for (const glm::vec3& p : newVertices) v.insert(v.end(), {p.x, p.y, p.z});
    std::vector<int> idx;
    idx.reserve(newIndices.size());
    std::size_t dropped = 0;
    for (std::size_t i = 0; i + 2 < newIndices.size(); i += 3) {
        std::uint32_t a = newIndices[i], b = newIndices[i + 1], c = newIndices[i + 2];
        if (a >= newVertices.size() || b >= newVertices.size() || c >= newVertices.size()) {
            ++dropped;
            continue;
        }
        idx.insert(idx.end(), {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c)});
    }
    if (dropped)
        Log::Warning("MeshCollider on " + gameObject().Path() + ": dropped " + std::to_string(dropped) +
                     " triangles with a vertex index out of range");
    // A new pose of the same mesh (a re-bake) only moves vertices: refit the tree rather than rebuild it.
    if (mesh && idx == indices && v.size() == vertices.size()) {
        std::copy(v.begin(), v.end(), vertices.begin());
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const glm::vec3& p : newVertices) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        mesh->shape->refitTree(btVector3(lo.x, lo.y, lo.z), btVector3(hi.x, hi.y, hi.z));
        if (IsInWorld()) PhysicsScene::Get().SyncOne(*this);
        return;
    }
    // The old shape points into the old arrays: take it out of the world before they are replaced.
    bool wanted = enabled() && gameObject().activeInHierarchy();
    Leave();
    mesh.reset();
    vertices = std::move(v);
    indices = std::move(idx);
    if (wanted) Join();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale) {
    if (indices.empty()) return nullptr;
    if (!mesh) {
        mesh = std::make_unique<Mesh>();
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(vertices.size() / 3);
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = 3 * sizeof(float);
        mesh->triangles.addIndexedMesh(part, PHY_INTEGER);
        mesh->shape = std::make_unique<btBvhTriangleMeshShape>(&mesh->triangles, true);
    }
    return std::make_unique<btScaledBvhTriangleMeshShape>(mesh->shape.get(), btVector3(scale.x, scale.y, scale.z));
}

// --- registration ---

void Collider::Register(TypeBuilder<Collider>& t) { t.Field("center", &Collider::center); }
void BoxCollider::Register(TypeBuilder<BoxCollider>& t) { t.Base<Collider>().Field("size", &BoxCollider::size); }
void SphereCollider::Register(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius);
}
void CapsuleCollider::Register(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>().Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height);
}
void MeshCollider::Register(TypeBuilder<MeshCollider>& t) { t.Base<Collider>(); }

void RegisterPhysicsTypes() {
    TypeRegistry::Register<Collider>("Collider");
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<MeshCollider>("MeshCollider");
}

}  // namespace engine
