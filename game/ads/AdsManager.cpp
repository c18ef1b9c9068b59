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
}

void RegisterAdsTypes() { engine::TypeRegistry::Register<AdsManager>("AdsManager"); }

}  // namespace game
