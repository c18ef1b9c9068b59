// The autoplayer's eyes and hands. Eyes: the play screen's panels and buttons, the living targets where they
// are drawn, the line the rifle points along and what it meets. Hands: a finger held on the screen that drags
// the view, and taps on the play button, the zoom slider and the fire button. It never reads a route.
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTypes.h"
#include "game/data/Enums.h"
#include "game/gameplay/AimMath.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/LookOptions.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerLook.h"

namespace app {

using engine::GameObject;
using engine::Input;
using engine::TouchPhase;

nlohmann::json AutoplayResult::ToJson() const {
    nlohmann::json j = {{"outcome", outcome}, {"seconds", std::round(seconds * 100.0) / 100.0}, {"shots", shots},
                        {"targetsLeft", targetsLeft}, {"failure", nullptr}};
    if (failure) j["failure"] = *failure;
    return {{"autoplay", j}};
}

struct Autoplay::Sight {
    bool inMission = false;
    bool inControl = false;  ///< The briefing is closed and the game runs.
    bool reloading = false;
    bool succeeded = false;
    bool failed = false;
    std::optional<std::string> failure;
    std::optional<glm::vec2> playButton;
    std::optional<glm::vec2> fireButton;
    engine::ui::Slider* zoom = nullptr;  ///< Shown and usable.
    float zoomValue = 1.0f;              ///< The zoom slider's value (1 without one).
    glm::vec3 eye{0.0f};                 ///< Where the rifle's line starts.
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    std::vector<SeenTarget> targets;
};

namespace {

game::PlayerLook* FindLook() {
    for (game::PlayerLook* look : engine::FindObjectsOfType<game::PlayerLook>())
        if (look->gameObject().activeInHierarchy()) return look;
    return nullptr;
}

bool Shown(const engine::Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); }

/// The centre of a usable button that calls `method`, when nothing covers it.
std::optional<glm::vec2> ButtonCalling(std::string_view method) {
    for (engine::ui::Button* button : engine::FindObjectsOfType<engine::ui::Button>()) {
        bool calls = false;
        for (const engine::HandlerCall& call : button->onClick.Calls()) calls |= call.method && call.method->name == method;
        GameObject& object = button->gameObject();
        if (!calls || !engine::ui::IsInteractable(object)) continue;
        auto* rt = object.GetComponent<engine::ui::RectTransform>();
        if (!rt) continue;
        glm::vec2 centre = rt->ScreenCenter();
        bool reached = false;
        for (GameObject* o = engine::ui::EventSystem::WidgetAt(centre); o; o = o->parent()) reached |= o == &object;
        if (reached) return centre;
    }
    return std::nullopt;
}

/// The camera the player looks through: the scope when it is on, else the normal view.
GameObject* ViewCamera() {
    for (const char* tag : {"ZoomCam", "MainCamera"})
        if (GameObject* o = GameObject::FindGameObjectWithTag(tag))
            if (auto* cam = o->GetComponent<engine::render::Camera>(); cam && cam->enabled()) return o;
    auto* any = engine::FindObjectOfType<engine::render::Camera>();
    return any ? &any->gameObject() : nullptr;
}

/// How far inside either end of a slider the autoplayer presses. [Limit: screen pixels]
constexpr float kSliderInset = 2.0f;

/// The screen point where a press sets `slider` to `value`: along its slide area, as the slider reads it.
std::optional<glm::vec2> SliderPoint(const engine::ui::Slider& slider, float value) {
    const engine::ui::RectTransform* area = nullptr;
    for (engine::ui::RectTransform* part : {slider.handleRect.Get(), slider.fillRect.Get()}) {
        if (!part) continue;
        if (GameObject* parent = part->gameObject().parent()) area = parent->GetComponent<engine::ui::RectTransform>();
        if (area) break;
    }
    if (!area) area = slider.GetComponent<engine::ui::RectTransform>();
    if (!area || !(slider.maxValue > slider.minValue)) return std::nullopt;
    using engine::ui::SliderDirection;
    float t = std::clamp((value - slider.minValue) / (slider.maxValue - slider.minValue), 0.0f, 1.0f);
    if (slider.direction == SliderDirection::RightToLeft || slider.direction == SliderDirection::TopToBottom) t = 1.0f - t;
    int axis = slider.direction == SliderDirection::LeftToRight || slider.direction == SliderDirection::RightToLeft ? 0 : 1;
    engine::ui::Rect rect = area->LocalRect();
    glm::vec2 low = rect.center(), high = low;
    low[axis] = rect.min[axis];
    high[axis] = rect.max()[axis];
    const glm::vec2 from(area->LocalToScreen() * glm::vec3(low, 1.0f)), to(area->LocalToScreen() * glm::vec3(high, 1.0f));
    // The very end of the slide lies on the slider's edge, which a canvas scaled by a fraction (2340x1080) can put
    // a hair outside the slider's own hit: press a couple of pixels inside, at the cost of a hair of the value.
    const float length = glm::distance(from, to);
    const float inset = length > 4.0f * kSliderInset ? kSliderInset / length : 0.0f;
    return glm::mix(from, to, std::clamp(t, inset, 1.0f - inset));
}

/// Whether the person shows: a body drawn, or nothing that draws at all (a bare marker still stands there).
bool Drawn(const GameObject& person) {
    auto meshes = person.GetComponentsInChildren<engine::render::MeshRenderer>(true);
    auto bodies = person.GetComponentsInChildren<engine::render::SkinnedMeshRenderer>(true);
    if (meshes.empty() && bodies.empty()) return true;
    for (auto* m : meshes)
        if (m->isActiveAndEnabled()) return true;
    for (auto* b : bodies)
        if (b->isActiveAndEnabled()) return true;
    return false;
}

float Yaw(glm::vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
float Pitch(glm::vec3 d) { return -glm::degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f))); }

