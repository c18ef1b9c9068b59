// The three small Quenda components: banner reload on rotation, the back key, and the stand-alone variant
// that drives only that network.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class AdsManager;

/// Reloads the Quenda banners when the screen turns between landscape and portrait.
class QuendaBannerPlugin : public engine::Component {
public:
    std::string currentOrientation;  ///< "Landscape", "Portrait" or empty.

    /// Tests and platforms that know better: the orientation name to report instead of the screen's shape.
    static inline std::optional<std::string> orientationOverride;
    /// The device's orientation ("LandscapeLeft", "Portrait", ...).
    static std::string DeviceOrientation();
    /// The name of the current screen orientation ("Landscape", "Portrait", or another name).
    static std::string ScreenOrientation();

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<QuendaBannerPlugin>& t);
};

/// The back key for Quenda: the network may take the press (to close its advert); otherwise the game quits.
/// It keeps out of scenes whose own controllers answer the back key, so one press never does two things.
class QuendaBackPlugin : public engine::Component {
public:
    /// Component types that answer the back key themselves; a scene holding one keeps this plugin idle.
    std::vector<std::string> BackKeyOwners{"MainMenuController", "WeaponScreenController", "MissionScreenController",
                                           "PlayScreenController"};

    void exit();
    bool Idle() const { return idle; }

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<QuendaBackPlugin>& t);

private:
    bool idle = false;
};

/// A stand-alone variant that drives only Quenda. Its listener has no subscribers, so its videos pay nobody.
class QuendaAdsManager : public engine::Component {
public:
    engine::Ref<AdsManager> videoListener;

    void ShowTopBanner();
    void ShowBottomBanner();
    void HideTopBanner();
    void HideBottomBanner();
    void ShowRewardedVedioAd_Quenda();
    void ShowInterstitialAd_Quenda();
    void onVideoCompleted() {}

    void Start() override;
    void Update() override;

    static void Register(engine::TypeBuilder<QuendaAdsManager>& t);

private:
    bool splashAsked = false;
};

}  // namespace game
