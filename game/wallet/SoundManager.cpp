// Volumes are applied in Awake, before the first frame, so music stored off is never heard at start-up.
// The manager also follows every button press, so each one gives the same soft tap.
#include "game/wallet/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Selectable.h"

namespace game {

namespace {
// Keeps two volumes, one for the music and one for the other sounds, the same in the preference
// store, the fields and the audio sources. Each setter bounds its value through Sane, keeps it,
// stores it and then lets Apply hand both volumes to the sources. Awake sends the stored values
// through the same setters, so an out-of-range stored value is also corrected in the store. Sounds
// are named by pointers to members, which lets Play, Stop and Apply share one way of reaching a
// source that may not be set.
float Sane(const char* key, float value) {
    if (value >= 0.0f && value <= 1.0f) return value;
    // NaN fails both comparisons above and would pass through std::clamp unchanged, so it becomes
    // full volume here; 1.7 becomes 1 and -0.2 becomes 0.
    float sane = std::isnan(value) ? 1.0f : std::clamp(value, 0.0f, 1.0f);
    engine::Log::Warning(std::string(key) + " " + std::to_string(value) + " is outside 0..1; using " + std::to_string(sane));
    return sane;
}
}  // namespace

void SoundManager::Awake() {
    Instance = this;
    SetMusicVolume(engine::PlayerPrefs::GetFloat("MusicVolume", 1.0f));
    SetOtherVolume(engine::PlayerPrefs::GetFloat("OtherVolume", 1.0f));
    Apply();
    engine::ui::Button::Clicked.Subscribe(this, &SoundManager::ButtonClicked);
}

void SoundManager::OnDestroy() {
    // The event belongs to the Button class, not to one button, so a subscription left behind
    // would call into a destroyed manager.
    engine::ui::Button::Clicked.Unsubscribe(this, &SoundManager::ButtonClicked);
    // Cleared only while it still points here, so a manager that woke later keeps its place.
    if (Instance == this) Instance = nullptr;
}

void SoundManager::ButtonClicked(engine::ui::Button&) { Play(&SoundManager::Tap); }

// The music is left out because it has its own volume. The array size must match the list: a
// missing entry would be a null member pointer, which Apply would then dereference.
std::array<SoundManager::Sound, 12> SoundManager::Others() const {
    return {&SoundManager::City,       &SoundManager::Shoot,        &SoundManager::Bolt,
            &SoundManager::Reload,     &SoundManager::ImpactBody,   &SoundManager::ImpactGround,
            &SoundManager::ImpactWall, &SoundManager::Panic,        &SoundManager::SlowMotion,
            &SoundManager::Tap,        &SoundManager::Success,      &SoundManager::Failure};
}

void SoundManager::Play(Sound sound, float delay) {
    engine::AudioSource* source = (this->*sound).Get();
    // A loop that plays already goes on: starting it again would jump back to its beginning.
    if (source && !(source->loop && source->isPlaying())) source->PlayDelayed(delay);
}

void SoundManager::Stop(Sound sound) {
    if (engine::AudioSource* source = (this->*sound).Get()) source->Stop();
}

void SoundManager::StopStreetSounds() {
    for (Sound sound : {&SoundManager::Bolt, &SoundManager::Reload, &SoundManager::ImpactBody, &SoundManager::ImpactGround,
                        &SoundManager::ImpactWall, &SoundManager::Panic, &SoundManager::SlowMotion})
        Stop(sound);
}

void SoundManager::SetMusicVolume(float value) {
    musicVolume = Sane("MusicVolume", value);
    engine::PlayerPrefs::SetFloat("MusicVolume", musicVolume);
    Apply();
}

void SoundManager::SetOtherVolume(float value) {
    otherVolume = Sane("OtherVolume", value);
    engine::PlayerPrefs::SetFloat("OtherVolume", otherVolume);
    Apply();
}

void SoundManager::Apply() {
    if (Theme) Theme->SetVolume(musicVolume);
    for (Sound sound : Others())
        if (engine::AudioSource* source = (this->*sound).Get()) source->SetVolume(otherVolume);
}

void SoundManager::Register(engine::TypeBuilder<SoundManager>& t) {
    t.Field("Theme", &SoundManager::Theme);
    t.Field("City", &SoundManager::City);
    t.Field("Shoot", &SoundManager::Shoot);
    t.Field("Bolt", &SoundManager::Bolt);
    t.Field("Reload", &SoundManager::Reload);
    t.Field("ImpactBody", &SoundManager::ImpactBody);
    t.Field("ImpactGround", &SoundManager::ImpactGround);
    t.Field("ImpactWall", &SoundManager::ImpactWall);
    t.Field("Panic", &SoundManager::Panic);
    t.Field("SlowMotion", &SoundManager::SlowMotion);
    t.Field("Tap", &SoundManager::Tap);
    t.Field("Success", &SoundManager::Success);
    t.Field("Failure", &SoundManager::Failure);
}

}  // namespace game
