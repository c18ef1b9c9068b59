// Opening the popup writes the shown state back: a volume other than exactly 1 shows, and is stored, as off.
#include "game/wallet/SettingsPopupController.h"

#include <cstdio>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Graphic.h"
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
    ShowOptions();
    ShowHelp(invertLookHelp);
    shown = Stored();
}

SettingsPopupController::Shown SettingsPopupController::Stored() {
    Shown now;
    if (const SoundManager* sound = SoundManager::Instance) {
        now.music = sound->MusicVolume() == 1.0f;
        now.sound = sound->OtherVolume() == 1.0f;
    }
    now.blood = SettingsManager::IS_BLOOD_ACTIVE;
    now.invertLook = SettingsManager::INVERT_LOOK;
    now.leftHanded = SettingsManager::LEFT_HANDED;
    now.colourSafe = SettingsManager::COLOUR_SAFE_PEOPLE;
    now.lookSpeed = SettingsManager::LOOK_SPEED;
    now.textSize = SettingsManager::TEXT_SIZE;
    return now;
}

void SettingsPopupController::Update() {
    if (Stored() != shown) ShowStored();
}

void SettingsPopupController::ShowStored() {
    shown = Stored();
    if (SoundManager::Instance) {
        Show(musicOn, shown.music);
        Show(musicOff, !shown.music);
        Show(soundOn, shown.sound);
        Show(soundOff, !shown.sound);
    }
    toggle = shown.blood;
    ShowBlood(toggle);
    ShowOptions();
}

void SettingsPopupController::ShowOptions() {
    Show(invertLookOn, SettingsManager::INVERT_LOOK);
    Show(invertLookOff, !SettingsManager::INVERT_LOOK);
    Show(leftHandedOn, SettingsManager::LEFT_HANDED);
    Show(leftHandedOff, !SettingsManager::LEFT_HANDED);
    Show(colourSafeOn, SettingsManager::COLOUR_SAFE_PEOPLE);
    Show(colourSafeOff, !SettingsManager::COLOUR_SAFE_PEOPLE);
    char buffer[16];
    if (engine::ui::Text* text = lookSpeedValue.Get()) {
        std::snprintf(buffer, sizeof buffer, "%gx", static_cast<double>(SettingsManager::LOOK_SPEED));
        text->text = buffer;
    }
    if (engine::ui::Text* text = textSizeValue.Get()) {
        std::snprintf(buffer, sizeof buffer, "%d%%", SettingsManager::TEXT_SIZE);
        text->text = buffer;
    }
}

void SettingsPopupController::ShowHelp(const engine::Ref<engine::GameObject>& line) {
    for (const auto* help : {&invertLookHelp, &lookSpeedHelp, &leftHandedHelp, &textSizeHelp, &colourSafeHelp})
        Show(*help, help->Get() == line.Get());
}

void SettingsPopupController::ChangeInvertLook() {
    SettingsManager::SetInvertLook(!SettingsManager::INVERT_LOOK);
    ShowOptions();
    ShowHelp(invertLookHelp);
}

void SettingsPopupController::LookSpeedDown() {
    SettingsManager::SetLookSpeed(SettingsManager::LOOK_SPEED - SettingsManager::kLookSpeedStep);
    ShowOptions();
    ShowHelp(lookSpeedHelp);
}

void SettingsPopupController::LookSpeedUp() {
    SettingsManager::SetLookSpeed(SettingsManager::LOOK_SPEED + SettingsManager::kLookSpeedStep);
    ShowOptions();
    ShowHelp(lookSpeedHelp);
}

void SettingsPopupController::ChangeLeftHanded() {
    SettingsManager::SetLeftHanded(!SettingsManager::LEFT_HANDED);
    ShowOptions();
    ShowHelp(leftHandedHelp);
}

void SettingsPopupController::ChangeTextSize() {
    const auto& sizes = SettingsManager::kTextSizes;
    int next = sizes[0];
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        if (sizes[i] == SettingsManager::TEXT_SIZE) next = sizes[(i + 1) % std::size(sizes)];
    SettingsManager::SetTextSize(next);
    ShowOptions();
    ShowHelp(textSizeHelp);
}

void SettingsPopupController::ClosePopup() { engine::Object::Destroy(&gameObject()); }

void SettingsPopupController::ChangeColourSafePeople() {
    SettingsManager::SetColourSafePeople(!SettingsManager::COLOUR_SAFE_PEOPLE);
    ShowOptions();
    ShowHelp(colourSafeHelp);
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
    t.Field("invertLookOn", &SettingsPopupController::invertLookOn);
    t.Field("invertLookOff", &SettingsPopupController::invertLookOff);
    t.Field("leftHandedOn", &SettingsPopupController::leftHandedOn);
    t.Field("leftHandedOff", &SettingsPopupController::leftHandedOff);
    t.Field("colourSafeOn", &SettingsPopupController::colourSafeOn);
    t.Field("colourSafeOff", &SettingsPopupController::colourSafeOff);
    t.Field("lookSpeedValue", &SettingsPopupController::lookSpeedValue);
    t.Field("textSizeValue", &SettingsPopupController::textSizeValue);
    t.Field("invertLookHelp", &SettingsPopupController::invertLookHelp);
    t.Field("lookSpeedHelp", &SettingsPopupController::lookSpeedHelp);
    t.Field("leftHandedHelp", &SettingsPopupController::leftHandedHelp);
    t.Field("textSizeHelp", &SettingsPopupController::textSizeHelp);
    t.Field("colourSafeHelp", &SettingsPopupController::colourSafeHelp);
    t.Method("ChangeInvertLook", &SettingsPopupController::ChangeInvertLook);
    t.Method("LookSpeedDown", &SettingsPopupController::LookSpeedDown);
    t.Method("LookSpeedUp", &SettingsPopupController::LookSpeedUp);
    t.Method("ChangeLeftHanded", &SettingsPopupController::ChangeLeftHanded);
    t.Method("ChangeTextSize", &SettingsPopupController::ChangeTextSize);
    t.Method("ChangeColourSafePeople", &SettingsPopupController::ChangeColourSafePeople);
    t.Method("ClosePopup", &SettingsPopupController::ClosePopup);
}

}  // namespace game
