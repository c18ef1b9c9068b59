// The one-button rewarded video and the hide-without-adverts marker.
#include "game/ads/CallAds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"

namespace game {

// Runs a rewarded video from one button press, and hides advert-only objects in a build without
// adverts. CallAds subscribes to the ad manager's callback before it asks for the video, so that
// even an immediate answer is heard, and unsubscribes when a completed Cash reward arrives.
// AdsOnly switches its object off in Awake and can then move its neighbours to close the gap.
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
    if (AdsManager::kBuilt) return;
    gameObject().SetActive(false);
    if (closeRowGap) CloseRowGap();
}

void AdsOnly::CloseRowGap() {
    auto* mine = GetComponent<engine::ui::RectTransform>();
    engine::GameObject* row = gameObject().parent();
    if (!mine || !row) return;
    std::vector<engine::ui::RectTransform*> rest;
    float left = mine->anchoredPosition.x, right = left;
    // Starts at one for the leaving button, which still counts towards the old spacing.
    int count = 1;
    for (const auto& sibling : row->children()) {
        auto* rect = sibling->GetComponent<engine::ui::RectTransform>();
        if (sibling.get() == &gameObject() || !rect || !sibling->activeSelf()) continue;
        // Positions are comparable only between equal anchors; a height difference of up to 1
        // still counts as the same row.
        if (std::abs(rect->anchoredPosition.y - mine->anchoredPosition.y) > 1.0f || rect->anchorMin != mine->anchorMin) continue;
        rest.push_back(rect);
        left = std::min(left, rect->anchoredPosition.x);
        right = std::max(right, rect->anchoredPosition.x);
        ++count;
    }
    // Past this point count is at least 2, so the division below cannot be by zero.
    if (rest.empty()) return;
    std::sort(rest.begin(), rest.end(), [](auto* a, auto* b) { return a->anchoredPosition.x < b->anchoredPosition.x; });
    // Buttons at 0, 100 and 200 with the middle one leaving: step is 200 / 2 = 100 and centre 100,
    // so the other two move to 50 and 150.
    const float step = (right - left) / static_cast<float>(count - 1);
    const float centre = (left + right) * 0.5f;
    for (std::size_t i = 0; i < rest.size(); ++i)
        rest[i]->anchoredPosition.x = centre + (static_cast<float>(i) - static_cast<float>(rest.size() - 1) * 0.5f) * step;
}

void AdsOnly::Register(engine::TypeBuilder<AdsOnly>& t) { t.Field("closeRowGap", &AdsOnly::closeRowGap); }

}  // namespace game
