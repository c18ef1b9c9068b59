// The ad manager of a build without adverts: scenes may still name it, but it never becomes the instance and
// takes its own object away, so every caller finds no manager and behaves as if no advert were ready.
#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsManagerFields.h"
#include "game/ads/CallAds.h"

namespace game {

void AdsManager::Awake() {
    engine::Log::Debug("AdsManager: adverts are left out of this build");
    engine::Object::Destroy(&gameObject());
}
void AdsManager::Start() {}
void AdsManager::Update() {}
void AdsManager::OnDisable() {}
void AdsManager::OnDestroy() {}

bool AdsManager::hasPelmarSkipableVedio() const { return false; }
bool AdsManager::hasPelmarRewardedVedioAvailable() const { return false; }
bool AdsManager::hasNorvik_Interstitial() const { return false; }
bool AdsManager::hasNorvikRewardedVedioAvailable() const { return false; }
bool AdsManager::hasChastorInterstitial() const { return false; }

void AdsManager::ShowPelmarSkipableVedio() {}
void AdsManager::ShowNorvik_Interstistial() {}
void AdsManager::ShowChastor_Interstitial() {}
engine::Routine AdsManager::ChastorCouroutine() { co_return; }
void AdsManager::ShowInterstitialAd_Quenda() {}
void AdsManager::DestroyInterstialAd() {}
void AdsManager::ShowBanner() {}
void AdsManager::HideBanner() {}
void AdsManager::ShowTopBanner() {}
void AdsManager::ShowBottomBanner() {}
void AdsManager::HideTopBanner() {}
void AdsManager::HideBottomBanner() {}
void AdsManager::RequestBanner() {}
void AdsManager::RequestInterstitial() {}
void AdsManager::RequestRewardBasedVideo() {}
void AdsManager::ShowPelmarAdsRewardedVedio(RewardType, std::int32_t) {}
void AdsManager::ShowNorvikRewardedVedioAd(RewardType, std::int32_t) {}
void AdsManager::ShowRewardedVedioAd_Quenda(RewardType, std::int32_t) {}
engine::Routine AdsManager::ShowAdWhenReady() { co_return; }
engine::Routine AdsManager::WaitForAd() { co_return; }
void AdsManager::onVideoCompleted() {}
void AdsManager::HandleShowResult(ShowResult) {}
void AdsManager::OnGamePause() {}
void AdsManager::OnGameComplete() {}
void AdsManager::OnGameFail() {}
void AdsManager::OnMoreGames() {}
void AdsManager::OnSettings() {}
void AdsManager::OnReplay() {}
void AdsManager::OnMainMenu() {}
void AdsManager::OnNextButton() {}
void AdsManager::OnLoadingGameplay() {}
void AdsManager::OnExit() {}

// Only what a scene file may name; the networks' settings have nowhere to go.
void AdsManager::Register(engine::TypeBuilder<AdsManager>& t) {
    RegisterAdsManagerFields(t);
}

void RegisterAdsTypes() {
    engine::TypeRegistry::Register<AdsManager>("AdsManager");
    engine::TypeRegistry::Register<CallAds>("CallAds");
    engine::TypeRegistry::Register<AdsOnly>("AdsOnly");
}

}  // namespace game
