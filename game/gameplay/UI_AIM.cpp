// The drag panel of the mouse look: remembers the latest pointer event and hands its delta on every frame.
#include "game/gameplay/UI_AIM.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/SmoothMouseLook.h"

namespace game {

void UI_AIM::Awake() {
    if (!playerAim) playerAim = engine::FindObjectOfType<SmoothMouseLook>();
}

void UI_AIM::Remember(const engine::ui::PointerEventData& event) {
    myData = event;
    eventFrame = engine::Time::FrameCount();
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
    Remember(event);
    canMouseLook = false;
}

void UI_AIM::Update() {
    SmoothMouseLook* aim = playerAim.Get();
    if (aim) aim->setAimValue(canMouseLook);
    if (!myData) return;
    // The event's current delta: a finger that sent nothing this frame has not moved, so a held drag does not
    // keep turning the view with the last movement.
    pointerPosition = eventFrame == engine::Time::FrameCount() ? myData->delta : glm::vec2(0.0f);
    if (aim) aim->setMouseData(pointerPosition);
}

void UI_AIM::Register(engine::TypeBuilder<UI_AIM>& t) {
    t.Field("playerAim", &UI_AIM::playerAim);
}

}  // namespace game
