// The settings popup: music, other sounds and blood, each shown by an on and an off icon, and the play
// options (look, layout, text size, people colours) with a help line for the one last changed.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}

namespace game {

class SettingsPopupController : public engine::Component {
public:
    engine::Ref<engine::GameObject> musicOn, musicOff, soundOn, soundOff;
    engine::Ref<engine::GameObject> BloodObject;  ///< Shown while blood is off.
    engine::Ref<engine::GameObject> blood;        ///< Shown while blood is on; "BloodIconOn" when not set.
    bool toggle = true;                           ///< The popup's copy of the blood state.

    // The play options: captions shown while a switch is on or off, the two values, and one help line per
    // option (all optional).
    engine::Ref<engine::GameObject> invertLookOn, invertLookOff, leftHandedOn, leftHandedOff, colourSafeOn, colourSafeOff;
    engine::Ref<engine::ui::Text> lookSpeedValue;  ///< "1.25x"
    engine::Ref<engine::ui::Text> textSizeValue;   ///< "125%"
    engine::Ref<engine::GameObject> invertLookHelp, lookSpeedHelp, leftHandedHelp, textSizeHelp, colourSafeHelp;

    void MusicOn();
    void MusicOFF();
    void SoundOn();
    void SoundOFF();
    void changeBloodOn();
    void ChangeInvertLook();
    void LookSpeedDown();
    void LookSpeedUp();
    void ChangeLeftHanded();
    /// 100% -> 125% -> 150% -> 100%.
    void ChangeTextSize();
    void ChangeColourSafePeople();
    /// Removes the popup (its close button).
    void ClosePopup();

    void Start() override;
    /// Another copy (the options popup over the menu's settings window) may change what this one shows.
    void Update() override;

    static void Register(engine::TypeBuilder<SettingsPopupController>& t);

private:
    /// What the switches show, as read from the sound and settings managers.
    struct Shown {
        bool music = false, sound = false, blood = false, invertLook = false, leftHanded = false, colourSafe = false;
        float lookSpeed = 0.0f;
        int textSize = 0;
        bool operator==(const Shown&) const = default;
    };
    static Shown Stored();
    /// Shows the stored state without writing any of it.
    void ShowStored();
    Shown shown;

    engine::GameObject* BloodIcon();
    void ShowBlood(bool on);
    void ShowOptions();
    void ShowHelp(const engine::Ref<engine::GameObject>& line);
};

}  // namespace game
