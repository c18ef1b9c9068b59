// The streak ribbons: a tapering strip along each streak's backward axis, widened across the line of sight,
// fading toward its tail, near the eye and when seen end on; soft across its width in the fragment shader.
#include "engine/render/StreakPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/Gl.h"
#include "engine/render/Shader.h"
#include "engine/render/Streak.h"

namespace engine::render {

namespace {

// Positions arrive already in world space, because Build shapes each ribbon on the CPU around the
// current eye, so there is no model matrix here.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aAcrossAlpha;
layout(location = 2) in vec3 aColor;
uniform mat4 uViewProj;
out float vAcross;
out float vAlpha;
out vec3 vColor;
void main() {
    vAcross = aAcrossAlpha.x;
    vAlpha = aAcrossAlpha.y;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Densest along the middle of the ribbon, nothing at its edges.
const char* kFragment = R"(#version 300 es
precision mediump float;
in float vAcross;
in float vAlpha;
in vec3 vColor;
out vec4 fragColor;
void main() {
    float a = 1.0 - vAcross * vAcross;
    fragColor = vec4(vColor, vAlpha * a * a);
}
)";

// Smoothstep from 0 at edge0 to 1 at edge1. Equal edges become a hard step instead of a division
// by zero: a nearFade of 0 gives both edges as 0, so every distance counts as full.
float Smooth(float edge0, float edge1, float x) {
    if (edge1 <= edge0) return x >= edge1 ? 1.0f : 0.0f;
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

StreakPass::StreakPass() {
    program = LinkProgram("streak", kVertex, kFragment);
    if (program) uViewProj = glGetUniformLocation(program, "uViewProj");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Eight floats per vertex: position, then across and alpha, then colour. The order in Build's
    // put and the division by 8 in Draw must match this layout.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

StreakPass::~StreakPass() {
    if (program) glDeleteProgram(program);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
}

// Collects the streaks that Draw will show and fixes the time they slide by, so it must run before
// Draw. The items are plain pointers, so the streaks must stay alive until Draw is done.
void StreakPass::Prepare(FrameSignature& signature) {
    items.clear();
    time = Time::RealTime();
    for (Streak* s : FindObjectsOfType<Streak>()) {
        if (!s->enabled() || s->color.a <= 0 || s->length <= 0) continue;
        items.push_back(s);
        signature.Add(s->transform().LocalToWorldMatrix());
        signature.Add(s->color), signature.Add(s->length), signature.Add(s->headWidth), signature.Add(s->tailWidth);
        signature.Add(s->SpeedOpacity());
        // Time enters the signature only for flowing streaks; a still one adds the same values
        // each frame.
        if (s->flow > 0) signature.Add(time);
    }
}

void StreakPass::Build(const Streak& s, float realTime, const glm::vec3& eye, std::vector<float>& out) {
    const Transform& t = s.transform();
    glm::vec3 forward = t.forward();
    float fl = glm::length(forward);
    // Written as a negation so that a NaN length is turned away too, before the division.
    if (!(fl > 0) || s.length <= 0) return;
    forward /= fl;
    float opacity = std::clamp(s.color.a, 0.0f, 1.0f) * std::clamp(s.SpeedOpacity(), 0.0f, 1.0f);
    glm::vec3 head = t.position();
    if (s.flow > 0 && s.flowSpan > 0) {
        // With flow 2, flowSpan 4, flowPhase 0.25 and realTime 3, this is fmod(6 + 1, 4) = 3 units
        // back from the origin, so k below is 0.75.
        float slid = std::fmod(realTime * s.flow + s.flowPhase * s.flowSpan, s.flowSpan);
        head -= forward * slid;
        // In and out softly at the ends of the slide rather than popping.
        float k = slid / s.flowSpan;
        // Zero at both ends of the slide, which hides the jump back to the head. At k = 0.75 the
        // first factor is 1 and the second about 0.93.
        opacity *= Smooth(0.0f, 0.15f, k) * (1.0f - Smooth(0.7f, 1.0f, k));
    }
    if (opacity <= 0.001f) return;
    struct Ring {
        glm::vec3 a, b;
        float alpha;
    };
    Ring rings[kSegments + 1];
    for (int i = 0; i <= kSegments; ++i) {
        float u = static_cast<float>(i) / kSegments;
        glm::vec3 p = head - forward * (s.length * u);
        glm::vec3 toEye = eye - p;
        float d = glm::length(toEye);
        // The cross product of two unit vectors is as long as the sine of the angle between them,
        // so sideOn is near 0 when the ribbon is seen end on. There the direction is unreliable,
        // and the alpha below fades out under a sine of 0.25, reaching nothing at 0.03.
        glm::vec3 side = d > 0 ? glm::cross(forward, toEye / d) : glm::vec3(0.0f);
        float sideOn = glm::length(side);
        side = sideOn > 1e-5f ? side / sideOn : glm::vec3(0.0f);
        float half = 0.5f * (s.headWidth + (s.tailWidth - s.headWidth) * u);
        // Halfway along, the tail fade leaves a quarter of the opacity. With nearFade 0.1 a ring
        // is invisible up to 0.1 units from the eye and full from 0.2.
        float alpha = opacity * (1.0f - u) * (1.0f - u) * Smooth(s.nearFade, 2.0f * s.nearFade, d) *
                      Smooth(0.03f, 0.25f, sideOn);
        rings[i] = {p - side * half, p + side * half, alpha};
    }
    auto put = [&](const glm::vec3& p, float across, float alpha) {
        out.insert(out.end(), {p.x, p.y, p.z, across, alpha, s.color.r, s.color.g, s.color.b});
    };
    for (int i = 0; i < kSegments; ++i) {
        const Ring &r0 = rings[i], &r1 = rings[i + 1];
        // A quad is dropped only when both its ends are invisible; with one end visible it still
        // carries the fade.
        if (r0.alpha <= 0.001f && r1.alpha <= 0.001f) continue;
        put(r0.a, -1, r0.alpha), put(r0.b, 1, r0.alpha), put(r1.b, 1, r1.alpha);
        put(r0.a, -1, r0.alpha), put(r1.b, 1, r1.alpha), put(r1.a, -1, r1.alpha);
    }
}

// Returns the number of draw calls made, at most one per blend mode.
int StreakPass::Draw(const glm::mat4& viewProj, const glm::vec3& eye) {
    if (!program || items.empty()) return 0;
    glUseProgram(program);
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnable(GL_BLEND);
    // Streaks write no depth, so they do not hide what is drawn after them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    int draws = 0;
    // Covering streaks first, the glowing ones over them.
    for (int pass = 0; pass < 2; ++pass) {
        vertices.clear();
        for (const Streak* streak : items)
            if (streak->additive == (pass == 1)) Build(*streak, time, eye, vertices);
        if (vertices.empty()) continue;
        if (pass == 0) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 8));
        ++draws;
    }
    // Depth writes must come back on, since glClear obeys the depth mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    return draws;
}

}  // namespace engine::render
