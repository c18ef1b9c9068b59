// The Quenda companions of the ad manager.
#include "game/ads/QuendaComponents.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/reflect/FieldCodec.h"
#include "game/ads/AdNetworks.h"
#include "game/ads/AdsManager.h"
#include "game/ads/PrivacyConsent.h"

namespace game {
namespace {

/// The network, once the player has accepted the privacy policy: before it the companions ask nothing of it.
ads::QuendaNetwork* Quenda() { return PrivacyConsent::Given() ? ads::AdNetworks::Current().quenda.get() : nullptr; }

}  // namespace

// ---------------------------------------------------------------- banner plugin

std::string QuendaBannerPlugin::DeviceOrientation() {
    // "Landscape" is translated because Start compares against "LandscapeLeft"; other override
    // values pass through unchanged. Without an override, a square screen counts as landscape.
    if (orientationOverride) return *orientationOverride == "Landscape" ? "LandscapeLeft" : *orientationOverride;
    glm::vec2 size = engine::Input::ScreenSize();
    return size.x >= size.y ? "LandscapeLeft" : "Portrait";
}

std::string QuendaBannerPlugin::ScreenOrientation() {
    if (orientationOverride) return *orientationOverride;
    glm::vec2 size = engine::Input::ScreenSize();
    return size.x >= size.y ? "Landscape" : "Portrait";
}

// A device value other than the two tested here leaves currentOrientation at what the field
// already held.
void QuendaBannerPlugin::Start() {
    const std::string device = DeviceOrientation();
    if (device == "LandscapeLeft") currentOrientation = "Landscape";
    else if (device == "Portrait") currentOrientation = "Portrait";
}

void QuendaBannerPlugin::Update() {
    const std::string now = ScreenOrientation();
    // Both the old and the new value must be one of the two known names, so an empty or unknown
    // orientation on either side never counts as a turn.
    const bool turned = (now == "Landscape" && currentOrientation == "Portrait") ||
                        (now == "Portrait" && currentOrientation == "Landscape");
    if (!turned) return;
    // Stored before the consent check, so a turn made without consent is noted once and not acted
    // on again when consent arrives.
    currentOrientation = now;
    ads::QuendaNetwork* quenda = Quenda();
    if (!quenda) return;
    for (ads::AdPosition position : {ads::AdPosition::Bottom, ads::AdPosition::Top}) {
        // Only positions that already carry a banner are rebuilt for the new orientation; a turn
        // never brings up a banner nobody asked for.
        if (!quenda->BannerExists(position)) continue;
        quenda->RemoveBanner(position);
        quenda->AddBanner(position);
    }
}

void QuendaBannerPlugin::Register(engine::TypeBuilder<QuendaBannerPlugin>& t) {
    t.Field("currentOrientation", &QuendaBannerPlugin::currentOrientation);
}

// ---------------------------------------------------------------- back plugin

void QuendaBackPlugin::Start() {
    // Looks for a component whose registered type name equals an entry in BackKeyOwners. The first
    // match makes the plugin idle and returns before the interstitial is requested. The search
    // runs once, so owners created later are not noticed.
    for (engine::GameObject* object : engine::AllGameObjects(true)) {
        for (const auto& component : object->components()) {
            const std::string& name = component->type().name;
            for (const std::string& owner : BackKeyOwners)
                if (name == owner) {
                    idle = true;
                    engine::Log::Debug("QuendaBackPlugin: " + owner + " answers the back key here; the plugin stays idle");
                    return;
                }
        }
    }
    if (ads::QuendaNetwork* quenda = Quenda()) quenda->LoadInterstitial();
}

void QuendaBackPlugin::Update() {
    if (idle || !engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
    ads::QuendaNetwork* quenda = Quenda();
    // The game quits when consent is missing, when there is no network, or when the network
    // reports that it did not handle the key. Only a true result from OnBackPressed keeps it
    // running.
    if (!quenda || !quenda->OnBackPressed(gameObject().name)) exit();
}

void QuendaBackPlugin::exit() { engine::Application::Quit(); }

void QuendaBackPlugin::Register(engine::TypeBuilder<QuendaBackPlugin>& t) {
    t.Field("BackKeyOwners", &QuendaBackPlugin::BackKeyOwners);
    t.Method("exit", &QuendaBackPlugin::exit);
}

// ---------------------------------------------------------------- stand-alone variant

void QuendaAdsManager::Start() {
    ads::QuendaNetwork* quenda = Quenda();
    if (!quenda) return;
    quenda->Initialize();
    quenda->LoadInterstitial();
    // The video listener is a separate AdsManager on its own object, so completions go through the
    // same onVideoCompleted path as the manager's own.
    videoListener = engine::GameObject::Create("QuendaVideoListener")->AddComponent<AdsManager>();
    // The lambda captures this reference instead of the component, so it does not depend on this
    // component still existing, and it does nothing once Get returns null. It is installed before
    // the rewarded video is requested.
    engine::Ref<AdsManager> listener = videoListener;
    quenda->SetVideoListener([listener] {
        if (AdsManager* live = listener.Get()) live->onVideoCompleted();
    });
    quenda->LoadRewardedVideo();
    quenda->AddBanner(ads::AdPosition::Bottom);
}

void QuendaAdsManager::Update() {
    ads::AdNetworks::Tick();
    // Tick above runs every frame, while the splash gets one chance. The flag is set before
    // consent is checked, so a first frame without consent uses that chance up.
    if (splashAsked) return;
    splashAsked = true;
    if (ads::QuendaNetwork* quenda = Quenda()) quenda->ShowSplash();
}

// Without consent the request is dropped, not queued, and the same goes for the other three banner
// methods.
void QuendaAdsManager::ShowTopBanner() {
    if (auto* quenda = Quenda()) quenda->AddBanner(ads::AdPosition::Top);
}
void QuendaAdsManager::ShowBottomBanner() {
    if (auto* quenda = Quenda()) quenda->AddBanner(ads::AdPosition::Bottom);
}
void QuendaAdsManager::HideTopBanner() {
    if (auto* quenda = Quenda()) quenda->RemoveBanner(ads::AdPosition::Top);
}
void QuendaAdsManager::HideBottomBanner() {
    if (auto* quenda = Quenda()) quenda->RemoveBanner(ads::AdPosition::Bottom);
}

void QuendaAdsManager::ShowRewardedVedioAd_Quenda() {
    auto* quenda = Quenda();
    if (!quenda) return;
    // Showing comes before loading, so the load request is for the next video and not the one
    // being shown.
    quenda->ShowRewardedVideo();
    quenda->LoadRewardedVideo();
}

void QuendaAdsManager::ShowInterstitialAd_Quenda() {
    auto* quenda = Quenda();
    if (!quenda) return;
    // Same order as the rewarded video: show what is there, then request a replacement for the
    // next call.
    quenda->ShowInterstitial();
    quenda->LoadInterstitial();
}

void QuendaAdsManager::Register(engine::TypeBuilder<QuendaAdsManager>& t) {
    t.Method("ShowTopBanner", &QuendaAdsManager::ShowTopBanner);
    t.Method("ShowBottomBanner", &QuendaAdsManager::ShowBottomBanner);
    t.Method("HideTopBanner", &QuendaAdsManager::HideTopBanner);
    t.Method("HideBottomBanner", &QuendaAdsManager::HideBottomBanner);
    t.Method("ShowRewardedVedioAd_Quenda", &QuendaAdsManager::ShowRewardedVedioAd_Quenda);
    t.Method("ShowInterstitialAd_Quenda", &QuendaAdsManager::ShowInterstitialAd_Quenda);
    t.Method("onVideoCompleted", &QuendaAdsManager::onVideoCompleted);
}

}  // namespace game
