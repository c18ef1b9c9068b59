// The popup that sells energy: a full refill for 15 diamonds, or one unit for a rewarded video. The refill's
// price is on its button; short of diamonds the button is disabled and "Not enough diamonds" shows instead.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/RewardedVideo.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class DiamondManager;
class EnergyManager;

class EnergyBuyPopupController : public engine::Component {
public:
    static constexpr std::int32_t kRefillPrice = 15;

    engine::Ref<EnergyManager> EnergyMngr;
    engine::Ref<DiamondManager> DiamondMngr;
    engine::Ref<engine::ui::Button> BuyBtn;      ///< The refill; disabled while it cannot be paid or is not needed.
    engine::Ref<engine::ui::Text> PriceText;     ///< The refill's price, on its button.
    engine::Ref<engine::GameObject> ShortNote;  ///< "Not enough diamonds", shown while the price cannot be paid.

    /// The refill. Short of diamonds it buys nothing and shows why; the video stays the player's own choice.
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
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<EnergyBuyPopupController>& t);

private:
    void Refresh();
    void RefreshFor(std::int32_t) { Refresh(); }
};

}  // namespace game
