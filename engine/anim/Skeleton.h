// Skeletons, poses and keyframed clips, all evaluated on the CPU.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

struct Joint {
    std::string name;
    int parent = -1;  ///< Index of the parent joint, always below this joint's own index; -1 for a root.
    glm::vec3 bindTranslation{0.0f};  ///< Relative to the parent (to the object for a root).
    glm::quat bindRotation{1, 0, 0, 0};
};

/// Local joint transforms, one per joint of a skeleton.
struct Pose {
    std::vector<glm::vec3> translations;
    std::vector<glm::quat> rotations;
};

class Skeleton {
public:
    std::vector<Joint> joints;

    /// Adds a joint and returns its index; a parent must be added first.
    int AddJoint(std::string name, int parent, const glm::vec3& translation, const glm::quat& rotation = {1, 0, 0, 0});
    int Find(std::string_view name) const;
    Pose BindPose() const;
    /// Object-space matrices of every joint for a pose.
    void GlobalMatrices(const Pose& pose, std::vector<glm::mat4>& out) const;
};

/// Keyframes of one joint; a channel with no keys leaves that part of the joint as it is.
struct JointChannel {
    int joint = 0;
    std::vector<float> translationTimes;
    std::vector<glm::vec3> translations;
    std::vector<float> rotationTimes;
    std::vector<glm::quat> rotations;
};

class AnimationClip {
public:
    std::string name;
    float duration = 0.0f;  ///< Seconds. [Limit: >= 0]
    std::vector<JointChannel> channels;

    /// Writes the clip's joints at `time` into `pose` (others are left as they are). A looping clip wraps,
    /// one that does not holds its last frame.
    void Sample(float time, bool loop, Pose& pose) const;
};

/// out = a blended toward b by weight w (0: a, 1: b).
void BlendPoses(const Pose& a, const Pose& b, float w, Pose& out);

}  // namespace engine
