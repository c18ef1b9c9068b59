// Reading the ad settings resource, with every value checked against its limits.
#include "game/ads/AdsSettings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/reflect/JsonText.h"

namespace game::ads {
namespace {

// Turns the ad settings JSON into an AdsSettings that starts out filled with defaults. Load picks
// either the overriding JSON or the resource text, FromText parses text, and both routes end in
// FromJson, which walks the network blocks. The text, flag and number helpers write to their
// target only when the key is present and its value passes the check, so a missing key is silent,
// a bad one is logged, and both leave the earlier value standing.
constexpr const char* kResource = "Ads/AdsSettings";

// An empty optional means no override. One that holds JSON null still counts as an override: Load
// passes it to FromJson, which logs an error and returns the defaults.
std::optional<nlohmann::json>& Overridden() {
    static std::optional<nlohmann::json> root;
    return root;
}

void Complain(const std::string& where, const std::string& what) {
    engine::Log::Error("Ads settings (Resources/" + std::string(kResource) + ".json): " + where + ": " + what);
}

void ReadString(const nlohmann::json& j, const char* key, std::string& out, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) return;
    // The type is tested first because get throws when the stored type does not match.
    if (j[key].is_string()) out = j[key].get<std::string>();
    else Complain(where + "." + key, "expected text");
}

void ReadBool(const nlohmann::json& j, const char* key, bool& out, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) return;
    if (j[key].is_boolean()) out = j[key].get<bool>();
    else Complain(where + "." + key, "expected true or false");
}

// Both limits are inclusive, and a value outside them is refused rather than clamped: a fillRate
// of 1.5 against 0..1 leaves out as it was, not at 1.
void ReadNumber(const nlohmann::json& j, const char* key, float& out, float lo, float hi, const std::string& where) {
    if (!j.is_object() || !j.contains(key)) return;
    const auto& v = j[key];
    // NaN has to be stopped here, since both range comparisons below are false for it and would
    // let it through.
    if (!v.is_number() || !std::isfinite(v.get<double>())) return Complain(where + "." + key, "expected a number");
    float f = v.get<float>();
    if (f < lo || f > hi) {
        Complain(where + "." + key, "out of range, kept at " + std::to_string(out));
        return;
    }
    out = f;
}

// Can run more than once on the same struct: keys that a later block leaves out keep what an
// earlier one set.
void ReadStandIn(const nlohmann::json& j, StandInSettings& out, const std::string& where) {
    if (!j.is_object()) return;
    ReadNumber(j, "loadDelay", out.loadDelay, 0.0f, 3600.0f, where);
    ReadNumber(j, "fillRate", out.fillRate, 0.0f, 1.0f, where);
    ReadNumber(j, "failureRate", out.failureRate, 0.0f, 1.0f, where);
    // The lower limit stays above zero because HouseAdView::Open takes a length of 0 as "not a
    // video".
    ReadNumber(j, "videoSeconds", out.videoSeconds, 0.1f, 600.0f, where);
}

void ReadIds(const nlohmann::json& j, NorvikIds& out, const std::string& where) {
    ReadString(j, "appId", out.appId, where);
    ReadString(j, "bannerId", out.bannerId, where);
    ReadString(j, "interstitialId", out.interstitialId, where);
    ReadString(j, "rewardedVideoId", out.rewardedVideoId, where);
}

// A missing member yields a shared static null, so lookups can be nested without checks and the
// readers ignore the result. The reference points into j, which must outlive it.
const nlohmann::json& Member(const nlohmann::json& j, const char* key) {
    static const nlohmann::json none;
    return j.is_object() && j.contains(key) ? j[key] : none;
}

}  // namespace

