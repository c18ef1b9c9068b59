// The blood setting and the player's play options (look, layout, text size, people colours), read once at
// creation and reachable from anywhere through static values.
#pragma once
#include "engine/core/Component.h"

namespace game {

class SettingsManager : public engine::Component {
public:
    static inline bool IS_BLOOD_ACTIVE = true;

    // --- play options; each default keeps the game as it plays without them ---
    static inline bool INVERT_LOOK = false;  ///< "InvertLook" (integer, 0): dragging up looks down.
    /// "LookSpeed" (float, 1.0): multiplies the look gain before the zoom divides it. [Limit: kMinLookSpeed..kMaxLookSpeed]
    static inline float LOOK_SPEED = 1.0f;
    static inline bool LEFT_HANDED = false;  ///< "LeftHanded" (integer, 0): fire and ammunition left, zoom right.
    /// "TextSize" (integer percent, 100): the canvas text scale. [Limit: one of kTextSizes]
    static inline int TEXT_SIZE = 100;
    static inline bool COLOUR_SAFE_PEOPLE = false;  ///< "ColourSafePeople" (integer, 0): the colour-blind-safe body pool.
    // "Graphics" (integer, 0 Low, 1 High; absent until the player picks one, when the device's default is in force:
    // Low on a phone and a software renderer, High on a desktop's graphics card) is applied to the renderer's
    // engine::render::Graphics, which says what is in force.

    static constexpr float kMinLookSpeed = 0.5f;
    static constexpr float kMaxLookSpeed = 2.0f;
    static constexpr float kLookSpeedStep = 0.25f;  ///< What one press of the popup's - or + changes.
    static constexpr int kTextSizes[] = {100, 125, 150};

    /// Stores 1 or 0 under "bloodactive" and sets IS_BLOOD_ACTIVE.
    static void SetBloodStatus(bool isActive);
    static void SetInvertLook(bool invert);
    /// Clamped to kMinLookSpeed..kMaxLookSpeed; not-a-number keeps 1.
    static void SetLookSpeed(float speed);
    static void SetLeftHanded(bool leftHanded);
    /// A size that is not one of kTextSizes falls back to 100.
    static void SetTextSize(int percent);
    static void SetColourSafePeople(bool safe);
    /// Stores the player's pick under "Graphics" and puts it in force.
    static void SetHighGraphics(bool high);

    /// Reads every option from the store; a stray stored value is logged and read as its default.
    static void LoadOptions();

    void Awake() override;

    static void Register(engine::TypeBuilder<SettingsManager>& t);
};

}  // namespace game
