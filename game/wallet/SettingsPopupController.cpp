// Opening the popup writes the shown state back: a volume other than exactly 1 shows, and is stored, as off.
#include "game/wallet/SettingsPopupController.h"

#include <cstdio>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"
#include "game/wallet/SettingsManager.h"
#include "game/wallet/SoundManager.h"

namespace game {

namespace {
// References left unset are skipped, so a popup may lack some of the icons, rows or help lines.
void Show(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
// Without a SoundManager the volume stays unset and a warning is logged, though MusicOn and
// MusicOFF have already switched their icons by then.
void SetMusic(float v) {
    if (SoundManager::Instance) SoundManager::Instance->SetMusicVolume(v);
    else engine::Log::Warning("SettingsPopupController: no SoundManager");
}
/// What is in force: the player's pick, or the device's default until there is one.
bool HighGraphics() { return engine::render::Graphics::Quality() == engine::render::GraphicsQuality::High; }
void SetOther(float v) {
    if (SoundManager::Instance) SoundManager::Instance->SetOtherVolume(v);
    else engine::Log::Warning("SettingsPopupController: no SoundManager");
}
}  // namespace

// Brings the widgets in line with the settings through the same methods the buttons use, so
// opening also writes: a music volume of 0.4 goes through MusicOFF and becomes 0.
void SettingsPopupController::Start() {
    if (SoundManager* sound = SoundManager::Instance) {
        sound->MusicVolume() == 1.0f ? MusicOn() : MusicOFF();
        sound->OtherVolume() == 1.0f ? SoundOn() : SoundOFF();
    } else {
        engine::Log::Warning("SettingsPopupController: no SoundManager; the volume icons are left as they are");
    }
    toggle = SettingsManager::IS_BLOOD_ACTIVE;
    ShowBlood(toggle);
    // Rewrites the store with a plain 1 or 0: a stray "bloodactive" of 7, which Awake read as off,
    // is stored as 0 from here on.
    SettingsManager::SetBloodStatus(SettingsManager::IS_BLOOD_ACTIVE);
    ShowOptions();
    ShowHelp(Help::InvertLook);
    // Taken last, after the volumes may have been rewritten above, so the first Update does not
    // see those writes as a change.
    shown = Stored();
}

// Builds a snapshot from the live values, not from the preference store. Volumes are reduced to
// "exactly 1 or not", so a move from 0.3 to 0.6 does not count as a change. Without a SoundManager
// the two volume flags keep their initial values.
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
    now.highGraphics = HighGraphics();
    now.lookSpeed = SettingsManager::LOOK_SPEED;
    now.textSize = SettingsManager::TEXT_SIZE;
    return now;
}

// Polls for changes made outside this popup. The popup's own setters do not touch the snapshot, so
// a press here also leads to one extra refresh on the next Update, which then brings the snapshot
// up to date.
void SettingsPopupController::Update() {
    if (Stored() != shown) ShowStored();
}

// Refreshes the widgets without writing any setting. That is why the volume icons are switched
// directly and not through MusicOn or SoundOFF: a volume of 0.5 set elsewhere shows as off but
// stays 0.5.
void SettingsPopupController::ShowStored() {
    shown = Stored();
    if (SoundManager::Instance) {
        Show(musicOn, shown.music);
        Show(musicOff, !shown.music);
        Show(soundOn, shown.sound);
        Show(soundOff, !shown.sound);
    }
    // changeBloodOn flips this flag and SetBlood compares against it, so it has to follow a change
    // made elsewhere or the next press would work from the old state.
    toggle = shown.blood;
    ShowBlood(toggle);
    ShowOptions();
    // The version without an argument keeps the help line the player last called up and only picks
    // the wording again for the new state.
    ShowHelp();
}

// Redraws all option rows from the current values, whichever one changed, so each setter can call
// it after storing. It has to run after the store call, or it would show the old value.
void SettingsPopupController::ShowOptions() {
    Show(invertLookOn, SettingsManager::INVERT_LOOK);
    Show(invertLookOff, !SettingsManager::INVERT_LOOK);
    Show(leftHandedOn, SettingsManager::LEFT_HANDED);
    Show(leftHandedOff, !SettingsManager::LEFT_HANDED);
    Show(colourSafeOn, SettingsManager::COLOUR_SAFE_PEOPLE);
    Show(colourSafeOff, !SettingsManager::COLOUR_SAFE_PEOPLE);
    Show(graphicsLow, !HighGraphics());
    Show(graphicsHigh, HighGraphics());
    char buffer[16];
    if (engine::ui::Text* text = lookSpeedValue.Get()) {
        // %g drops trailing zeros: 1.0 shows as "1x" and 1.25 as "1.25x".
        std::snprintf(buffer, sizeof buffer, "%gx", static_cast<double>(SettingsManager::LOOK_SPEED));
        text->text = buffer;
    }
    if (engine::ui::Text* text = textSizeValue.Get()) {
        std::snprintf(buffer, sizeof buffer, "%d%%", SettingsManager::TEXT_SIZE);
        text->text = buffer;
    }
    Show(textSize100, SettingsManager::TEXT_SIZE == 100);
    Show(textSize125, SettingsManager::TEXT_SIZE == 125);
    Show(textSize150, SettingsManager::TEXT_SIZE == 150);
}

// Remembers the option so that later refreshes through ShowHelp() stay on the same line.
void SettingsPopupController::ShowHelp(Help option) {
    help = option;
    ShowHelp();
}

void SettingsPopupController::ShowHelp() {
    // A switch's help says what it does as it now stands: "dragging up looks down" only while inverted.
    const engine::GameObject* line = nullptr;
    // If the chosen variant is not set, line stays null and the loop below hides all the help
    // lines that are set.
    switch (help) {
        case Help::InvertLook: line = (SettingsManager::INVERT_LOOK ? invertLookHelp : invertLookHelpOff).Get(); break;
        case Help::LookSpeed: line = lookSpeedHelp.Get(); break;
        case Help::LeftHanded: line = (SettingsManager::LEFT_HANDED ? leftHandedHelp : leftHandedHelpOff).Get(); break;
        case Help::TextSize: line = textSizeHelp.Get(); break;
        case Help::ColourSafe: line = (SettingsManager::COLOUR_SAFE_PEOPLE ? colourSafeHelp : colourSafeHelpOff).Get(); break;
        case Help::Graphics: line = (HighGraphics() ? graphicsHelpHigh : graphicsHelp).Get(); break;
    }
    // Compares objects, not fields, so two fields that share one object agree on whether it is
    // shown.
    for (const auto* each : {&invertLookHelp, &invertLookHelpOff, &lookSpeedHelp, &leftHandedHelp, &leftHandedHelpOff,
                             &textSizeHelp, &colourSafeHelp, &colourSafeHelpOff, &graphicsHelp, &graphicsHelpHigh})
        if (each->Get()) Show(*each, each->Get() == line);
}

// Flips the live value and leaves storing, redrawing and help to SetInvertLook, so a switch and a
// pair of on/off buttons end in the same steps.
void SettingsPopupController::ChangeInvertLook() { SetInvertLook(!SettingsManager::INVERT_LOOK); }

void SettingsPopupController::SetInvertLook(bool invert) {
    SettingsManager::SetInvertLook(invert);
    ShowOptions();
    ShowHelp(Help::InvertLook);
}

// The limits are kept by SetLookSpeed: from 0.5 a press asks for 0.25 and gets 0.5 back. The
// quarter steps are exact in a float, so repeated presses do not drift.
void SettingsPopupController::LookSpeedDown() {
    SettingsManager::SetLookSpeed(SettingsManager::LOOK_SPEED - SettingsManager::kLookSpeedStep);
    ShowOptions();
    ShowHelp(Help::LookSpeed);
}

// At the top, 2.0 asks for 2.25 and stays at 2.0; the row is still redrawn and its help shown.
void SettingsPopupController::LookSpeedUp() {
    SettingsManager::SetLookSpeed(SettingsManager::LOOK_SPEED + SettingsManager::kLookSpeedStep);
    ShowOptions();
    ShowHelp(Help::LookSpeed);
}

void SettingsPopupController::ChangeLeftHanded() { SetLeftHanded(!SettingsManager::LEFT_HANDED); }

void SettingsPopupController::SetLeftHanded(bool leftHanded) {
    SettingsManager::SetLeftHanded(leftHanded);
    ShowOptions();
    ShowHelp(Help::LeftHanded);
}

// Steps through the offered sizes and wraps: 100 to 125, 125 to 150, and 150, at index 2, to index
// 3 % 3 = 0, which is 100. A current size not in the list would go to the first one.
void SettingsPopupController::ChangeTextSize() {
    const auto& sizes = SettingsManager::kTextSizes;
    int next = sizes[0];
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        if (sizes[i] == SettingsManager::TEXT_SIZE) next = sizes[(i + 1) % std::size(sizes)];
    SetTextSize(next);
}

// The row is drawn from TEXT_SIZE, not from percent, so a size that is not offered shows as the
// 100 that was stored instead.
void SettingsPopupController::SetTextSize(int percent) {
    SettingsManager::SetTextSize(percent);
    ShowOptions();
    ShowHelp(Help::TextSize);
}

void SettingsPopupController::ClosePopup() {
    // The rows sit inside the popup's own window; the whole popup goes, not just them.
    engine::GameObject* popup = &gameObject();
    // The walk starts at this object itself and stops at the nearest SettingsPopupRoot. With none
    // on the way up, only this controller's own object is destroyed.
    for (engine::GameObject* o = popup; o; o = o->parent())
        if (o->GetComponent<SettingsPopupRoot>()) {
            popup = o;
            break;
        }
    engine::Object::Destroy(popup);
}

// The row and the help read the renderer's quality, so they show what is in force after the call,
// not the argument.
void SettingsPopupController::SetGraphics(bool high) {
    SettingsManager::SetHighGraphics(high);
    ShowOptions();
    ShowHelp(Help::Graphics);
}

void SettingsPopupController::ChangeColourSafePeople() { SetColourSafePeople(!SettingsManager::COLOUR_SAFE_PEOPLE); }

void SettingsPopupController::SetColourSafePeople(bool safe) {
    SettingsManager::SetColourSafePeople(safe);
    ShowOptions();
    ShowHelp(Help::ColourSafe);
}

// Sets exactly 1.0, the one value that Start and Stored take as on.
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

// Despite the name this flips the state: called while blood is on, it turns it off.
void SettingsPopupController::changeBloodOn() {
    toggle = !toggle;
    ShowBlood(toggle);
    SettingsManager::SetBloodStatus(toggle);
}

// Does nothing when the state already matches, which makes it fit for separate on and off buttons;
// pressing "on" twice leaves blood on.
void SettingsPopupController::SetBlood(bool on) {
    if (toggle != on) changeBloodOn();
}

// Uses the reference in blood if there is one and searches by name only while it is empty. The
// result is kept, so hiding the icon does not lead to a new search.
engine::GameObject* SettingsPopupController::BloodIcon() {
    if (!blood) blood = engine::GameObject::Find("BloodIconOn");
    return blood.Get();
}

// The two objects are opposites: BloodObject appears while blood is off, the icon while it is on.
void SettingsPopupController::ShowBlood(bool on) {
    Show(BloodObject, !on);
    if (engine::GameObject* icon = BloodIcon()) icon->SetActive(on);
}

// The strings are independent of the C++ names: renaming a member leaves its registered name as it
// was.
void SettingsPopupController::Register(engine::TypeBuilder<SettingsPopupController>& t) {
    t.Field("musicOn", &SettingsPopupController::musicOn);
    t.Field("musicOff", &SettingsPopupController::musicOff);
    t.Field("soundOn", &SettingsPopupController::soundOn);
    t.Field("soundOff", &SettingsPopupController::soundOff);
    t.Field("BloodObject", &SettingsPopupController::BloodObject);
    t.Field("blood", &SettingsPopupController::blood);
    // Start overwrites toggle with the blood setting, so a value given through this field does not
    // last beyond it.
    t.Field("toggle", &SettingsPopupController::toggle);
    t.Method("MusicOn", &SettingsPopupController::MusicOn);
    t.Method("MusicOFF", &SettingsPopupController::MusicOFF);
    t.Method("SoundOn", &SettingsPopupController::SoundOn);
    t.Method("SoundOFF", &SettingsPopupController::SoundOFF);
    t.Method("changeBloodOn", &SettingsPopupController::changeBloodOn);
    t.Method("SetBlood", &SettingsPopupController::SetBlood);
    t.Field("invertLookOn", &SettingsPopupController::invertLookOn);
    t.Field("invertLookOff", &SettingsPopupController::invertLookOff);
    t.Field("leftHandedOn", &SettingsPopupController::leftHandedOn);
    t.Field("leftHandedOff", &SettingsPopupController::leftHandedOff);
    t.Field("colourSafeOn", &SettingsPopupController::colourSafeOn);
    t.Field("graphicsLow", &SettingsPopupController::graphicsLow);
    t.Field("graphicsHigh", &SettingsPopupController::graphicsHigh);
    t.Field("graphicsHelp", &SettingsPopupController::graphicsHelp);
    t.Field("graphicsHelpHigh", &SettingsPopupController::graphicsHelpHigh);
    t.Field("colourSafeOff", &SettingsPopupController::colourSafeOff);
    t.Field("lookSpeedValue", &SettingsPopupController::lookSpeedValue);
    t.Field("textSizeValue", &SettingsPopupController::textSizeValue);
    t.Field("invertLookHelp", &SettingsPopupController::invertLookHelp);
    t.Field("lookSpeedHelp", &SettingsPopupController::lookSpeedHelp);
    t.Field("leftHandedHelp", &SettingsPopupController::leftHandedHelp);
    t.Field("textSizeHelp", &SettingsPopupController::textSizeHelp);
    t.Field("colourSafeHelp", &SettingsPopupController::colourSafeHelp);
    t.Field("invertLookHelpOff", &SettingsPopupController::invertLookHelpOff);
    t.Field("leftHandedHelpOff", &SettingsPopupController::leftHandedHelpOff);
    t.Field("colourSafeHelpOff", &SettingsPopupController::colourSafeHelpOff);
    t.Field("textSize100", &SettingsPopupController::textSize100);
    t.Field("textSize125", &SettingsPopupController::textSize125);
    t.Field("textSize150", &SettingsPopupController::textSize150);
    t.Method("ChangeInvertLook", &SettingsPopupController::ChangeInvertLook);
    t.Method("LookSpeedDown", &SettingsPopupController::LookSpeedDown);
    t.Method("LookSpeedUp", &SettingsPopupController::LookSpeedUp);
    t.Method("ChangeLeftHanded", &SettingsPopupController::ChangeLeftHanded);
    t.Method("ChangeTextSize", &SettingsPopupController::ChangeTextSize);
    t.Method("ChangeColourSafePeople", &SettingsPopupController::ChangeColourSafePeople);
    t.Method("SetInvertLook", &SettingsPopupController::SetInvertLook);
    t.Method("SetLeftHanded", &SettingsPopupController::SetLeftHanded);
    t.Method("SetTextSize", &SettingsPopupController::SetTextSize);
    t.Method("SetColourSafePeople", &SettingsPopupController::SetColourSafePeople);
    t.Method("SetGraphics", &SettingsPopupController::SetGraphics);
    t.Method("ClosePopup", &SettingsPopupController::ClosePopup);
}

}  // namespace game
