// The settings dialog (one template, Popups/SettingsRows, wherever it is shown): music, other sounds and blood,
// the graphics quality, and the play options (look, layout, text size, people colours), each choice highlighted while it is the current
// state, with a help line that describes the option last touched as it now stands.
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

    // The play options: what is shown while a switch is on or off, the look speed and the text size, and the
    // help lines: a switch's first line describes it on, its second (…Off) off (all optional).
    engine::Ref<engine::GameObject> invertLookOn, invertLookOff, leftHandedOn, leftHandedOff, colourSafeOn, colourSafeOff;
    engine::Ref<engine::ui::Text> lookSpeedValue;  ///< "1.25x"
    engine::Ref<engine::ui::Text> textSizeValue;   ///< "125%"
    engine::Ref<engine::GameObject> textSize100, textSize125, textSize150;  ///< Shown while that size is in force.
    engine::Ref<engine::GameObject> invertLookHelp, lookSpeedHelp, leftHandedHelp, textSizeHelp, colourSafeHelp;
    engine::Ref<engine::GameObject> invertLookHelpOff, leftHandedHelpOff, colourSafeHelpOff;
    /// The graphics quality row: what is shown while Low or High is in force, and its help at each.
    engine::Ref<engine::GameObject> graphicsLow, graphicsHigh, graphicsHelp, graphicsHelpHigh;

    void MusicOn();
    void MusicOFF();
    void SoundOn();
    void SoundOFF();
    void changeBloodOn();
    /// The blood row's On and Off: a press on the state already in force changes nothing.
    void SetBlood(bool on);
    void SetInvertLook(bool invert);
    void SetLeftHanded(bool leftHanded);
    void SetColourSafePeople(bool safe);
    /// The graphics row's Low (false) and High (true).
    void SetGraphics(bool high);
    /// One of SettingsManager::kTextSizes.
    void SetTextSize(int percent);
    void ChangeInvertLook();
    void LookSpeedDown();
    void LookSpeedUp();
    void ChangeLeftHanded();
    /// 100% -> 125% -> 150% -> 100%.
    void ChangeTextSize();
    void ChangeColourSafePeople();
    /// Removes the popup it is part of (its nearest SettingsPopupRoot; itself when it stands alone).
    void ClosePopup();

    void Start() override;
    /// Another copy (the options popup over the menu's settings window) may change what this one shows.
    void Update() override;

    static void Register(engine::TypeBuilder<SettingsPopupController>& t);

private:
    /// What the switches show, as read from the sound and settings managers.
    struct Shown {
        bool music = false, sound = false, blood = false, invertLook = false, leftHanded = false, colourSafe = false;
        bool highGraphics = false;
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
    /// The options a help line can describe; the line shown follows the option's state.
    enum class Help { InvertLook, LookSpeed, LeftHanded, TextSize, ColourSafe, Graphics };
    void ShowHelp(Help option);
    void ShowHelp();
    Help help = Help::InvertLook;
};

/// The settings popup's own object (Popups/SettingsPopup), which the rows' close removes as a whole.
class SettingsPopupRoot : public engine::Component {
public:
    static void Register(engine::TypeBuilder<SettingsPopupRoot>&) {}
};

}  // namespace game
