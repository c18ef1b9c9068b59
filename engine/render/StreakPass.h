// Draws the scene's streaks over what a camera has drawn: soft translucent ribbons, built each view on the CPU
// so that each one turns to that camera's eye.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine::render {

class FrameSignature;
class Streak;

class StreakPass {
public:
    StreakPass();
    ~StreakPass();
    StreakPass(const StreakPass&) = delete;
    StreakPass& operator=(const StreakPass&) = delete;

    /// Gathers the enabled streaks and adds what they show to `signature`.
    void Prepare(FrameSignature& signature);
    /// Draws them for one view over its depth buffer, writing no depth. Returns the draw calls made.
    int Draw(const glm::mat4& viewProj, const glm::vec3& eye);

    /// One streak's ribbon for an eye as triangles: 8 floats a vertex (position, across -1..1, opacity, rgb).
    /// Empty when nothing of it shows. Public so the shape can be checked without a GL context.
    static void Build(const Streak& streak, float realTime, const glm::vec3& eye, std::vector<float>& out);

    static constexpr int kSegments = 8;  ///< Along each ribbon: enough for its taper and its fade near the eye.

private:
    std::vector<const Streak*> items;
    std::vector<float> vertices;
    unsigned program = 0, vao = 0, vbo = 0;
    int uViewProj = -1;
    float time = 0.0f;
};

}  // namespace engine::render
