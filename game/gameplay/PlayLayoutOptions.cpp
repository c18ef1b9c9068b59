// Mirroring keeps each widget's distance from its edge, so the left-handed screen has the same margins.
#include "game/gameplay/PlayLayoutOptions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/RectTransform.h"
#include "game/wallet/SettingsManager.h"

namespace game {

// Start flips the listed widgets and the picture camera once, and only with the left-handed option
// on. Both Mirror overloads work on horizontal values alone, so heights and vertical places stay.
void PlayLayoutOptions::Mirror(engine::GameObject& widget) {
    auto* rect = widget.GetComponent<engine::ui::RectTransform>();
    if (!rect) return engine::Log::Warning("PlayLayoutOptions: " + widget.Path() + " has no RectTransform to mirror");
    const float minX = rect->anchorMin.x, maxX = rect->anchorMax.x;
    // The ends swap as they flip, which keeps min at or below max: anchors 0.8..1.0 become
    // 0.0..0.2.
    rect->anchorMin.x = 1.0f - maxX;
    rect->anchorMax.x = 1.0f - minX;
    rect->pivot.x = 1.0f - rect->pivot.x;
    rect->anchoredPosition.x = -rect->anchoredPosition.x;
}

// The viewport's x is its left edge, so the width (z) comes off too: x 0.7 with width 0.25 moves
// to 0.05.
void PlayLayoutOptions::Mirror(engine::render::Camera& camera) { camera.rect.x = 1.0f - camera.rect.x - camera.rect.z; }

void PlayLayoutOptions::Start() {
    // Mirroring twice would put everything back, so the flag lets it happen once.
    if (!SettingsManager::LEFT_HANDED || mirrored) return;
    mirrored = true;
    for (const auto* ref : {&FireButton, &AmmoRow, &ZoomStrip})
        if (engine::GameObject* widget = ref->Get()) Mirror(*widget);
    for (const auto& other : Others)
        if (engine::GameObject* widget = other.Get()) Mirror(*widget);
    if (engine::render::Camera* camera = PictureCamera.Get()) Mirror(*camera);
}

void PlayLayoutOptions::Register(engine::TypeBuilder<PlayLayoutOptions>& t) {
    t.Field("FireButton", &PlayLayoutOptions::FireButton);
    t.Field("AmmoRow", &PlayLayoutOptions::AmmoRow);
    t.Field("ZoomStrip", &PlayLayoutOptions::ZoomStrip);
    t.Field("Others", &PlayLayoutOptions::Others);
    t.Field("PictureCamera", &PlayLayoutOptions::PictureCamera);
}

}  // namespace game
