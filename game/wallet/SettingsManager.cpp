// Blood on unless the store says otherwise; any stored value but 1 means off. The play options beside it
// keep their defaults unless the player changed them.
#include "game/wallet/SettingsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"

namespace game {

namespace {
// Membership is exact: 125 passes, 120 does not and is not rounded to a neighbour.
bool IsTextSize(int percent) {
    return std::find(std::begin(SettingsManager::kTextSizes), std::end(SettingsManager::kTextSizes), percent) !=
           std::end(SettingsManager::kTextSizes);
}

// A missing key reads as 0, so it is off without a warning; a stored 2 is also off, but logged.
bool ReadFlag(const char* key) {
    const int v = engine::PlayerPrefs::GetInt(key, 0);
    if (v != 0 && v != 1) engine::Log::Warning(std::string("SettingsManager: \"") + key + "\" holds " + std::to_string(v) + "; read as off");
    return v == 1;
}
}  // namespace

// Blood does not go through ReadFlag because its default is on: a missing key must read as 1, and
// a stray value turns it off without a log line.
void SettingsManager::Awake() {
    IS_BLOOD_ACTIVE = engine::PlayerPrefs::GetInt("bloodactive", 1) == 1;
    LoadOptions();
}

void SettingsManager::LoadOptions() {
    INVERT_LOOK = ReadFlag("InvertLook");
    LEFT_HANDED = ReadFlag("LeftHanded");
    COLOUR_SAFE_PEOPLE = ReadFlag("ColourSafePeople");

    // A stored speed out of range is replaced by 1, not clamped: 2.5 in the store loads as 1,
    // while SetLookSpeed(2.5) keeps 2. The finite test is needed because not-a-number passes both
    // range comparisons.
    const float speed = engine::PlayerPrefs::GetFloat("LookSpeed", 1.0f);
    if (!std::isfinite(speed) || speed < kMinLookSpeed || speed > kMaxLookSpeed) {
        engine::Log::Warning("SettingsManager: \"LookSpeed\" holds " + std::to_string(speed) + "; read as 1");
        LOOK_SPEED = 1.0f;
    } else {
        LOOK_SPEED = speed;
    }

    int size = engine::PlayerPrefs::GetInt("TextSize", 100);
    if (!IsTextSize(size)) {
        engine::Log::Warning("SettingsManager: \"TextSize\" holds " + std::to_string(size) + "; read as 100");
        size = 100;
    }
    TEXT_SIZE = size;
    // The static value alone changes nothing on screen; the scale has to be pushed to the text
    // class, 125 becoming 1.25.
    engine::ui::Text::SetGlobalScale(static_cast<float>(TEXT_SIZE) / 100.0f);

    // -1 stands for "never picked", so it selects the device's default without a warning, while
    // any other stray number is logged first.
    const int graphics = engine::PlayerPrefs::GetInt("Graphics", -1);
    if (graphics == 0 || graphics == 1) {
        engine::render::Graphics::SetQuality(graphics ? engine::render::GraphicsQuality::High : engine::render::GraphicsQuality::Low);
    } else {
        if (graphics != -1)
            engine::Log::Warning("SettingsManager: \"Graphics\" holds " + std::to_string(graphics) + "; the device's default is used");
        engine::render::Graphics::UseDeviceDefault();
    }
}

void SettingsManager::SetBloodStatus(bool isActive) {
    engine::PlayerPrefs::SetInt("bloodactive", isActive ? 1 : 0);
    IS_BLOOD_ACTIVE = isActive;
}

void SettingsManager::SetInvertLook(bool invert) {
    engine::PlayerPrefs::SetInt("InvertLook", invert ? 1 : 0);
    INVERT_LOOK = invert;
}

void SettingsManager::SetLookSpeed(float speed) {
    // This must come before the clamp, which would hand not-a-number straight back. Infinity also
    // becomes 1 here, not the upper limit.
    if (!std::isfinite(speed)) speed = 1.0f;
    speed = std::clamp(speed, kMinLookSpeed, kMaxLookSpeed);
    engine::PlayerPrefs::SetFloat("LookSpeed", speed);
    LOOK_SPEED = speed;
}

void SettingsManager::SetLeftHanded(bool leftHanded) {
    engine::PlayerPrefs::SetInt("LeftHanded", leftHanded ? 1 : 0);
    LEFT_HANDED = leftHanded;
}

void SettingsManager::SetTextSize(int percent) {
    // Checked before storing, so the store, TEXT_SIZE and the global scale all receive the same
    // offered size.
    if (!IsTextSize(percent)) {
        engine::Log::Warning("SettingsManager: text size " + std::to_string(percent) + "% is not offered; 100% is used");
        percent = 100;
    }
    engine::PlayerPrefs::SetInt("TextSize", percent);
    TEXT_SIZE = percent;
    engine::ui::Text::SetGlobalScale(static_cast<float>(percent) / 100.0f);
}

void SettingsManager::SetColourSafePeople(bool safe) {
    engine::PlayerPrefs::SetInt("ColourSafePeople", safe ? 1 : 0);
    COLOUR_SAFE_PEOPLE = safe;
}

// No static copy is kept here, unlike the other options; whoever needs the current state asks the
// renderer for its quality.
void SettingsManager::SetHighGraphics(bool high) {
    engine::PlayerPrefs::SetInt("Graphics", high ? 1 : 0);
    engine::render::Graphics::SetQuality(high ? engine::render::GraphicsQuality::High : engine::render::GraphicsQuality::Low);
}

void SettingsManager::Register(engine::TypeBuilder<SettingsManager>&) {}

}  // namespace game
