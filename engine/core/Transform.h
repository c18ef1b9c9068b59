// Position, rotation and scale of a game object, local to its parent, and the conversions to and from world space.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

namespace engine {

class GameObject;

/// World space: +X right, +Y up, +Z forward. Euler angles are degrees applied Z, then X, then Y;
/// a positive X angle pitches down.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(owner) {}

    GameObject& gameObject() const { return owner; }
    Transform* parent() const;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = QuatFromEuler(degrees); }
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(rotation()) * world; }

    /// Rotates so that forward points at `target` (world), keeping `worldUp` up where possible.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    /// Rotates by Euler degrees in local space.
    void Rotate(const glm::vec3& degrees);

    int childCount() const;
    Transform* GetChild(int index) const;
    /// A descendant by "Child/Grandchild" path (inactive ones included), or nullptr.
    Transform* Find(std::string_view path) const;

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    static glm::vec3 EulerFromQuat(const glm::quat& q);

private:
    GameObject& owner;
};

}  // namespace engine
