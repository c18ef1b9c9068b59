// Transform math: composing local poses up the parent chain.
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

// Derives world poses from the local ones by walking up the owner's parents on each call; nothing
// is cached, so a changed ancestor shows at once. The setters go the other way and store a local
// value that gives the requested world value. A root has no parent, and its local pose is its
// world pose.
Transform* Transform::parent() const {
    GameObject* p = owner.parent();
    return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
    // Applied to a point from right to left: scale, then rotation, then translation.
    return glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
           glm::scale(glm::mat4(1.0f), localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    const Transform* p = parent();
    return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    // World rotation is parent * local, so local is inverse(parent) * world. Normalizing keeps
    // rounding errors from building up.
    localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // The w of 1 makes the translation count; a direction would need 0.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // When looking almost straight along the up vector, the cross product below would be close to
    // zero and could not be normalized. With the default up this happens for a target directly
    // overhead, and +Z takes its place.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Columns: right, up, forward (+Z forward).
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 realUp = glm::cross(dir, right);
    SetRotation(glm::quat_cast(glm::mat3(right, realUp, dir)));
}

// Multiplying on the right turns about the object's own axes rather than its parent's.
void Transform::Rotate(const glm::vec3& degrees) { localRotation = glm::normalize(localRotation * QuatFromEuler(degrees)); }

int Transform::childCount() const { return static_cast<int>(owner.children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = owner.children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return &children[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = owner.FindChild(path);
    return found ? &found->transform() : nullptr;
}

glm::quat Transform::QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // Z first, then X, then Y
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& qIn) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1, column 2 in math terms) = -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    float sx = -m[2][1];
    // Rounding can push the value slightly past 1, where asin would return NaN.
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees, from about 89.7 on, Y and Z turn about the same axis and cannot
    // be told apart. The other branch puts the whole turn into Y and sets Z to 0.
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Angles are reported from 0 up to 360: a pitch of -30 comes back as 330.
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

}  // namespace engine
