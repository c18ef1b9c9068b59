// The left-handed layout of the play screen: at Start it mirrors the fire button and the ammunition row to the
// left edge and the zoom strip to the right one (the look's zoom touch zone follows the same option).
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SceneComponents.h"

namespace game {

class PlayLayoutOptions : public engine::Component {
public:
    engine::Ref<engine::GameObject> FireButton;
    engine::Ref<engine::GameObject> AmmoRow;
    engine::Ref<engine::GameObject> ZoomStrip;
    /// Further widgets to mirror with them, so the rest of the screen makes way (the pause buttons, the frame
    /// of the target's picture).
    std::vector<engine::Ref<engine::GameObject>> Others;
    /// A picture-in-picture camera whose viewport moves to the other side with its frame.
    engine::Ref<engine::render::Camera> PictureCamera;

    void Start() override;

    /// Mirrors one widget across its parent's vertical centre line: anchors, pivot and offset.
    static void Mirror(engine::GameObject& widget);
    /// Mirrors a camera's viewport across the screen's vertical centre line.
    static void Mirror(engine::render::Camera& camera);
    /// Whether this screen was mirrored.
    bool Mirrored() const { return mirrored; }

    static void Register(engine::TypeBuilder<PlayLayoutOptions>& t);

private:
    bool mirrored = false;
};

}  // namespace game
