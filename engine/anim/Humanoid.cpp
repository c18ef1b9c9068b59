// The procedural person: one box per bone, each rigidly skinned to its joint, and keyframed clips.
#include "engine/anim/Humanoid.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {

glm::quat RotX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }
glm::quat RotZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }

/// Adds a block skinned wholly to `joint`: from height y0 to y1 around the vertical line through (cx, cz), its
/// half-widths (x) and half-depths (z) going linearly from `bottom` to `top`, so one call makes a box or a taper.
void AddBlock(SkinnedMesh& mesh, int joint, float cx, float cz, float y0, float y1, glm::vec2 bottom, glm::vec2 top) {
    auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (int i = 0; i < 8; ++i) {
        glm::vec2 half = (i & 2) ? top : bottom;
        mesh.positions.push_back({cx + ((i & 1) ? half.x : -half.x), (i & 2) ? y1 : y0, cz + ((i & 4) ? half.y : -half.y)});
        mesh.joints.push_back({static_cast<std::uint8_t>(joint), 0, 0, 0});
        mesh.weights.push_back({1, 0, 0, 0});
    }
    static const std::uint32_t faces[6][4] = {{2, 6, 7, 3}, {0, 1, 5, 4}, {1, 3, 7, 5},
                                              {0, 4, 6, 2}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& f : faces)
        for (std::uint32_t i : {f[0], f[1], f[2], f[0], f[2], f[3]}) mesh.indices.push_back(base + i);
}

/// A box given by its bind-pose corners in object space.
void AddBox(SkinnedMesh& mesh, int joint, glm::vec3 lo, glm::vec3 hi) {
    glm::vec2 half(0.5f * (hi.x - lo.x), 0.5f * (hi.z - lo.z));
    AddBlock(mesh, joint, 0.5f * (lo.x + hi.x), 0.5f * (lo.z + hi.z), lo.y, hi.y, half, half);
}

/// A rotation channel about X through evenly spaced keys over `duration`.
JointChannel SwingX(int joint, float duration, std::initializer_list<float> degrees) {
    JointChannel c;
    c.joint = joint;
    int n = static_cast<int>(degrees.size());
    int i = 0;
    for (float d : degrees) {
        c.rotationTimes.push_back(n > 1 ? duration * i / (n - 1) : 0.0f);
        c.rotations.push_back(RotX(d));
        ++i;
    }
    return c;
}

struct Bones {
    int hips, spine, neck, head, hair;
    int upLeg[2], leg[2], foot[2], arm[2], foreArm[2], hand[2];
};

/// Walk and run share a shape: legs and arms swing in opposition, knees bend on the way through.
AnimationClip Gait(const char* name, const Bones& b, float period, float legSwing, float knee, float armSwing,
                   float lean, float bob) {
    AnimationClip clip;
    clip.name = name;
    clip.duration = period;
    for (int s = 0; s < 2; ++s) {
        float sign = s == 0 ? 1.0f : -1.0f;
        // Negative X swings a hanging limb forward (toward +Z).
        clip.channels.push_back(SwingX(b.upLeg[s], period, {-legSwing * sign, 0, legSwing * sign, 0, -legSwing * sign}));
        clip.channels.push_back(SwingX(b.leg[s], period, s == 0 ? std::initializer_list<float>{knee * 0.2f, knee, knee * 0.3f, knee * 0.1f, knee * 0.2f}
                                                                : std::initializer_list<float>{knee * 0.3f, knee * 0.1f, knee * 0.2f, knee, knee * 0.3f}));
        clip.channels.push_back(SwingX(b.arm[s], period, {armSwing * sign, 0, -armSwing * sign, 0, armSwing * sign}));
        clip.channels.push_back(SwingX(b.foreArm[s], period, {-armSwing * 0.6f, -armSwing * 0.3f, -armSwing * 0.6f, -armSwing * 0.3f, -armSwing * 0.6f}));
    }
    clip.channels.push_back(SwingX(b.spine, period, {lean, lean, lean}));
    JointChannel hips;
    hips.joint = b.hips;
    for (int i = 0; i <= 4; ++i) {
        hips.translationTimes.push_back(period * i / 4);
        hips.translations.push_back({0, 1.0f + ((i % 2) ? bob : 0.0f), 0});
    }
    clip.channels.push_back(hips);
    return clip;
}

