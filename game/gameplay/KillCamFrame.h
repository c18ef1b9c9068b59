// The cinema frame of the kill shot: black bars and a dark vignette that fade in while the bullet camera films
// and go away with it.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

/// On the bullet camera's object: follows its camera's enabled flag, showing `Frame` (a canvas) while it films.
class KillCamFrame : public engine::Component {
public:
    engine::Ref<engine::GameObject> Frame;  ///< Shown while the camera is enabled; a CanvasGroup on it fades it.
    float FadeTime = 0.25f;  ///< Fade in. [Limit: seconds of real time, >= 0]

    void LateUpdate() override;
    static void Register(engine::TypeBuilder<KillCamFrame>& t);

private:
    float shown = 0.0f;  ///< 0..1 of the fade.
};

}  // namespace game
