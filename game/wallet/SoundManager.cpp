// Volumes are applied in Awake, before the first frame, so music stored off is never heard at start-up.
#include "game/wallet/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

namespace {
float Sane(const char* key, float value) {
    if (value >= 0.0f && value <= 1.0f) return value;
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
}

void SoundManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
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
    if (City) City->SetVolume(otherVolume);
    if (Shoot) Shoot->SetVolume(otherVolume);
}

void SoundManager::Register(engine::TypeBuilder<SoundManager>& t) {
    t.Field("Theme", &SoundManager::Theme);
    t.Field("City", &SoundManager::City);
    t.Field("Shoot", &SoundManager::Shoot);
}

}  // namespace game
