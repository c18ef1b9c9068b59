// Colliders and their Bullet bodies: each one a collision object in the shared world while it can be hit.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/TriangleListShape.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

// Gives each collider a Bullet collision object and moves it in and out of one shared world.
// Enabling joins: a shape is built for the current world scale and the object is added; disabling
// or destroying leaves. Sync then goes over the members before a ray cast and poses each one, or
// rebuilds its shape when the scale has changed. The wanted flag holds the intent and inWorld the
// fact; they differ while an enabled collider has no shape. Whatever a shape points to must
// outlive its time in the world.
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

// Leave calls no virtual function, so it can run here, where the derived part is already gone;
// RefreshShape could not, as BuildShape is pure. A second call finds inWorld false and removes
// nothing.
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
    // Cleared so that a later RefreshShape, say after a size change on a disabled collider, builds
    // the shape without adding it.
    body->wanted = false;
    if (body->inWorld) PhysicsScene::Get().Remove(*this, body->object);
    body->inWorld = false;
}

void Collider::RefreshShape() {
    // Bullet's object holds a plain pointer to its shape, so it leaves the world before the old
    // shape is freed.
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
    : collisionWorld(std::make_unique<btCollisionWorld>(&dispatcher, &broadphase, &configuration)) {
    // The world serves ray casts only and never asks for contact pairs: without this the broadphase searches
    // for the pairs of every collider that is added or moves, which a shot's collider swaps pay for.
    broadphase.m_deferedcollide = true;
}

void PhysicsScene::Add(Collider& collider, btCollisionObject& object) {
    object.setUserIndex2(static_cast<int>(nextJoin++ & 0x7fffffffu));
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
        // RefreshShape ends in Add, which poses the object as well, so one branch is enough. The
        // tolerance keeps rounding noise in the world scale from rebuilding shapes at each ray
        // cast.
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
    // The broadphase picks candidates by their boxes, so a moved object with an old box could be
    // missed.
    collisionWorld->updateSingleAabb(&b.object);
}

// --- shapes ---

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale) {
    // Bullet takes half extents: a size of 2 at scale 3 gives 3. A negative size becomes 0.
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
    // Bullet's capsule height runs between the cap centres, so both caps come off the whole
    // length. Radius 0.5 and height 2 at scale 1 leave 1; at scale (2, 1, 1) the radius is 1 and
    // nothing is left, a sphere.
    return std::make_unique<btCapsuleShape>(r, std::max(whole - 2.0f * r, 0.0f));
}

namespace {
/// A tree-backed triangle-mesh shape whose vertices move in place. Bullet's own refit recomputes the shape's
/// bounds by walking every triangle six times through the tree; the bounds of the new vertices are already
/// known here, so only the tree's nodes are refitted.
class MovingMeshShape : public btBvhTriangleMeshShape {
public:
    explicit MovingMeshShape(btStridingMeshInterface* triangles) : btBvhTriangleMeshShape(triangles, true) {}
    void Refit(const btVector3& lo, const btVector3& hi) {
        getOptimizedBvh()->refit(m_meshInterface, lo, hi);
        m_localAabbMin = lo;
        m_localAabbMax = hi;
    }
};
}  // namespace

struct MeshCollider::Mesh {
    TriangleList list;
    // Only for a mesh above kTriangleListLimit, built with the first shape that needs it.
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<MovingMeshShape> tree;
};

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The body's shape refers to the mesh: leave the world before the mesh goes.
    Leave();
}

std::size_t MeshCollider::TriangleCount() const { return mesh ? mesh->list.indices.size() / 3 : 0; }

bool MeshCollider::SameTriangles(std::size_t vertexCount, std::span<const std::uint32_t> newIndices) const {
    if (!mesh || mesh->list.vertices.size() != vertexCount * 3 || mesh->list.indices.size() != newIndices.size())
        return false;
    return std::equal(newIndices.begin(), newIndices.end(), mesh->list.indices.begin(),
                      [](std::uint32_t a, int b) { return static_cast<std::int64_t>(a) == b; });
}

void MeshCollider::SetMesh(std::span<const glm::vec3> newVertices, std::span<const std::uint32_t> newIndices) {
    // A new pose of the same mesh (a re-bake) only moves vertices: the shapes read them where they are.
    if (SameTriangles(newVertices.size(), newIndices)) {
        float* out = mesh->list.vertices.data();
        for (const glm::vec3& p : newVertices) {
            *out++ = p.x;
            *out++ = p.y;
            *out++ = p.z;
        }
        mesh->list.RecomputeBounds();
        if (mesh->tree) mesh->tree->Refit(mesh->list.lo, mesh->list.hi);
        if (IsInWorld()) PhysicsScene::Get().SyncOne(*this);
        return;
    }
    auto fresh = std::make_unique<Mesh>();
    std::vector<float>& v = fresh->list.vertices;
    v.reserve(newVertices.size() * 3);
    for (const glm::vec3& p : newVertices) v.insert(v.end(), {p.x, p.y, p.z});
    std::vector<int>& idx = fresh->list.indices;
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
    fresh->list.RecomputeBounds();
    // The old shape points into the old arrays: out of the world and gone before they are replaced.
    bool wanted = enabled() && gameObject().activeInHierarchy();
    Leave();
    mesh.reset();
    RefreshShape();
    mesh = std::move(fresh);
    if (wanted) Join();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale) {
    if (!mesh || mesh->list.indices.empty()) return nullptr;
    btVector3 s(scale.x, scale.y, scale.z);
    if (TriangleCount() <= kTriangleListLimit) return std::make_unique<TriangleListShape>(mesh->list, s);
    if (!mesh->tree) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(TriangleCount());
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->list.indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(mesh->list.vertices.size() / 3);
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->list.vertices.data());
        part.m_vertexStride = 3 * sizeof(float);
        mesh->triangles.addIndexedMesh(part, PHY_INTEGER);
        mesh->tree = std::make_unique<MovingMeshShape>(&mesh->triangles);
    }
    return std::make_unique<btScaledBvhTriangleMeshShape>(mesh->tree.get(), s);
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
