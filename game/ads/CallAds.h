// A one-button rewarded video for 100 coins' worth of cash, reporting in the log.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "game/ads/RewardedVideo.h"

namespace game {

class CallAds : public engine::Component {
public:
    void ShowPelmarRewardedVedio();
    void OnRewardedVedio(RewardedVedioResult result, RewardType type, std::int32_t valueOfReward);

    static void Register(engine::TypeBuilder<CallAds>& t);
};

/// Hides its object in a build without adverts: a watch-video button that can never play anything.
class AdsOnly : public engine::Component {
public:
    /// For a button in an evenly spaced row: the remaining buttons close up around the row's centre, keeping
    /// their spacing, so no hole is left where this one was.
    bool closeRowGap = false;

    void Awake() override;
    static void Register(engine::TypeBuilder<AdsOnly>& t);

private:
    void CloseRowGap();
};

}  // namespace game