/// A fall: the hips tip over by `angle` about X while they drop to the ground, then the clip holds.
AnimationClip Fall(const char* name, const Bones& b, float angle) {
    AnimationClip clip;
    clip.name = name;
    clip.duration = 1.0f;
    JointChannel hips;
    hips.joint = b.hips;
    hips.rotationTimes = {0.0f, 0.35f, 0.8f, 1.0f};
    hips.rotations = {RotX(0), RotX(angle * 0.3f), RotX(angle), RotX(angle)};
    hips.translationTimes = {0.0f, 0.35f, 0.8f, 1.0f};
    hips.translations = {{0, 1.0f, 0}, {0, 0.85f, 0}, {0, 0.14f, 0}, {0, 0.14f, 0}};
    clip.channels.push_back(hips);
    // Face down the legs stay long with a little bend; on the back one knee comes up, so the two falls differ
    // in outline as well as in direction.
    bool forward = angle > 0;
    for (int s = 0; s < 2; ++s) {
        float sign = s == 0 ? 1.0f : -1.0f;
        // The arms reach out to break the fall, then lie spread on the ground beside the body: swung about the
        // axis through the chest that ends up vertical, so they stay on the pavement and never go through it.
        JointChannel arm;
        arm.joint = b.arm[s];
        arm.rotationTimes = {0.0f, 0.35f, 0.8f, 1.0f};
        arm.rotations = {RotX(0), RotX(-angle * 0.4f), RotZ(-70 * sign), RotZ(-70 * sign)};
        clip.channels.push_back(arm);
        float hip = forward ? 0.0f : (s == 0 ? -40.0f : -10.0f);
        float knee = forward ? 15.0f : (s == 0 ? 70.0f : 15.0f);
        JointChannel upLeg;
        upLeg.joint = b.upLeg[s];
        upLeg.rotationTimes = {0.0f, 0.5f, 1.0f};
        upLeg.rotations = {RotZ(0), RotZ(4 * sign) * RotX(hip * 0.5f), RotZ(8 * sign) * RotX(hip)};
        clip.channels.push_back(upLeg);
        clip.channels.push_back(SwingX(b.leg[s], 1.0f, {0, knee * 0.6f, knee}));
    }
    clip.channels.push_back(SwingX(b.head, 1.0f, {0, forward ? -10.0f : 15.0f, forward ? -20.0f : 25.0f}));
    return clip;
}

std::shared_ptr<const Rig> BuildRig() {
    auto rig = std::make_shared<Rig>();
    Skeleton& sk = rig->skeleton;
    Bones b{};
    // Joints in bind pose; translations are relative to the parent joint.
    b.hips = sk.AddJoint("Hips", -1, {0, 1.0f, 0});
    b.spine = sk.AddJoint("Spine", b.hips, {0, 0.2f, 0});
    b.neck = sk.AddJoint("Neck", b.spine, {0, 0.35f, 0});
    b.head = sk.AddJoint("Head", b.neck, {0, 0.08f, 0});
    // Hair rides on the head; its own joint lets the renderer paint it apart from the face.
    b.hair = sk.AddJoint("Hair", b.head, {0, 0.1f, 0});
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? -1.0f : 1.0f;  // left side at -X, facing +Z
        const char* side = s == 0 ? "Left" : "Right";
        b.upLeg[s] = sk.AddJoint(std::string(side) + "UpLeg", b.hips, {0.1f * x, -0.05f, 0});
        b.leg[s] = sk.AddJoint(std::string(side) + "Leg", b.upLeg[s], {0, -0.43f, 0});
        b.foot[s] = sk.AddJoint(std::string(side) + "Foot", b.leg[s], {0, -0.44f, 0});
        b.arm[s] = sk.AddJoint(std::string(side) + "Arm", b.spine, {0.22f * x, 0.3f, 0});
        b.foreArm[s] = sk.AddJoint(std::string(side) + "ForeArm", b.arm[s], {0.02f * x, -0.3f, 0});
        b.hand[s] = sk.AddJoint(std::string(side) + "Hand", b.foreArm[s], {0.01f * x, -0.25f, 0});
    }
    SkinnedMesh& m = rig->mesh;
    AddBox(m, b.hips, {-0.17f, 0.88f, -0.1f}, {0.17f, 1.12f, 0.1f});
    // The chest widens to the shoulders, so the figure reads as a person and not a post from far away.
    AddBlock(m, b.spine, 0, 0, 1.12f, 1.52f, {0.165f, 0.11f}, {0.21f, 0.11f});
    AddBox(m, b.neck, {-0.05f, 1.52f, -0.05f}, {0.05f, 1.64f, 0.05f});
    // A face narrowing to the jaw, under a cap of hair that also covers the back of the head: which way a
    // person looks shows at a distance.
    AddBlock(m, b.head, 0, 0.01f, Humanoid::kHeadBottom, 1.78f, {0.08f, 0.09f}, {0.097f, 0.1f});
    AddBox(m, b.hair, {-0.105f, 1.73f, -0.1f}, {0.105f, Humanoid::kHeight, 0.1f});
    AddBox(m, b.hair, {-0.1f, 1.65f, -0.105f}, {0.1f, 1.73f, -0.03f});
    for (int s = 0; s < 2; ++s) {
        float x = s == 0 ? -1.0f : 1.0f;
        auto box = [&](int joint, float cx, float half, float y0, float y1, float z0, float z1) {
            AddBox(m, joint, {cx * x - half, y0, z0}, {cx * x + half, y1, z1});
        };
        box(b.upLeg[s], 0.1f, 0.075f, 0.52f, 0.95f, -0.075f, 0.075f);
        box(b.leg[s], 0.1f, 0.06f, 0.08f, 0.52f, -0.06f, 0.06f);
        box(b.foot[s], 0.1f, 0.05f, 0.0f, 0.08f, -0.05f, 0.16f);
        box(b.arm[s], 0.22f, 0.05f, 1.22f, 1.52f, -0.05f, 0.05f);
        box(b.foreArm[s], 0.24f, 0.045f, 0.97f, 1.22f, -0.045f, 0.045f);
        box(b.hand[s], 0.25f, 0.04f, 0.86f, 0.97f, -0.03f, 0.03f);
    }
    m.Bind(sk);

    AnimationClip idle;
    idle.name = "idle";
    idle.duration = 3.0f;
    idle.channels.push_back(SwingX(b.spine, 3.0f, {0, 2, 0}));
    idle.channels.push_back(SwingX(b.head, 3.0f, {0, -3, 0}));
    for (int s = 0; s < 2; ++s) idle.channels.push_back(SwingX(b.arm[s], 3.0f, {0, s ? 3.0f : -3.0f, 0}));
    rig->clips.push_back(idle);
    rig->clips.push_back(Gait("walk", b, 1.1f, 25, 35, 18, 3, 0.02f));
    rig->clips.push_back(Gait("run", b, 0.65f, 45, 80, 45, 14, 0.05f));
    // Positive X tips the body's up axis toward +Z: face down, forward.
    rig->clips.push_back(Fall("fallForward", b, 90));
    rig->clips.push_back(Fall("fallBackward", b, -90));
    return rig;
}