/// An angle in degrees brought into (-180, 180].
float Wrap(float degrees) { return game::aim::DeltaAngle(0.0f, degrees); }

}  // namespace

Autoplay::Autoplay(std::function<void()> frame, double frameSeconds) : frame(std::move(frame)), frameSeconds(frameSeconds) {}

bool Autoplay::MissionInPlay() {
    game::PlayerLook* look = FindLook();
    return look && look->PlayScreenCtrl;
}

std::optional<std::size_t> Autoplay::ChooseTarget(const std::vector<SeenTarget>& targets, glm::vec3 eye,
                                                  const engine::Ref<GameObject>& current) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (current && targets[i].object == current) return i;
        if (!best || glm::distance(eye, targets[i].position) < glm::distance(eye, targets[*best].position)) best = i;
    }
    return best;
}

Turn Autoplay::TurnTo(glm::vec3 eye, glm::vec3 forward, glm::vec3 point) {
    glm::vec3 to = point - eye;
    if (glm::length(to) < 1e-4f || glm::length(forward) < 1e-6f) return {};
    to = glm::normalize(to);
    forward = glm::normalize(forward);
    return {Wrap(Yaw(to) - Yaw(forward)), Pitch(to) - Pitch(forward)};
}

glm::vec2 Autoplay::DragFor(Turn turn, float zoom, float screenHeight) {
    // The look's own rate per pixel of drag times the player's look speed; a finger moving up tilts up, or down
    // with the inverted look.
    const float perPixel = game::PlayerLook::DragDegreesPerPixel(zoom, screenHeight) * game::look::Gain();
    if (!(perPixel > 0.0f)) return {0.0f, 0.0f};
    return {turn.yaw / perPixel, -turn.pitch * game::look::PitchSign() / perPixel};
}

