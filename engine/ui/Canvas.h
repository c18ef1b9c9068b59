// The root of a widget tree (its scale to the screen and its draw order) and the groups that fade or lock a
// subtree.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiFields.h"

namespace engine::ui {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// Widgets are laid out in canvas units; one canvas unit is ScaleFactor() screen pixels. Only a canvas with
/// no canvas above it is a root: its children fill the whole screen, and it is drawn and hit-tested as one
/// layer.
class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};  ///< [Limit: > 0] The layout's design size.
    float match = 0.0f;  ///< [Limit: 0..1] 0 follows the screen width, 1 the height, between them a blend.
    float scaleFactor = 1.0f;  ///< [Limit: > 0] Used by ConstantPixelSize.
    int sortOrder = 0;         ///< Higher draws on top and receives pointers first.

    /// Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    /// The canvas's extent in canvas units (the screen divided by the scale).
    glm::vec2 Size() const;
    /// True when no ancestor carries a Canvas.
    bool IsRoot() const;

    static void Register(TypeBuilder<Canvas>& t);
};

/// Applies to its own object and every descendant: the alphas multiply; one group that is not interactable
/// locks every widget below it; one that does not block raycasts lets pointers pass through the whole
/// subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  ///< [Limit: 0..1]
    bool interactable = true;
    bool blocksRaycasts = true;

    /// The product of the alphas of the enabled groups on `object` and above it.
    static float EffectiveAlpha(const GameObject& object);
    /// False when an enabled group on `object` or above it is not interactable.
    static bool AllowsInteraction(const GameObject& object);
    /// False when an enabled group on `object` or above it does not block raycasts.
    static bool AllowsRaycasts(const GameObject& object);

    static void Register(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine::ui

LONGSHOT_UI_ENUM_FIELD(engine::ui::CanvasScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
