// Opening the popup writes the shown state back: a volume other than exactly 1 shows, and is stored, as off.
#include "game/wallet/SettingsPopupController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/wallet/SettingsManager.h"
#include "game/wallet/SoundManager.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
void SetMusic(float v) {
    if (SoundManager::Instance) SoundManager::Instance->SetMusicVolume(v);
    else engine::Log::Warning("SettingsPopupController: no SoundManager");
}
void SetOther(float v) {
    if (SoundManager::Instance) SoundManager::Instance->SetOtherVolume(v);
    else engine::Log::Warning("SettingsPopupController: no SoundManager");
}
}  // namespace

void SettingsPopupController::Start() {
    if (SoundManager* sound = SoundManager::Instance) {
        sound->MusicVolume() == 1.0f ? MusicOn() : MusicOFF();
        sound->OtherVolume() == 1.0f ? SoundOn() : SoundOFF();
    } else {
        engine::Log::Warning("SettingsPopupController: no SoundManager; the volume icons are left as they are");
    }
    toggle = SettingsManager::IS_BLOOD_ACTIVE;
    ShowBlood(toggle);
    SettingsManager::SetBloodStatus(SettingsManager::IS_BLOOD_ACTIVE);
}

void SettingsPopupController::MusicOn() {
    Show(musicOn, true);
    Show(musicOff, false);
    SetMusic(1.0f);
}

void SettingsPopupController::MusicOFF() {
    Show(musicOn, false);
    Show(musicOff, true);
    SetMusic(0.0f);
}

void SettingsPopupController::SoundOn() {
    Show(soundOn, true);
    Show(soundOff, false);
    SetOther(1.0f);
}

void SettingsPopupController::SoundOFF() {
    Show(soundOn, false);
    Show(soundOff, true);
    SetOther(0.0f);
}

void SettingsPopupController::changeBloodOn() {
    toggle = !toggle;
    ShowBlood(toggle);
    SettingsManager::SetBloodStatus(toggle);
}

engine::GameObject* SettingsPopupController::BloodIcon() {
    if (!blood) blood = engine::GameObject::Find("BloodIconOn");
    return blood.Get();
}

void SettingsPopupController::ShowBlood(bool on) {
    Show(BloodObject, !on);
    if (engine::GameObject* icon = BloodIcon()) icon->SetActive(on);
}

void SettingsPopupController::Register(engine::TypeBuilder<SettingsPopupController>& t) {
    t.Field("musicOn", &SettingsPopupController::musicOn);
    t.Field("musicOff", &SettingsPopupController::musicOff);
    t.Field("soundOn", &SettingsPopupController::soundOn);
    t.Field("soundOff", &SettingsPopupController::soundOff);
    t.Field("BloodObject", &SettingsPopupController::BloodObject);
    t.Field("blood", &SettingsPopupController::blood);
    t.Field("toggle", &SettingsPopupController::toggle);
    t.Method("MusicOn", &SettingsPopupController::MusicOn);
    t.Method("MusicOFF", &SettingsPopupController::MusicOFF);
    t.Method("SoundOn", &SettingsPopupController::SoundOn);
    t.Method("SoundOFF", &SettingsPopupController::SoundOFF);
    t.Method("changeBloodOn", &SettingsPopupController::changeBloodOn);
}

}  // namespace game