Autoplay::Sight Autoplay::Look() {
    Sight s;
    game::PlayerLook* look = FindLook();
    game::PlayScreenController* screen = look ? look->PlayScreenCtrl.Get() : nullptr;
    if (!screen) return s;
    s.inMission = true;
    s.inControl = screen->IsGameStarted && !look->DontMove;
    s.reloading = screen->IsReloading;  // the scope is forced full and the cartridges show empty
    s.succeeded = Shown(screen->SucceedPanel);
    s.failed = Shown(screen->FailedPanel);
    if (screen->LastFailure) s.failure = game::Enums::ToString(*screen->LastFailure);
    s.playButton = ButtonCalling("StartGame");
    s.fireButton = ButtonCalling("AttemptShoot");
    if (engine::ui::Slider* zoom = look->ZoomSlider.Get(); zoom && engine::ui::IsInteractable(zoom->gameObject())) s.zoom = zoom;
    // The slider's own value: the zoom choices compare it with the slider's range (the look's divisor
    // stops at the unzoomed value).
    if (const engine::ui::Slider* zoom = look->ZoomSlider.Get()) s.zoomValue = zoom->value();

    // The rifle's line: along the barrel when the rifle shows one, else through the middle of the view.
    GameObject* line = GameObject::FindGameObjectWithTag("WeaponBarrel");
    if (!line) line = ViewCamera();
    if (!line) line = &look->gameObject();
    s.eye = line->transform().position();
    s.forward = line->transform().forward();

    for (GameObject* target : GameObject::FindGameObjectsWithTag("Target")) {
        auto* person = target->GetComponent<game::Citizen>();
        if (person && person->IsDead) continue;  // a fallen body is plain to see
        if (!Drawn(*target)) continue;
        s.targets.push_back({target, target->transform().position()});
    }
    return s;
}

AutoplayResult Autoplay::Run(double seconds) {
    result = {};
    elapsed = 0;
    watched.clear();
    clearSince = -1.0;
    headSince = -1.0;
    lastForward = glm::vec3(0.0f);
    const long long maxFrames = std::llround(seconds / frameSeconds);
    long long frames = 0;
    Sight sight = Look();
    lastViewYaw = viewWound = Yaw(sight.forward);
    for (;;) {
        sight = Look();
        if (!sight.inMission) result.outcome = "left";
        else if (sight.succeeded) result.outcome = "won";
        else if (sight.failed) result.outcome = "failed";
        else if (frames >= maxFrames) result.outcome = "timeout";
        if (!result.outcome.empty()) break;
        Act(sight);
        frame();
        elapsed = static_cast<double>(++frames) * frameSeconds;
    }
    // Lift every finger; the game sees it on its next frame.
    if (tapDown) Input::PushTouch(kTapFinger, TouchPhase::Ended, *tapDown);
    tapDown.reset();
    LiftLookFinger();
    result.seconds = elapsed;
    result.targetsLeft = static_cast<int>(sight.targets.size());
    result.failure = sight.failed ? sight.failure : std::nullopt;
    return result;
}

glm::vec2 Autoplay::FreeSpot() {
    // Right of the zoom strip, on open screen where no widget would take the finger.
    const glm::vec2 screen = Input::ScreenSize();
    for (float fx : {0.6f, 0.7f, 0.5f, 0.8f, 0.4f})
        for (float fy : {0.5f, 0.6f, 0.4f, 0.7f, 0.3f}) {
            glm::vec2 p{fx * screen.x, fy * screen.y};
            if (!engine::ui::EventSystem::WidgetAt(p)) return p;
        }
    return {0.6f * screen.x, 0.5f * screen.y};
}

void Autoplay::Tap(glm::vec2 at) {
    Input::PushTouch(kTapFinger, TouchPhase::Began, at);
    tapDown = at;
}

void Autoplay::LiftLookFinger() {
    if (lookDown) Input::PushTouch(kLookFinger, TouchPhase::Ended, *lookDown);
    lookDown.reset();
}

void Autoplay::SetZoom(const Sight& sight, float value) {
    if (auto at = SliderPoint(*sight.zoom, value)) Tap(*at);
    lastZoomTap = elapsed;
}

