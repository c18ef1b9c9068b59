// The one-button rewarded video and the hide-without-adverts marker.
#include "game/ads/CallAds.h"

#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"

namespace game {

void CallAds::ShowPelmarRewardedVedio() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return;
    // Removed first: one subscription per press would pay once per press for a single video.
    ads->onRewardedVedioCallBack.Unsubscribe(this, &CallAds::OnRewardedVedio);
    ads->onRewardedVedioCallBack.Subscribe(this, &CallAds::OnRewardedVedio);
    ads->ShowPelmarAdsRewardedVedio(RewardType::Cash, 100);
}

void CallAds::OnRewardedVedio(RewardedVedioResult result, RewardType type, std::int32_t) {
    if (result != RewardedVedioResult::Completed || type != RewardType::Cash) return;
    if (AdsManager* ads = AdsManager::Instance) ads->onRewardedVedioCallBack.Unsubscribe(this, &CallAds::OnRewardedVedio);
    engine::Log::Debug("CASH RECEIVED 100 ------Zembric");
}

void CallAds::Register(engine::TypeBuilder<CallAds>& t) {
    t.Method("ShowPelmarRewardedVedio", &CallAds::ShowPelmarRewardedVedio);
}

void AdsOnly::Awake() {
    if (!AdsManager::kBuilt) gameObject().SetActive(false);
}

}  // namespace game
