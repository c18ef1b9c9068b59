// A small triangle mesh that ray casts test triangle by triangle. Internal to engine/physics.
#pragma once
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

/// The arrays a triangle list reads: owned by its collider, shared by every shape built from them, so a new pose
/// (vertices moved in place, bounds recomputed) needs no new shape.
struct TriangleList {
    std::vector<float> vertices;  ///< x, y, z per vertex, the collider's local space.
    std::vector<int> indices;     ///< Three per triangle, each below vertices.size() / 3.
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};  ///< Bounds of the vertices.
    void RecomputeBounds();
};

/// For a body of a few hundred triangles, testing each one is cheaper than building or refitting a tree, and it
/// makes the first shot at a person as cheap as the next. [Limit: meant for meshes up to
/// MeshCollider::kTriangleListLimit triangles; the cost of a ray grows with the triangle count]
class TriangleListShape : public btConcaveShape {
public:
    TriangleListShape(const TriangleList& list, const btVector3& scale);

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scale) override { scaling = scale; }
    const btVector3& getLocalScaling() const override { return scaling; }
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "TriangleList"; }

private:
    const TriangleList& list;
    btVector3 scaling;
};

}  // namespace engine