void Autoplay::Act(const Sight& sight) {
    const float dt = static_cast<float>(frameSeconds);
    // The eased view shows a share of what was dragged in each frame; what is left is still to come.
    float shown = std::clamp(game::PlayerLook::kEaseRate * dt, 0.0f, 1.0f);
    pending.yaw *= 1.0f - shown;
    pending.pitch *= 1.0f - shown;
    // The view's yaw is followed without wrapping, so a turn the long way round can be told from the short one.
    const float viewYaw = Yaw(sight.forward);
    const float viewTurned = Wrap(viewYaw - lastViewYaw);
    viewWound += viewTurned;
    lastViewYaw = viewYaw;
    // How far the rifle's line moved since last frame (the sway and the eased turn carry it on).
    const glm::vec3 forward = glm::normalize(sight.forward);
    const glm::vec3 lineStep = lastForward == glm::vec3(0.0f) ? glm::vec3(0.0f) : forward - lastForward;
    lastForward = forward;

    if (tapDown) {  // a tap is a press and, one frame later, the release
        Input::PushTouch(kTapFinger, TouchPhase::Ended, *tapDown);
        tapDown.reset();
        return;
    }
    if (sight.playButton) {
        LiftLookFinger();
        Tap(*sight.playButton);
        return;
    }
    if (!sight.inControl) {
        LiftLookFinger();
        pending = {};
        return;
    }

    auto index = ChooseTarget(sight.targets, sight.eye, current);
    if (!index) {  // nobody to aim at yet: wait for a target to show
        current.Reset();
        return;
    }
    const SeenTarget& target = sight.targets[*index];
    bool switched = false;
    if (!(target.object == current)) {
        current = target.object;
        velocity = glm::vec3(0.0f);
        stalled = 0;
        switched = true;
    } else if (dt > 0.0f) {
        velocity = glm::mix(velocity, (target.position - lastSeen) / dt, 0.2f);
    }
    lastSeen = target.position;

    // A target standing still within reach takes a headshot (its bonus is paid too), anybody else the chest.
    const bool allSteady = AllSteady(sight);
    const bool steady = Steady(target.object);
    if (switched || !steady) headSince = -1.0;
    else if (headSince < 0.0) headSince = elapsed;
    const bool head = AimForHead(steady, glm::distance(sight.eye, target.position), headSince < 0.0 ? 0.0 : elapsed - headSince);
    const glm::vec3 mark = target.position + glm::vec3(0.0f, head ? kHeadHeight : kAimHeight, 0.0f);
    // Lead a walking target by the time the eased view lags behind a steady turn.
    const glm::vec3 lead = mark + velocity / game::PlayerLook::kEaseRate;
    Turn error = TurnTo(sight.eye, sight.forward, lead);
    // The target's yaw is followed without wrapping too, so a way round, once chosen, is kept.
    const float targetYaw = Wrap(viewYaw + error.yaw);
    if (switched) targetWound = viewWound + error.yaw;
    else targetWound += Wrap(targetYaw - lastTargetYaw);
    lastTargetYaw = targetYaw;
    const bool pushing = std::abs(pending.yaw) > 1.0f && std::abs(targetWound - viewWound) > 5.0f;
    stalled = pushing && std::abs(viewTurned) < 0.01f ? stalled + 1 : 0;
    if (stalled > 30) {  // the short way is past the vantage's limit: a player who finds the view stuck turns back
        targetWound -= std::copysign(360.0f, targetWound - viewWound);
        stalled = 0;
        pending = {};  // what was dragged against the limit is lost
    }
    error.yaw = targetWound - viewWound;
    const float off = std::max(std::abs(error.yaw), std::abs(error.pitch));

    if (sight.zoom && elapsed - lastZoomTap > 0.3) {
        // Wide view to find the target, the scope to take it; far targets get the full scope.
        const float wide = sight.zoom->minValue;
        const float distance = glm::distance(sight.eye, mark);
        const float scope = std::clamp(distance >= 40.0f ? 1.0f : 0.6f, sight.zoom->minValue, sight.zoom->maxValue);
        if (off > 12.0f && sight.zoomValue > wide + 0.05f) return SetZoom(sight, wide);
        if (off < 4.0f && std::abs(sight.zoomValue - scope) > 0.05f) return SetZoom(sight, scope);
    }

    // The shot leaves when the tap is released, two frames on: judge the line against where the body will be,
    // and for the head where the sway will have carried the line by then.
    const glm::vec3 markThen = mark + velocity * static_cast<float>(2.0 * frameSeconds);
    const glm::vec3 forwardThen = head ? glm::normalize(forward + 2.0f * lineStep) : forward;
    if (sight.fireButton && !sight.reloading && elapsed - lastShot >= kFireInterval &&
        ClearLine(sight, forwardThen, target, markThen, head ? kHeadTolerance : kFireTolerance)) {
        if (clearSince < 0.0) clearSince = elapsed;
        if (TakeFirstShot(result.shots > 0, allSteady, elapsed - clearSince)) {
            Tap(*sight.fireButton);
            ++result.shots;
            lastShot = elapsed;
            return;
        }
    }
    Steer(sight, error);
}

