// The game played headless with scripted stand-in networks: each test says which networks fill, how fast and
// how often they fail, and reads back what was loaded and put on screen.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsSettings.h"
#include "game/ads/HouseAdView.h"
#include "game/ads/QuendaComponents.h"
#include "game/ads/StandInNetworks.h"
#include "tests/scenario/ScenarioFixture.h"

namespace adstest {

/// Which stand-ins bring adverts; loads answer on the next frame and nothing fails unless asked.
struct Fill {
    bool pelmar = false, norvik = false, chastor = false, quenda = false;
};

inline nlohmann::json StandIn(bool fills, float failureRate = 0.0f, float videoSeconds = 1.0f) {
    return {{"loadDelay", 0}, {"fillRate", fills ? 1 : 0}, {"failureRate", failureRate}, {"videoSeconds", videoSeconds}};
}

inline nlohmann::json Settings(Fill fill) {
    return {{"testMode", false},
            {"seed", 7},
            {"Pelmar", {{"gameId", "pelmar-game"}, {"placements", {"video", "rewardedVideo"}}, {"waitLimit", 5},
                        {"standIn", StandIn(fill.pelmar)}}},
            {"Norvik", {{"appId", "nvk-app~1"}, {"bannerId", "nvk/banner"}, {"interstitialId", "nvk/inter"},
                        {"rewardedVideoId", "nvk/video"},
                        {"test", {{"appId", "nvk-test~0"}, {"bannerId", "nvk-test/banner"},
                                  {"interstitialId", "nvk-test/inter"}, {"rewardedVideoId", "nvk-test/video"}}},
                        {"retryFirstDelay", 1}, {"retryMaxDelay", 4}, {"standIn", StandIn(fill.norvik)}}},
            {"Chastor", {{"appId", "chastor-app"}, {"appSignature", "chastor-signature"}, {"standIn", StandIn(fill.chastor)}}},
            {"Quenda", {{"standIn", StandIn(fill.quenda)}}}};
}

class AdsTest : public scenario::ScenarioTest {
protected:
    void TearDown() override {
        scenario::ScenarioTest::TearDown();
        game::ads::AdsSettings::Override(std::nullopt);
        game::ads::AdNetworks::Reset();
        game::QuendaBannerPlugin::orientationOverride.reset();
    }

    /// Launches with these settings and lets the first scene's manager initialise and the first loads answer.
    /// The privacy policy counts as accepted at an earlier launch unless `consented` is false.
    void Start(const nlohmann::json& settings, bool consented = true) {
        // The previous game goes before its networks do.
        driver.reset();
        game.reset();
        game::ads::AdNetworks::Reset();
        game::ads::AdsSettings::Override(settings);
        Launch();
        if (consented) engine::PlayerPrefs::SetInt("PrivacyPolicy", 1);
        Run("frames 2");
        ads = game::AdsManager::Instance;
        ASSERT_NE(ads, nullptr);
        net = game::ads::StandInNetworks::Installed();
        ASSERT_NE(net, nullptr);
    }
    void Start(Fill fill, bool consented = true) { Start(Settings(fill), consented); }

    /// Labels of the house adverts on screen, banners left out unless asked.
    static std::vector<std::string> Shown(bool withBanners = false) {
        std::vector<std::string> labels;
        for (auto* view : engine::FindObjectsOfType<game::ads::HouseAdView>())
            if (!view->IsDestroying() && (withBanners || view->label.find("banner") == std::string::npos))
                labels.push_back(view->label);
        return labels;
    }
    static game::ads::HouseAdView* View(const std::string& label) {
        for (auto* view : engine::FindObjectsOfType<game::ads::HouseAdView>())
            if (!view->IsDestroying() && view->label == label) return view;
        return nullptr;
    }
    game::ads::StandInNorvikInterstitial& NorvikInterstitial() {
        return static_cast<game::ads::StandInNorvikInterstitial&>(*ads->interstitial);
    }

    game::AdsManager* ads = nullptr;
    game::ads::StandInNetworks* net = nullptr;
};

}  // namespace adstest