AdsSettings AdsSettings::FromJson(const nlohmann::json& root, bool headless) {
    AdsSettings s;
    if (!root.is_object()) {
        Complain("the file", "expected an object; every network stays at its defaults");
        return s;
    }
    ReadBool(root, "testMode", s.testMode, "");
    const auto& pelmar = Member(root, "Pelmar");
    ReadString(pelmar, "gameId", s.pelmarGameId, "Pelmar");
    ReadBool(pelmar, "supported", s.pelmarSupported, "Pelmar");
    ReadNumber(pelmar, "waitLimit", s.pelmarWaitLimit, 0.1f, 3600.0f, "Pelmar");
    if (const auto& list = Member(pelmar, "placements"); list.is_array()) {
        for (const auto& name : list)
            if (name.is_string()) s.pelmarPlacements.push_back(name.get<std::string>());
            else Complain("Pelmar.placements", "expected names");
    }
    if (const auto& list = Member(pelmar, "rewardedPlacements"); list.is_array()) {
        // The built-in default is dropped only once the file supplies an array. An empty array
        // therefore means no placement pays a reward, while a missing key keeps "rewardedVideo".
        s.pelmarRewardedPlacements.clear();
        for (const auto& name : list)
            if (name.is_string()) s.pelmarRewardedPlacements.push_back(name.get<std::string>());
            else Complain("Pelmar.rewardedPlacements", "expected names");
    }
    ReadStandIn(Member(pelmar, "standIn"), s.pelmar, "Pelmar.standIn");
    const auto& norvik = Member(root, "Norvik");
    ReadIds(norvik, s.norvik, "Norvik");
    ReadIds(Member(norvik, "test"), s.norvikTest, "Norvik.test");
    ReadStandIn(Member(norvik, "standIn"), s.norvikStandIn, "Norvik.standIn");
    ReadNumber(norvik, "retryFirstDelay", s.retryFirstDelay, 0.01f, 3600.0f, "Norvik");
    // The lower limit is the first delay read on the line above, so the order matters: 5 followed
    // by a maximum of 3 rejects the 3 and keeps 64.
    ReadNumber(norvik, "retryMaxDelay", s.retryMaxDelay, s.retryFirstDelay, 86400.0f, "Norvik");
    const auto& chastor = Member(root, "Chastor");
    ReadString(chastor, "appId", s.chastorAppId, "Chastor");
    ReadString(chastor, "appSignature", s.chastorAppSignature, "Chastor");
    ReadStandIn(Member(chastor, "standIn"), s.chastor, "Chastor.standIn");
    ReadStandIn(Member(Member(root, "Quenda"), "standIn"), s.quenda, "Quenda.standIn");
    if (root.contains("seed")) {
        if (root["seed"].is_number_unsigned()) s.seed = root["seed"].get<std::uint32_t>();
        else Complain("seed", "expected a whole number >= 0");
    }
    // Runs after the network blocks so that its values win. A block with only fillRate changes
    // that rate for all four networks and leaves each one's own loadDelay alone.
    if (headless && root.contains("headless")) {
        for (StandInSettings* each : {&s.pelmar, &s.norvikStandIn, &s.chastor, &s.quenda})
            ReadStandIn(root["headless"], *each, "headless");
    }
    return s;
}

AdsSettings AdsSettings::FromText(std::string_view text, bool headless) {
    std::string error;
    std::optional<nlohmann::json> root = engine::ParseJson(text, error);
    if (!root) {
        Complain("the file", "not valid JSON (" + error + "); every network stays at its defaults");
        return {};
    }
    return FromJson(*root, headless);
}

AdsSettings AdsSettings::Load() {
    const bool headless = engine::Application::IsHeadless();
    // An override is already parsed, so it skips the text reader but still gets the same value
    // checks and headless block.
    if (Overridden()) return FromJson(*Overridden(), headless);
    std::optional<std::string> text = engine::Resources::LoadText(kResource);
    if (!text) {
        Complain("the file", "missing; every network stays at its defaults");
        return {};
    }
    return FromText(*text, headless);
}

// Takes effect at the next Load; settings already handed out are separate values and do not
// change.
void AdsSettings::Override(std::optional<nlohmann::json> root) { Overridden() = std::move(root); }

}  // namespace game::ads
