// The top bar of the weapon and mission screens and the play scene: coins, diamonds, energy and its countdown,
// and the ways to the store and the energy popup. It only listens: it follows the wallet's events, and nobody
// pushes into it.
#pragma once
#include <cstdint>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace game {

class CoinManager;
class DiamondManager;
class EnergyManager;

class TopBarController : public engine::Component {
public:
    engine::Ref<engine::ui::Text> DiamondText;
    engine::Ref<engine::ui::Text> CoinText;
    engine::Ref<engine::ui::Slider> Energy;  ///< Shows the energy; its range is set in the scene.
    engine::TemplateRef EnergyPopup;
    engine::TemplateRef StorePopup;
    /// Optional: the energy written as "held/maximum" next to the bar.
    engine::Ref<engine::ui::Text> EnergyText;
    /// Optional: the object with the countdown to the next unit (an EnergyTimerController). Every countdown
    /// ticks the one shared remaining time, so this one pauses while another (the energy popup's) is shown.
    engine::Ref<engine::GameObject> Countdown;

    engine::Ref<CoinManager> CoinMngr;
    engine::Ref<EnergyManager> EnergyMngr;
    engine::Ref<DiamondManager> DiamondMngr;

    void CoinChanged(std::int32_t coin);
    void DiamondChanged(std::int32_t diamond);
    void EnergyChanged(std::int32_t energy);
    /// Opens the energy popup while the energy is below the maximum; at full energy nothing happens.
    void OpenEnergyBuyPopup();
    void OpenStorePopup();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<TopBarController>& t);

    /// Real seconds between looks for another countdown. [Limit: > 0]
    static constexpr double kCountdownCheckInterval = 0.2;

private:
    double nextCountdownCheck = 0.0;
    /// Where popups go: the root canvas above the bar (so they cover the whole screen).
    engine::GameObject* PopupParent() const;
};

}  // namespace game
