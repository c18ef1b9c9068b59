// The popup that sells energy: a full refill for 15 diamonds, or one unit for a rewarded video.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/RewardedVideo.h"

namespace game {

class DiamondManager;
class EnergyManager;

class EnergyBuyPopupController : public engine::Component {
public:
    static constexpr std::int32_t kRefillPrice = 15;

    engine::Ref<EnergyManager> EnergyMngr;
    engine::Ref<DiamondManager> DiamondMngr;

    void BuyEnergyClicked();
    /// Asks the first network with a video ready (Pelmar, Norvik, else Quenda) for one energy unit. The
    /// popup stays open; the reward reaches the energy manager even if the popup is closed by then.
    void WatchVideoClicked();
    void DisposePopup();

    /// The reward handlers: one unit for a completed Energy video; anything else changes nothing and keeps
    /// the handler subscribed. They unsubscribe themselves when they pay.
    static void OnRewardedVedioCompletedEnergy(engine::Ref<EnergyManager> energy, RewardVedio& channel, int token,
                                               RewardedVedioResult result, RewardType type, std::int32_t amount);
    static void OnRewardedVedioCompletedQuenda(engine::Ref<EnergyManager> energy, RewardVedio& channel, int token,
                                               RewardedVedioResult result, RewardType type, std::int32_t amount);

    void Start() override;

    static void Register(engine::TypeBuilder<EnergyBuyPopupController>& t);
};

}  // namespace game
