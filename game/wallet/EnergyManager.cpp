// The energy refill runs on the wall clock: a stamp under "PrevDatee" marks where the running interval
// began, so time spent away is credited at start-up and on resume.
#include "game/wallet/EnergyManager.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Culture.h"
#include "engine/platform/DateTime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldCodec.h"

namespace game {

namespace {
constexpr const char* kEnergyKey = "UserEnergy";
constexpr const char* kStampKey = "PrevDatee";
constexpr const char* kNoStamp = "nope";
// The same moment in a form no culture changes, read first: a player who switches the phone's language
// would otherwise lose the time away.
constexpr const char* kNeutralStampKey = "PrevDateeUtc";

void WriteStamp(const engine::DateTime& t) {
    if (t.year < 1000 || t.year > 9999) {
        engine::Log::Warning("the clock reads the year " + std::to_string(t.year) + "; no refill stamp is written");
        return;
    }
    engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
    engine::PlayerPrefs::SetString(kStampKey, engine::Culture::Device().FormatDateTime(t));
    engine::PlayerPrefs::SetString(kNeutralStampKey, t.ToIso());
}

void ClearStamp() {
    engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
    engine::PlayerPrefs::DeleteKey(kStampKey);
    engine::PlayerPrefs::DeleteKey(kNeutralStampKey);
}

/// The stored stamp: the neutral form first, then the device culture, then every other known culture (a
/// store written before the neutral key, on a phone whose language changed since). A reading in the future
/// is passed over for the next culture's.
std::optional<engine::DateTime> ReadStamp(const std::string& text, double nowSeconds) {
    if (auto neutral = engine::DateTime::ParseIso(engine::PlayerPrefs::GetString(kNeutralStampKey, ""))) return neutral;
    std::optional<engine::DateTime> future;
    auto fits = [&](const engine::Culture& culture) -> std::optional<engine::DateTime> {
        auto read = culture.ParseDateTime(text);
        if (read && read->ToSeconds() > nowSeconds) {
            if (!future) future = read;
            return std::nullopt;
        }
        return read;
    };
    if (auto read = fits(engine::Culture::Device())) return read;
    for (const engine::Culture& culture : engine::Culture::Known()) {
        if (&culture == &engine::Culture::Device()) continue;
        if (auto read = fits(culture)) {
            engine::Log::Info("PrevDatee \"" + text + "\" read in culture " + culture.Name());
            return read;
        }
    }
    return future;
}

std::string Number(double value) { return engine::Culture::Device().FormatNumber(static_cast<float>(value)); }
}  // namespace

// Each change of the energy is one commit with the stamp that goes with it: a kill between a credited unit and
// its moved stamp would credit the same time again at the next start.
void EnergyManager::Awake() {
    engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
    std::int32_t stored = engine::PlayerPrefs::GetInt(kEnergyKey, MaxEnergy);
    if (stored < 0) {
        engine::Log::Warning("UserEnergy " + std::to_string(stored) + " is below 0; taken as 0");
        stored = 0;
    }
    SetEnergy(stored);
    CheckRefill();
}

void EnergyManager::OnApplicationPause(bool paused) {
    if (!paused) CheckRefill();
}

void EnergyManager::SetEnergy(std::int32_t value) {
    engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
    energy = value;
    if (value >= MaxEnergy) {
        CancelInvoke(&EnergyManager::AddEnergy);
        RemainingTime = 0;
        engine::PlayerPrefs::SetString(kStampKey, kNoStamp);
        engine::PlayerPrefs::DeleteKey(kNeutralStampKey);
        energy = MaxEnergy;
    }
    engine::PlayerPrefs::SetInt(kEnergyKey, energy);
    EnergyChanged.Raise(energy);
}

void EnergyManager::PlayGame() {
    if (energy <= 0) {
        engine::Log::Warning("PlayGame with no energy left: nothing spent");
        return;
    }
    engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
    SetEnergy(energy - 1);
    CheckRefill();
}

void EnergyManager::CheckRefill() {
    if (energy >= MaxEnergy) return ClearStamp();
    engine::PrefStore::Batch together(engine::PlayerPrefs::Store());

    const double nowSeconds = engine::WallClock::NowSeconds();
    const engine::DateTime now = engine::DateTime::FromSeconds(static_cast<std::int64_t>(std::floor(nowSeconds)));
    std::string text = engine::PlayerPrefs::GetString(kStampKey, kNoStamp);
    std::optional<engine::DateTime> stamp;
    if (text == kNoStamp) {
        WriteStamp(now);
        stamp = now;
    } else {
        stamp = ReadStamp(text, nowSeconds);
        // A stamp no known culture reads, or one ahead of a clock that was set back, would stop the refill or
        // take energy away; the interval starts over instead.
        if (!stamp) {
            engine::Log::Warning("PrevDatee \"" + text + "\" cannot be read in culture " +
                                 engine::Culture::Device().Name() + "; the refill interval starts now");
        } else if (stamp->ToSeconds() > nowSeconds) {
            engine::Log::Warning("PrevDatee \"" + text + "\" lies in the future; the refill interval starts now");
            stamp.reset();
        }
        if (!stamp) {
            WriteStamp(now);
            stamp = now;
        }
    }

    double interval = EnergyAddInterval;
    if (!(interval > 0)) {
        engine::Log::Warning("EnergyAddInterval " + Number(interval) + " is not a positive number of minutes; using 10");
        interval = EnergyAddInterval = 10.0f;
    }
    const double elapsed = (nowSeconds - static_cast<double>(stamp->ToSeconds())) / 60.0;
    // More units than the room left cannot count, and capping keeps a clock moved by decades within int. The
    // room is measured from the energy held, so a damaged negative value still fills up with time.
    const double due = std::floor(elapsed / interval);
    const double room = static_cast<double>(MaxEnergy) - static_cast<double>(energy);
    const auto units = static_cast<std::int64_t>(std::clamp(due, 0.0, room));
    SetEnergy(static_cast<std::int32_t>(energy + units));
    const double remainder = elapsed - due * interval;
    if (units > 0) {
        engine::Log::Debug("last " + Number(remainder));
        if (energy < MaxEnergy) {
            const auto start = static_cast<std::int64_t>(std::floor(nowSeconds - remainder * 60.0));
            WriteStamp(engine::DateTime::FromSeconds(start));
            engine::Log::Debug("new last " + Number((nowSeconds - static_cast<double>(start)) / 60.0));
        } else {
            ClearStamp();
        }
    }
    if (energy < MaxEnergy) {
        CancelInvoke(&EnergyManager::AddEnergy);
        const auto delay = static_cast<float>((interval - remainder) * 60.0);
        RemainingTime = static_cast<std::int32_t>(std::nearbyint(delay));
        Invoke(&EnergyManager::AddEnergy, delay);
    }
}

void EnergyManager::AddEnergy() {
    engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
    SetEnergy(energy + 1);
    const engine::DateTime now = engine::WallClock::Now();
    engine::Log::Debug("added on: " + engine::Culture::Device().FormatDateTime(now));
    WriteStamp(now);
    if (energy < MaxEnergy) {
        const float delay = EnergyAddInterval * 60.0f;
        RemainingTime = static_cast<std::int32_t>(std::nearbyint(delay));
        CancelInvoke(&EnergyManager::AddEnergy);
        Invoke(&EnergyManager::AddEnergy, delay);
    } else {
        ClearStamp();
    }
}

void EnergyManager::Register(engine::TypeBuilder<EnergyManager>& t) {
    t.Field("EnergyAddInterval", &EnergyManager::EnergyAddInterval);
    t.Field("MaxEnergy", &EnergyManager::MaxEnergy);
    t.Method("PlayGame", &EnergyManager::PlayGame);
    t.Method("AddEnergy", &EnergyManager::AddEnergy);
}

}  // namespace game
