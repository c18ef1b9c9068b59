// A small solid-modelling kit for low-poly hard-surface models: convex lofts between two rings of points,
// flat-shaded or with round sides, collected per material. Engine space: +X right, +Y up, +Z forward, metres.
#pragma once
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace riflegen {

struct Paint {
    std::string name;
    glm::vec3 color;
};

/// Triangles of one material: positions and normals, three vertices per triangle, no sharing.
struct Batch {
    std::vector<glm::vec3> positions, normals;
};

class Geometry {
public:
    /// Every triangle added goes to this paint until the next call.
    void Use(const Paint& paint);

    /// A convex solid between ring `a` and ring `b` (same count, corresponding points): the two caps and the
    /// sides. `roundSides` gives the sides normals pointing away from each ring's centre (cylinders).
    void Loft(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b, bool roundSides = false);

    /// An axis-aligned box.
    void Box(glm::vec3 min, glm::vec3 max);
    /// A round rod along Z from z0 to z1, radius r0 to r1, centred on (x, y).
    void Tube(float z0, float z1, float r0, float r1, float y = 0, float x = 0, int sides = 14);
    /// A round rod between two points.
    void Rod(glm::vec3 from, glm::vec3 to, float radius, int sides = 8);
    /// A convex side profile (z, y points, in order) extruded across X from x - half to x + half.
    void Side(const std::vector<glm::vec2>& zy, float half, float x = 0);
    /// A side profile whose far end narrows: the points keep their z, y; the width runs from `halfBack` at the
    /// smallest z to `halfFront` at the largest.
    void SideTapered(const std::vector<glm::vec2>& zy, float halfBack, float halfFront, float x = 0);

    const std::map<std::string, Batch>& Batches() const { return batches; }
    const std::map<std::string, glm::vec3>& Colors() const { return colors; }
    glm::vec3 Min() const { return lo; }
    glm::vec3 Max() const { return hi; }

private:
    void Face(const std::vector<glm::vec3>& ring, glm::vec3 inside);
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc);

    std::map<std::string, Batch> batches;
    std::map<std::string, glm::vec3> colors;
    std::string current = "Default";
    glm::vec3 lo{1e9f}, hi{-1e9f};
};

}  // namespace riflegen
