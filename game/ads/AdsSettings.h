// The ad settings resource (Resources/Ads/AdsSettings.json): ids, the test flag, the Chastor signature and how
// each local stand-in network behaves. Nothing of this is a constant in code.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game::ads {

/// How one stand-in network answers: how long a load takes, how often it fills, how often it fails outright.
struct StandInSettings {
    float loadDelay = 2.0f;     ///< Real seconds from a load request to its answer. [Limit: >= 0]
    float fillRate = 1.0f;      ///< Chance that a load that did not fail brings an advert. [Limit: 0..1]
    float failureRate = 0.0f;   ///< Chance that a load fails with a network error. [Limit: 0..1]
    float videoSeconds = 6.0f;  ///< Length of a house video; the reward is earned at its end. [Limit: > 0]
};

struct NorvikIds {
    std::string appId, bannerId, interstitialId, rewardedVideoId;
};

struct AdsSettings {
    bool testMode = false;
    std::string pelmarGameId;
    std::vector<std::string> pelmarPlacements;  ///< The placements the network keeps loaded.
    /// The placements whose videos earn a reward; the others are skippable videos that pay nothing.
    std::vector<std::string> pelmarRewardedPlacements{"rewardedVideo"};
    bool pelmarSupported = true;
    /// How long a rewarded request waits for Pelmar's video before it gives up. Real seconds. [Limit: > 0]
    float pelmarWaitLimit = 30.0f;  ///< A platform without the network leaves it out silently.
    NorvikIds norvik;
    NorvikIds norvikTest;  ///< The network's published test ids, used when testMode is on.
    std::string chastorAppId, chastorAppSignature;
    StandInSettings pelmar, norvikStandIn, chastor, quenda;
    std::uint32_t seed = 1;  ///< Names the stand-ins' fill and failure rolls; with the run's seed they repeat.
    /// Norvik interstitial reloads after a failed load: the first wait, doubled after each failure up to the cap.
    float retryFirstDelay = 1.0f;  ///< Real seconds. [Limit: > 0]
    float retryMaxDelay = 64.0f;   ///< Real seconds. [Limit: >= retryFirstDelay]

    /// The settings resource, read once per call; a missing or broken file gives the defaults with a logged
    /// error. Headless runs apply the file's "headless" block over every network (automation sees no fill
    /// unless a test asks for it).
    static AdsSettings Load();
    /// Reads settings from JSON text of the resource's form; stray values are logged and left at their defaults.
    static AdsSettings FromJson(const nlohmann::json& root, bool headless);
    /// The resource's text through the bounded JSON reader every loader uses; text it refuses gives the defaults.
    static AdsSettings FromText(std::string_view text, bool headless);
    /// Tests: use this JSON instead of the resource until cleared (std::nullopt).
    static void Override(std::optional<nlohmann::json> root);
};

}  // namespace game::ads
