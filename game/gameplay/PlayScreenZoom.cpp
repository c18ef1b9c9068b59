// The play screen's scope: the zoom slider's value to the caption, the camera in use and the scope's target
// field of view. Reloads and the kill shot (and the view of its result) force full zoom.
#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/PlayScreenController.h"

namespace game {

namespace {
constexpr float kUnzoomedFov = 60.0f;  ///< Degrees: the naked eye, and where the scope starts easing in.
constexpr float kZoomFovRange = 50.0f;  ///< Degrees taken off at full zoom (60 -> 10).

std::string Number(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}
}  // namespace

void PlayScreenController::UpdateZoom() {
    float value = ZoomSlider ? ZoomSlider->value() : 0.0f;
    // After the kill shot too: the seconds before the outcome show the fallen target through the scope.
    if (IsReloading || BulletCamActive || isSlowMotionActivated) value = 1.0f;

    // The thresholds are doubles on purpose: a single-precision 0.2 (0.20000000298) already reads "ZOOM 1X".
    if (engine::ui::Text* caption = currentZoomValue.Get()) {
        if (value >= 0.2) caption->text = "ZOOM 1X";
        if (value >= 0.4) caption->text = "ZOOM 2X";
        if (value >= 0.6) caption->text = "ZOOM 3X";
        if (value >= 0.8) caption->text = "ZOOM 4X";
        if (value >= 1) caption->text = "ZOOM 5X";
    }
    auto setFov = [this](float fov) {
        if (ZoomCam) ZoomCam->fieldOfView = fov;
    };
    if (value == 1.0f) {
        if (MainCam) MainCam->SetEnabled(!BulletCamActive);
        setFov(kUnzoomedFov);
        engine::Log::Debug("ZOOM IS 1");
    }
    if (value <= 0.1) {
        if (MainCam) MainCam->SetEnabled(!BulletCamActive);
        if (ZoomCam) ZoomCam->SetEnabled(false);
        if (ZoomImage) ZoomImage->SetActive(false);
        if (AimDot) AimDot->SetActive(true);
        setFov(kUnzoomedFov);
        engine::Log::Debug("ZOOM IS <=0.1");
    } else {
        engine::Log::Debug("ZOOM IS LESS THAN 1");
        if (MainCam) MainCam->SetEnabled(false);
        if (ZoomCam) ZoomCam->SetEnabled(true);
        if (ZoomImage) ZoomImage->SetActive(!isSlowMotionActivated);
        if (AimDot) AimDot->SetActive(false);
        targetZoom = kUnzoomedFov - kZoomFovRange * value;
        engine::Log::Debug("CURRENT ZOOM IS " + Number(value) + "  TARGET ZOOM IS " + Number(targetZoom));
    }
}

}  // namespace game