bool Autoplay::AimForHead(bool steady, float distance, double waitedForHead) {
    return steady && distance <= kHeadshotReach && waitedForHead < kHeadPatience;
}

bool Autoplay::Steady(const engine::Ref<GameObject>& target) const {
    auto it = std::find_if(watched.begin(), watched.end(), [&](const Watched& w) { return w.object == target; });
    return it != watched.end() && it->speed < kSteadySpeed;
}

bool Autoplay::TakeFirstShot(bool alarmed, bool allSteady, double waited) {
    return alarmed || allSteady || waited >= kPatience;
}

bool Autoplay::AllSteady(const Sight& sight) {
    for (Watched& w : watched) w.seen = false;
    bool steady = true;
    for (const SeenTarget& t : sight.targets) {
        auto it = std::find_if(watched.begin(), watched.end(), [&](const Watched& w) { return w.object == t.object; });
        if (it == watched.end()) {  // just came into sight: its speed is not known yet
            watched.push_back({t.object, t.position, elapsed, 1.0f, true});
            steady = false;
            continue;
        }
        glm::vec3 step = t.position - it->last;
        step.y = 0.0f;
        const double dt = elapsed - it->at;
        if (dt > 0.0) {
            it->speed = glm::mix(it->speed, glm::length(step) / static_cast<float>(dt), 0.1f);
            it->last = t.position;
            it->at = elapsed;
        }
        it->seen = true;
        steady &= it->speed < kSteadySpeed;
    }
    std::erase_if(watched, [](const Watched& w) { return !w.seen; });
    return steady;
}

bool Autoplay::ClearLine(const Sight& sight, glm::vec3 dir, const SeenTarget& target, glm::vec3 point, float tolerance) const {
    const float along = glm::dot(point - sight.eye, dir);
    if (along <= 0.0f) return false;
    if (glm::distance(sight.eye + dir * along, point) > tolerance) return false;
    // The first thing on the line must be the target: not a wall, not a passer-by. What lies within arm's
    // reach of the rifle (the parapet it rests on, the rig itself) is no cover.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(sight.eye, dir, along + 2.0f)) {
        if (hit.distance < kArmsReach) continue;
        for (GameObject* o = hit.gameObject(); o; o = o->parent())
            if (target.object == o) return true;
        return false;
    }
    return false;
}

void Autoplay::Steer(const Sight& sight, Turn error) {
    Turn want{error.yaw - pending.yaw, error.pitch - pending.pitch};
    if (std::abs(want.yaw) < 0.005f && std::abs(want.pitch) < 0.005f) return;
    if (!lookDown) {  // the frame a finger goes down counts no movement
        lookDown = FreeSpot();
        Input::PushTouch(kLookFinger, TouchPhase::Began, *lookDown);
        return;
    }
    const glm::vec2 screen = Input::ScreenSize();
    glm::vec2 drag = DragFor(want, sight.zoomValue, screen.y);
    // A long turn is a series of strokes: the finger lifts before it would leave the open screen.
    const float maxStroke = 0.15f * screen.y;
    float len = glm::length(drag);
    float share = len > maxStroke ? maxStroke / len : 1.0f;
    glm::vec2 next = *lookDown + drag * share;
    if (next.x < 0.3f * screen.x || next.x > 0.95f * screen.x || next.y < 0.1f * screen.y || next.y > 0.9f * screen.y) {
        LiftLookFinger();
        return;
    }
    Input::PushTouch(kLookFinger, TouchPhase::Moved, next);
    lookDown = next;
    pending.yaw += want.yaw * share;
    pending.pitch += want.pitch * share;
}

}  // namespace app
