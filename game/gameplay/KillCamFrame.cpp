// The kill shot's frame follows the bullet camera on real time: the world stands still while it films.
#include "game/gameplay/KillCamFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/Canvas.h"

namespace game {

// Each late frame turns the enabled flag of the camera on the same object into the frame's active
// state and opacity, with `shown` carrying the fade between frames.
void KillCamFrame::LateUpdate() {
    engine::GameObject* frame = Frame.Get();
    if (!frame) return;
    auto* camera = GetComponent<engine::render::Camera>();
    bool filming = camera && camera->enabled();
    if (!filming) {
        // Back to zero, so the next kill shot fades in from the start; hiding has no fade.
        shown = 0.0f;
        if (frame->activeSelf()) frame->SetActive(false);
        return;
    }
    shown = FadeTime > 0 ? std::min(1.0f, shown + engine::Time::UnscaledDeltaTime() / FadeTime) : 1.0f;
    if (!frame->activeSelf()) frame->SetActive(true);
    // Smoothstep eases both ends of the fade: `shown` 0.25 gives alpha 0.156, and 0.5 gives 0.5.
    if (auto* group = frame->GetComponent<engine::ui::CanvasGroup>()) group->alpha = shown * shown * (3.0f - 2.0f * shown);
}

void KillCamFrame::Register(engine::TypeBuilder<KillCamFrame>& t) {
    t.Field("Frame", &KillCamFrame::Frame).Field("FadeTime", &KillCamFrame::FadeTime);
}

}  // namespace game
