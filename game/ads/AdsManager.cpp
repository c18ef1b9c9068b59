// The ad manager's single instance and its rewarded-video bookkeeping.
#include "game/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void AdsManager::Awake() {
    if (!Instance) {
        Instance = this;
        gameObject().DontDestroyOnLoad();
    } else if (Instance != this) {
        engine::Object::Destroy(&gameObject());
    }
}

void AdsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool AdsManager::hasPelmarSkipableVedio() const { return false; }
bool AdsManager::hasPelmarRewardedVedioAvailable() const { return false; }
bool AdsManager::hasNorvik_Interstitial() const { return false; }
bool AdsManager::hasNorvikRewardedVedioAvailable() const { return false; }
bool AdsManager::hasChastorInterstitial() const { return false; }

void AdsManager::RememberReward(RewardType rewardType, std::int32_t value) {
    _rewardType = rewardType;
    _valueOfReward = value;
}

void AdsManager::ShowPelmarAdsRewardedVedio(RewardType rewardType, std::int32_t value) {
    RememberReward(rewardType, value);
}

void AdsManager::ShowNorvikRewardedVedioAd(RewardType rewardType, std::int32_t value) {
    RememberReward(rewardType, value);
    engine::Log::Debug("ShowNorvikRewardedVedioAd is not Loaded ----- Zembric");
}

void AdsManager::ShowRewardedVedioAd_Quenda(RewardType rewardType, std::int32_t value) {
    RememberReward(rewardType, value);
}

void AdsManager::onVideoCompleted() {
    if (onRewardedVedioCallBack_Quenda.Count() == 0) return;
    _rewardedVedioResult = RewardedVedioResult::Completed;
    onRewardedVedioCallBack_Quenda.Raise(RewardedVedioResult::Completed, _rewardType, _valueOfReward);
}

void AdsManager::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            return engine::Log::Error("The ad failed to be shown.");
        case ShowResult::Skipped:
            return engine::Log::Error("The ad was skipped before reaching the end.");
        case ShowResult::Finished:
            engine::Log::Error("The Pelmar Rewarded Vedio ad was successfully shown.");
            _rewardedVedioResult = RewardedVedioResult::Completed;
            if (onRewardedVedioCallBack.Count() == 0) return;
            onRewardedVedioCallBack.Raise(RewardedVedioResult::Completed, _rewardType, _valueOfReward);
            engine::Log::Debug("Pelmar Rewarded Video Call Back ---- In Ads Manager");
            return;
    }
}

void AdsManager::HideBanner() {}

// No network has anything ready yet, so each moment only reports that it was reached.
void AdsManager::OnGamePause() { engine::Log::Debug("OnGamePause called ---- Zembric"); }
void AdsManager::OnGameComplete() { engine::Log::Debug("OnGameComplete called ---- Zembric"); }
void AdsManager::OnGameFail() { engine::Log::Debug("OnGameFail called ---- Zembric"); }
void AdsManager::OnMoreGames() { engine::Log::Debug("OnMoreGames called ---- Zembric"); }
void AdsManager::OnSettings() { engine::Log::Debug("OnSettings called ---- Zembric"); }
void AdsManager::OnReplay() { engine::Log::Debug("OnReplay called ---- Zembric"); }
void AdsManager::OnMainMenu() { engine::Log::Debug("OnMainMenu called ---- Zembric"); }
void AdsManager::OnNextButton() { engine::Log::Debug("OnNextButton called ---- Zembric"); }
void AdsManager::OnLoadingGameplay() { engine::Log::Debug("OnLoadingGameplay called ---- Zembric"); }
void AdsManager::OnExit() { engine::Log::Debug("OnExit called ---- Zembric"); }

void AdsManager::Register(engine::TypeBuilder<AdsManager>& t) {
    t.Field("TestMode", &AdsManager::TestMode);
    t.Field("norvikAppId", &AdsManager::norvikAppId);
    t.Field("norvikBannerId", &AdsManager::norvikBannerId);
    t.Field("norvikInterstatialId", &AdsManager::norvikInterstatialId);
    t.Field("norvikRewardedVedioId", &AdsManager::norvikRewardedVedioId);
    t.Field("pelmargameId", &AdsManager::pelmargameId);
    t.Field("placementId1", &AdsManager::placementId1);
    t.Field("placementId2", &AdsManager::placementId2);
    t.Field("AppID", &AdsManager::AppID);
    t.Field("AppSignature", &AdsManager::AppSignature);
    t.Method("onVideoCompleted", &AdsManager::onVideoCompleted);
    t.Method("OnGamePause", &AdsManager::OnGamePause);
    t.Method("OnGameComplete", &AdsManager::OnGameComplete);
    t.Method("OnGameFail", &AdsManager::OnGameFail);
    t.Method("OnMoreGames", &AdsManager::OnMoreGames);
    t.Method("OnSettings", &AdsManager::OnSettings);
    t.Method("OnReplay", &AdsManager::OnReplay);
    t.Method("OnMainMenu", &AdsManager::OnMainMenu);
    t.Method("OnNextButton", &AdsManager::OnNextButton);
    t.Method("OnLoadingGameplay", &AdsManager::OnLoadingGameplay);
    t.Method("OnExit", &AdsManager::OnExit);
}

void RegisterAdsTypes() { engine::TypeRegistry::Register<AdsManager>("AdsManager"); }

}  // namespace game
