// The streak component: its fields, and how fast its object moves on real time.
#include "engine/render/Streak.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"

namespace engine::render {

void Streak::OnEnable() {
    measured = false;
    speedOpacity = fullSpeed > 0 ? 0.0f : 1.0f;
}

void Streak::LateUpdate() {
    glm::vec3 at = transform().position();
    float dt = Time::UnscaledDeltaTime();
    if (fullSpeed <= 0) {
        speedOpacity = 1.0f;
    } else if (measured && dt > 0) {
        float wanted = std::clamp(glm::distance(at, lastPosition) / dt / fullSpeed, 0.0f, 1.0f);
        // Eased over about a tenth of a second, so one uneven frame does not make it flicker.
        speedOpacity += (wanted - speedOpacity) * std::min(1.0f, dt * 10.0f);
    }
    lastPosition = at;
    measured = true;
}

void Streak::Register(TypeBuilder<Streak>& t) {
    t.Field("color", &Streak::color)
        .Field("length", &Streak::length)
        .Field("headWidth", &Streak::headWidth)
        .Field("tailWidth", &Streak::tailWidth)
        .Field("additive", &Streak::additive)
        .Field("nearFade", &Streak::nearFade)
        .Field("flow", &Streak::flow)
        .Field("flowSpan", &Streak::flowSpan)
        .Field("flowPhase", &Streak::flowPhase)
        .Field("fullSpeed", &Streak::fullSpeed);
}

}  // namespace engine::render
