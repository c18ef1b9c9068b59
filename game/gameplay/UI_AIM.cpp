// The drag panel of the mouse look: remembers the latest pointer event and hands its delta on every frame.
#include "game/gameplay/UI_AIM.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "game/gameplay/SmoothMouseLook.h"

namespace game {

void UI_AIM::Awake() {
    if (!playerAim) playerAim = engine::FindObjectOfType<SmoothMouseLook>();
}

// The delta is handed on from the handlers, which run before every Update of the frame, so the look turns
// in the frame the finger moved whatever order the two components update in.
void UI_AIM::Remember(const engine::ui::PointerEventData& event) {
    myData = event;
    eventFrame = engine::Time::FrameCount();
    pointerPosition = event.delta;
    if (SmoothMouseLook* aim = playerAim.Get()) {
        aim->setAimValue(canMouseLook);
        aim->setMouseData(pointerPosition);
    }
}

void UI_AIM::OnBeginDrag(engine::ui::PointerEventData& event) {
    engine::Log::Debug("OnBeginDrag " + std::string(engine::ui::PointerButtonName(event.button)));
    canMouseLook = true;
    Remember(event);
}

void UI_AIM::OnDrag(engine::ui::PointerEventData& event) {
    engine::Log::Debug("OnDrag " + std::string(engine::ui::PointerButtonName(event.button)));
    canMouseLook = true;
    Remember(event);
}

void UI_AIM::OnEndDrag(engine::ui::PointerEventData& event) {
    engine::Log::Debug("OnEndDrag " + std::string(engine::ui::PointerButtonName(event.button)));
    canMouseLook = false;
    Remember(event);
}

void UI_AIM::Update() {
    if (SmoothMouseLook* aim = playerAim.Get()) aim->setAimValue(canMouseLook);
    // The remembered event's current delta: a finger that sent nothing this frame has not moved.
    if (myData) pointerPosition = eventFrame == engine::Time::FrameCount() ? myData->delta : glm::vec2(0.0f);
}

void UI_AIM::Register(engine::TypeBuilder<UI_AIM>& t) {
    t.Field("playerAim", &UI_AIM::playerAim);
}

}  // namespace game
