// Colliders: shapes on game objects that ray casts can hit. They follow their object's transform and
// take part in ray casts exactly while the component is enabled and its object active.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btCollisionShape;

namespace engine {

class PhysicsScene;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Centre of the shape in the object's local space.
    glm::vec3 center{0.0f};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// True while the collider can be hit (enabled, active, with a shape).
    bool IsInWorld() const;

    static void Register(TypeBuilder<Collider>& t);

    /// Rebuilds the shape now; call it after changing a size field from code.
    void RefreshShape();

protected:
    void Join();
    void Leave();

private:
    friend class PhysicsScene;
    struct Body;
    /// The shape for the object's current world scale; nullptr when there is nothing to hit.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) = 0;
    std::unique_ptr<Body> body;
};

/// An oriented box. [Limit: size components >= 0]
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};
    static void Register(TypeBuilder<BoxCollider>& t);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
};

/// A sphere; a non-uniform scale takes its largest component. [Limit: radius >= 0]
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    static void Register(TypeBuilder<SphereCollider>& t);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
};

/// A capsule along the local Y axis; `height` is the whole length, caps included.
/// [Limit: radius >= 0; a height below 2 * radius gives a sphere]
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    static void Register(TypeBuilder<CapsuleCollider>& t);

private:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
};

/// A triangle mesh in the object's local space, hit from both sides. Its shape is given at run time.
class MeshCollider : public Collider {
public:
    /// Up to this many triangles a ray tests each one; above it the mesh gets a bounding-volume tree, dearer to
    /// build but cheaper per ray. [Limit: triangles; a posed person has a few hundred]
    static constexpr std::size_t kTriangleListLimit = 1024;

    MeshCollider();
    ~MeshCollider() override;
    /// Replaces the shape. Triangles with an index out of range are dropped (and logged); fewer than one
    /// triangle leaves the collider with nothing to hit. The same triangles again with moved vertices (a new
    /// pose) update the shape in place.
    void SetMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
    std::size_t TriangleCount() const;
    static void Register(TypeBuilder<MeshCollider>& t);

private:
    struct Mesh;
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale) override;
    bool SameTriangles(std::size_t vertexCount, std::span<const std::uint32_t> newIndices) const;
    std::unique_ptr<Mesh> mesh;
};

void RegisterPhysicsTypes();

}  // namespace engine
