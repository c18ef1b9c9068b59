// The solid-modelling kit of the rifle generator: lofts between rings, boxes, rods and extruded side profiles.
#include "Geometry.h"

namespace riflegen {

namespace {

// Turns simple shapes into triangles, grouped in batches by paint name. Box, Tube, Rod and
// SideTapered each make two rings with matching corners and pass them to Loft, which caps both
// ends through Face and joins the sides; everything ends in Triangle. Triangle appends three
// unshared vertices to the current paint's batch and widens the bounds lo and hi. Use therefore
// has to come before the shapes it should colour.
glm::vec3 Centre(const std::vector<glm::vec3>& ring) {
    glm::vec3 c(0.0f);
    for (const auto& p : ring) c += p;
    return ring.empty() ? c : c / static_cast<float>(ring.size());
}

// A vector too short to have a direction yields the fallback, which avoids a division by zero and
// NaN normals.
glm::vec3 SafeNormal(glm::vec3 v, glm::vec3 fallback) {
    float len = glm::length(v);
    return len > 1e-9f ? v / len : fallback;
}

}  // namespace

// A name holds one colour, so reusing it with another colour also changes the triangles already in
// that batch.
void Geometry::Use(const Paint& paint) {
    current = paint.name;
    colors[paint.name] = paint.color;
}

void Geometry::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc) {
    // The engine's front faces wind so that (c - a) x (b - a) points out of the solid.
    glm::vec3 face = glm::cross(c - a, b - a);
    // The normals decide which side is out, so callers may pass corners in either order. With
    // a=(0,0,0), b=(1,0,0), c=(0,1,0) and normals +Z, the cross product is (0,0,-1), so b and c
    // swap along with their normals.
    if (glm::dot(face, na + nb + nc) < 0.0f) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    Batch& batch = batches[current];
    if (!colors.count(current)) colors[current] = glm::vec3(0.5f);
    for (auto [p, n] : {std::pair{a, na}, std::pair{b, nb}, std::pair{c, nc}}) {
        batch.positions.push_back(p);
        batch.normals.push_back(n);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

// Fans out from ring[0] with one normal taken from the first three corners, so the ring should be
// flat and wholly visible from ring[0]. The point inside the solid only settles which way the
// normal faces.
void Geometry::Face(const std::vector<glm::vec3>& ring, glm::vec3 inside) {
    if (ring.size() < 3) return;
    glm::vec3 centre = Centre(ring);
    glm::vec3 n = SafeNormal(glm::cross(ring[1] - ring[0], ring[2] - ring[0]), glm::vec3(0, 0, 1));
    if (glm::dot(n, centre - inside) < 0.0f) n = -n;
    for (size_t i = 1; i + 1 < ring.size(); ++i) Triangle(ring[0], ring[i], ring[i + 1], n, n, n);
}

// Corner i of one ring joins corner i of the other, so both must start at the same place and run
// the same way round. Rings of unequal size or under three corners add nothing.
void Geometry::Loft(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b, bool roundSides) {
    if (a.size() != b.size() || a.size() < 3) return;
    glm::vec3 ca = Centre(a), cb = Centre(b);
    glm::vec3 inside = (ca + cb) * 0.5f;
    Face(a, inside);
    Face(b, inside);
    glm::vec3 axis = SafeNormal(cb - ca, glm::vec3(0, 0, 1));
    // Dropping the part along the axis keeps round normals square to it, even where the radius
    // changes.
    auto radial = [&](glm::vec3 p, glm::vec3 c) {
        glm::vec3 d = p - c;
        return SafeNormal(d - axis * glm::dot(d, axis), glm::vec3(0, 1, 0));
    };
    size_t n = a.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = (i + 1) % n;
        glm::vec3 p0 = a[i], p1 = a[j], p2 = b[j], p3 = b[i];
        if (roundSides) {
            glm::vec3 n0 = radial(p0, ca), n1 = radial(p1, ca), n2 = radial(p2, cb), n3 = radial(p3, cb);
            Triangle(p0, p1, p2, n0, n1, n2);
            Triangle(p0, p2, p3, n0, n2, n3);
        } else {
            glm::vec3 mid = (p0 + p1 + p2 + p3) * 0.25f;
            glm::vec3 f = glm::cross(p1 - p0, p3 - p0);
            // The first cross product vanishes when p0 coincides with p1 or p3, as where a ring
            // narrows to a point; the corner at p1 is tried instead.
            if (glm::length(f) < 1e-12f) f = glm::cross(p2 - p1, p3 - p1);
            f = SafeNormal(f, radial(mid, inside));
            if (glm::dot(f, mid - inside) < 0.0f) f = -f;
            Triangle(p0, p1, p2, f, f, f);
            Triangle(p0, p2, p3, f, f, f);
        }
    }
}

void Geometry::Box(glm::vec3 min, glm::vec3 max) {
    std::vector<glm::vec3> a = {{min.x, min.y, min.z}, {max.x, min.y, min.z}, {max.x, max.y, min.z}, {min.x, max.y, min.z}};
    std::vector<glm::vec3> b = a;
    for (auto& p : b) p.z = max.z;
    Loft(a, b);
}

void Geometry::Tube(float z0, float z1, float r0, float r1, float y, float x, int sides) {
    std::vector<glm::vec3> a, b;
    for (int i = 0; i < sides; ++i) {
        float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        a.push_back({x + r0 * std::cos(t), y + r0 * std::sin(t), z0});
        b.push_back({x + r1 * std::cos(t), y + r1 * std::sin(t), z1});
    }
    Loft(a, b, true);
}

void Geometry::Rod(glm::vec3 from, glm::vec3 to, float radius, int sides) {
    glm::vec3 axis = SafeNormal(to - from, glm::vec3(0, 0, 1));
    // The helper must not be parallel to the rod, or the cross product would be zero and could not
    // be normalized; near-vertical rods use X instead of Y.
    glm::vec3 side = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(axis, side)), v = glm::cross(axis, u);
    std::vector<glm::vec3> a, b;
    for (int i = 0; i < sides; ++i) {
        float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        glm::vec3 off = (u * std::cos(t) + v * std::sin(t)) * radius;
        a.push_back(from + off);
        b.push_back(to + off);
    }
    Loft(a, b, true);
}

void Geometry::Side(const std::vector<glm::vec2>& zy, float half, float x) { SideTapered(zy, half, half, x); }

// Each profile point holds z in its x and height in its y. The half width runs linearly from
// halfBack at the lowest z to halfFront at the highest: for z from 0 to 10 and halves 2 and 1, a
// point at z=5 gets 1.5.
void Geometry::SideTapered(const std::vector<glm::vec2>& zy, float halfBack, float halfFront, float x) {
    if (zy.size() < 3) return;
    float zmin = zy[0].x, zmax = zy[0].x;
    for (const auto& p : zy) zmin = std::min(zmin, p.x), zmax = std::max(zmax, p.x);
    std::vector<glm::vec3> a, b;
    for (const auto& p : zy) {
        float t = zmax > zmin ? (p.x - zmin) / (zmax - zmin) : 0.0f;
        float half = halfBack + (halfFront - halfBack) * t;
        a.push_back({x - half, p.y, p.x});
        b.push_back({x + half, p.y, p.x});
    }
    Loft(a, b);
}

}  // namespace riflegen
