// The scope's lens on the play screen: of the zoom camera's picture only what shows through the lens is drawn, the
// rest lying under the scope's opaque mask. While aiming, that spares the renderer over half the screen.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::render {
class Camera;
}

namespace game {

/// On the lens's RectTransform: keeps `Camera`'s visible part (Camera::visibleRect) on the lens while it is shown,
/// and gives the camera its whole picture back when it is hidden.
class ScopeLens : public engine::Component {
public:
    engine::Ref<engine::render::Camera> Camera;  ///< The camera seen through the lens.

    void LateUpdate() override;
    void OnDisable() override;
    static void Register(engine::TypeBuilder<ScopeLens>& t);
};

}  // namespace game
