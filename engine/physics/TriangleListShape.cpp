// The triangle-by-triangle mesh shape: bounds from the vertices, every triangle offered to the ray.
#include "engine/physics/TriangleListShape.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <limits>

namespace engine {

void TriangleList::RecomputeBounds() {
    constexpr float big = std::numeric_limits<float>::max();
    lo.setValue(big, big, big);
    hi.setValue(-big, -big, -big);
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3) {
        btVector3 p(vertices[i], vertices[i + 1], vertices[i + 2]);
        lo.setMin(p);
        hi.setMax(p);
    }
    if (vertices.size() < 3) lo = hi = btVector3(0, 0, 0);
}

TriangleListShape::TriangleListShape(const TriangleList& list, const btVector3& scale) : list(list), scaling(scale) {
    // Within Bullet's concave range, and none of the types its ray test treats specially: it takes the generic
    // path and asks processAllTriangles.
    m_shapeType = CUSTOM_CONCAVE_SHAPE_TYPE;
}

void TriangleListShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    // A negative scale flips the box; the component-wise min and max of both corners is the scaled box.
    btVector3 a = list.lo * scaling, b = list.hi * scaling;
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    btTransformAabb(lo, hi, getMargin(), t, aabbMin, aabbMax);
}

void TriangleListShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                            const btVector3& aabbMax) const {
    const std::vector<float>& v = list.vertices;
    const std::vector<int>& idx = list.indices;
    // A shot's ray is long, so its box usually holds the whole mesh: then no triangle needs its own test.
    btVector3 a = list.lo * scaling, b = list.hi * scaling;
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    const bool all = aabbMin.x() <= lo.x() && aabbMin.y() <= lo.y() && aabbMin.z() <= lo.z() &&
                     aabbMax.x() >= hi.x() && aabbMax.y() >= hi.y() && aabbMax.z() >= hi.z();
    if (!all && !TestAabbAgainstAabb2(lo, hi, aabbMin, aabbMax)) return;
    btVector3 tri[3];
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const float* p = &v[static_cast<std::size_t>(idx[t + k]) * 3];
            tri[k].setValue(p[0] * scaling.x(), p[1] * scaling.y(), p[2] * scaling.z());
        }
        if (!all && !TestTriangleAgainstAabb2(tri, aabbMin, aabbMax)) continue;
        callback->processTriangle(tri, 0, static_cast<int>(t / 3));
    }
}

}  // namespace engine
