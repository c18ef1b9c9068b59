// The settings popup: music, other sounds and blood, each shown by an on and an off icon.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SettingsPopupController : public engine::Component {
public:
    engine::Ref<engine::GameObject> musicOn, musicOff, soundOn, soundOff;
    engine::Ref<engine::GameObject> BloodObject;  ///< Shown while blood is off.
    engine::Ref<engine::GameObject> blood;        ///< Shown while blood is on; "BloodIconOn" when not set.
    bool toggle = true;                           ///< The popup's copy of the blood state.

    void MusicOn();
    void MusicOFF();
    void SoundOn();
    void SoundOFF();
    void changeBloodOn();

    void Start() override;

    static void Register(engine::TypeBuilder<SettingsPopupController>& t);

private:
    engine::GameObject* BloodIcon();
    void ShowBlood(bool on);
};

}  // namespace game
