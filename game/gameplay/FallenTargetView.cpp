// After the kill shot the scope frames the fallen target: the dead target nearest the bullet's hit point.
#include "game/gameplay/FallenTargetView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/CreateBullet.h"

namespace game {

namespace {

/// The dead target nearest `point`, or nullptr.
engine::GameObject* FallenNear(glm::vec3 point) {
    engine::GameObject* best = nullptr;
    // Starting from the largest float lets the first dead target win; on a tie the earlier one
    // stays.
    float nearest = std::numeric_limits<float>::max();
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Target")) {
        auto* person = o->GetComponent<Citizen>();
        if (!person || !person->IsDead) continue;
        float d = glm::distance(o->transform().position(), point);
        if (d < nearest) nearest = d, best = o;
    }
    return best;
}

/// A rotation whose forward axis is `forward`, kept upright.
glm::quat Upright(glm::vec3 forward) {
    glm::vec3 f = glm::normalize(forward);
    // Within about 8 degrees of vertical, the cross product with the Y axis would shrink toward
    // zero, so Z stands in as the up direction.
    glm::vec3 up = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::vec3 right = glm::normalize(glm::cross(up, f));
    return glm::quat_cast(glm::mat3(right, glm::cross(f, right), f));
}

}  // namespace

glm::vec3 FallenTargetView::BodyMiddle(const Citizen& person) {
    const auto* body = person.SMR.Get();
    engine::BakedMesh baked;
    // Without a usable baked mesh the person's own position is the best point available.
    if (!body || !body->BakeMesh(baked) || baked.positions.empty()) return person.transform().position();
    // The bounds start inside out, so the first vertex sets both corners.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& p : baked.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return glm::vec3(body->transform().LocalToWorldMatrix() * glm::vec4(0.5f * (lo + hi), 1.0f));
}

void FallenTargetView::Start() {
    camera = GetComponent<engine::render::Camera>();
    if (engine::GameObject* script = engine::GameObject::FindGameObjectWithTag("BulletScript"))
        flight = script->GetComponent<CreateBullet>();
}

void FallenTargetView::LateUpdate() {
    engine::render::Camera* cam = camera.Get();
    const CreateBullet* shot = flight.Get();
    if (!cam || !shot || shot->State != 3) return;  // the bullet has not landed yet
    // Chosen once, then kept. The eased view starts from the camera's current one, capped: 60
    // degrees starts at 10, while 4 stays 4.
    if (!Target) {
        Target = FallenNear(shot->TargetPos);
        fov = std::min(cam->fieldOfView, kWidestFov);
    }
    const Citizen* person = Target ? Target->GetComponent<Citizen>() : nullptr;
    if (!person) return;
    const glm::vec3 middle = BodyMiddle(*person);
    const glm::vec3 eye = transform().position();
    const float distance = glm::distance(eye, middle);
    // Eye and body at one point give no direction to normalize and would divide by zero below.
    if (distance < 1e-3f) return;
    // The angle that spans kFramedSpan at this distance: 50 units gives about 5.7 degrees; 20
    // gives about 14.3, held to 10; 200 gives about 1.4, held to 2.5.
    const float framed = std::clamp(glm::degrees(2.0f * std::atan(0.5f * kFramedSpan / distance)), kNarrowestFov, kWidestFov);
    // The exponential makes the easing independent of frame rate: 0.1 seconds takes about 39 % of
    // what is left, in one frame or in several.
    const float share = 1.0f - std::exp(-kEaseRate * engine::Time::UnscaledDeltaTime());
    fov += (framed - fov) * share;
    // Written from the component's own `fov`, not eased from the camera's value, which the play
    // screen's zoom also changes.
    cam->fieldOfView = fov;
    transform().SetRotation(glm::slerp(transform().rotation(), Upright(middle - eye), share));
}

void FallenTargetView::Register(engine::TypeBuilder<FallenTargetView>& t) { t.Field("Target", &FallenTargetView::Target); }

}  // namespace game