// With both falls set the forward one holds: a body hit again from the other side does not flip between them.
constexpr const char* kControllerJson = R"({
  "parameters": [
    { "name": "Walk", "type": "bool" }, { "name": "Escape", "type": "bool" },
    { "name": "DeathF", "type": "bool" }, { "name": "DeathB", "type": "bool" } ],
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "clip": "idle", "loop": true },
    { "name": "Walk", "clip": "walk", "loop": true },
    { "name": "Run", "clip": "run", "loop": true },
    { "name": "FallForward", "clip": "fallForward", "loop": false },
    { "name": "FallBackward", "clip": "fallBackward", "loop": false } ],
  "transitions": [
    { "from": "*", "to": "FallForward", "duration": 0.1, "conditions": [ { "parameter": "DeathF", "value": true } ] },
    { "from": "*", "to": "FallBackward", "duration": 0.1,
      "conditions": [ { "parameter": "DeathB", "value": true }, { "parameter": "DeathF", "value": false } ] },
    { "from": "Idle", "to": "Run", "duration": 0.15, "conditions": [ { "parameter": "Escape", "value": true } ] },
    { "from": "Walk", "to": "Run", "duration": 0.15, "conditions": [ { "parameter": "Escape", "value": true } ] },
    { "from": "Idle", "to": "Walk", "duration": 0.2, "conditions": [ { "parameter": "Walk", "value": true } ] },
    { "from": "Run", "to": "Walk", "duration": 0.2,
      "conditions": [ { "parameter": "Escape", "value": false }, { "parameter": "Walk", "value": true } ] },
    { "from": "Walk", "to": "Idle", "duration": 0.25,
      "conditions": [ { "parameter": "Walk", "value": false }, { "parameter": "Escape", "value": false } ] },
    { "from": "Run", "to": "Idle", "duration": 0.25,
      "conditions": [ { "parameter": "Walk", "value": false }, { "parameter": "Escape", "value": false } ] } ]
})";

}  // namespace

std::shared_ptr<const Rig> Humanoid::SharedRig() {
    static const std::shared_ptr<const Rig> rig = BuildRig();
    return rig;
}

std::string_view Humanoid::ControllerJson() { return kControllerJson; }

std::shared_ptr<const AnimatorController> Humanoid::SharedController() {
    static const std::shared_ptr<const AnimatorController> controller =
        AnimatorController::FromText(kControllerJson, "Humanoid");
    return controller;
}

}  // namespace engine
