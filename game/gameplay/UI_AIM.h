// A screen panel that turns drags into look input for SmoothMouseLook.
#pragma once
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace game {

class SmoothMouseLook;

class UI_AIM : public engine::Component,
               public engine::ui::IBeginDragHandler,
               public engine::ui::IDragHandler,
               public engine::ui::IEndDragHandler {
public:
    engine::Ref<SmoothMouseLook> playerAim;  ///< Found in the scene at creation.
    bool canMouseLook = false;               ///< True while a drag is in progress.
    glm::vec2 pointerPosition{0.0f};         ///< The last pointer delta handed on.
    /// The last pointer event received, kept after the drag ends.
    std::optional<engine::ui::PointerEventData> myData;

    void Awake() override;
    void Update() override;
    void OnBeginDrag(engine::ui::PointerEventData& event) override;
    void OnDrag(engine::ui::PointerEventData& event) override;
    void OnEndDrag(engine::ui::PointerEventData& event) override;

    static void Register(engine::TypeBuilder<UI_AIM>& t);

private:
    void Remember(const engine::ui::PointerEventData& event);
    std::int64_t eventFrame = -1;  ///< The frame myData was received in.
};

}  // namespace game
