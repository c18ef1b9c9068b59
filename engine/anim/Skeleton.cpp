// Pose evaluation: keyframe sampling, blending and joint matrices.
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// A parent index not yet in the list turns the joint into a root, so a stored parent always lies
// below its child's own index, which GlobalMatrices relies on.
int Skeleton::AddJoint(std::string name, int parent, const glm::vec3& translation, const glm::quat& rotation) {
    if (parent >= static_cast<int>(joints.size())) parent = -1;
    joints.push_back({std::move(name), parent, translation, rotation});
    return static_cast<int>(joints.size()) - 1;
}

int Skeleton::Find(std::string_view name) const {
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (joints[i].name == name) return static_cast<int>(i);
    return -1;
}

Pose Skeleton::BindPose() const {
    Pose pose;
    for (const Joint& j : joints) {
        pose.translations.push_back(j.bindTranslation);
        pose.rotations.push_back(j.bindRotation);
    }
    return pose;
}

// One forward pass is enough because a parent's matrix is finished before its children read it.
// Joints beyond the end of the pose use their bind transform.
void Skeleton::GlobalMatrices(const Pose& pose, std::vector<glm::mat4>& out) const {
    out.resize(joints.size());
    for (std::size_t i = 0; i < joints.size(); ++i) {
        glm::vec3 t = i < pose.translations.size() ? pose.translations[i] : joints[i].bindTranslation;
        glm::quat r = i < pose.rotations.size() ? pose.rotations[i] : joints[i].bindRotation;
        glm::mat4 local = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r);
        out[i] = joints[i].parent >= 0 ? out[joints[i].parent] * local : local;
    }
}

namespace {
/// Index of the key at or before t and the fraction toward the next one.
void Locate(const std::vector<float>& times, float t, std::size_t& i, float& f) {
    // For times 0, 0.35, 0.8, 1 and t = 0.5, upper_bound stops at 0.8, giving i = 1 and f = 0.15 /
    // 0.45, about 0.33. Before the first key or from the last one on, f is 0, so a caller may read
    // key i + 1 only when f > 0. Times must be ascending.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    if (it == times.begin()) {
        i = 0;
        f = 0;
        return;
    }
    i = static_cast<std::size_t>(it - times.begin()) - 1;
    if (i + 1 >= times.size()) {
        f = 0;
        return;
    }
    float span = times[i + 1] - times[i];
    f = span > 0 ? (t - times[i]) / span : 0.0f;
}
glm::quat Nlerp(glm::quat a, glm::quat b, float f) {
    // q and -q are the same rotation; flipping one when the dot product is negative blends along
    // the shorter arc. The lerp shortens the quaternion, hence the normalize.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::lerp(a, b, f));
}
}  // namespace

void AnimationClip::Sample(float time, bool loop, Pose& pose) const {
    float t = time;
    // With a duration of 3, time 7.5 loops to 1.5 and clamps to 3 otherwise. A looping clip at
    // exactly 3 is back at 0, and negative times count as 0.
    if (duration > 0) t = loop ? std::fmod(std::max(time, 0.0f), duration) : std::clamp(time, 0.0f, duration);
    else t = 0;
    for (const JointChannel& c : channels) {
        if (c.joint < 0) continue;
        auto j = static_cast<std::size_t>(c.joint);
        std::size_t i;
        float f;
        // A track whose key and time counts differ is skipped, leaving the pose's own value in
        // place.
        if (j < pose.translations.size() && !c.translations.empty() && c.translations.size() == c.translationTimes.size()) {
            Locate(c.translationTimes, t, i, f);
            pose.translations[j] = f > 0 ? glm::mix(c.translations[i], c.translations[i + 1], f) : c.translations[i];
        }
        if (j < pose.rotations.size() && !c.rotations.empty() && c.rotations.size() == c.rotationTimes.size()) {
            Locate(c.rotationTimes, t, i, f);
            pose.rotations[j] = f > 0 ? Nlerp(c.rotations[i], c.rotations[i + 1], f) : c.rotations[i];
        }
    }
}

void BlendPoses(const Pose& a, const Pose& b, float w, Pose& out) {
    w = std::clamp(w, 0.0f, 1.0f);
    // The result has as many joints as the shorter pose. Rotations are indexed by the same count,
    // so each pose needs one per translation.
    std::size_t n = std::min(a.translations.size(), b.translations.size());
    out.translations.resize(n);
    out.rotations.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        out.translations[i] = glm::mix(a.translations[i], b.translations[i], w);
        out.rotations[i] = Nlerp(a.rotations[i], b.rotations[i], w);
    }
}

}  // namespace engine
