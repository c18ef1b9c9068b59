// The top bar: balances and energy as the wallet announces them, and the buttons that open the store and the
// energy popup over the whole screen.
#include "game/screens/TopBarController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/MainScripts.h"
#include "game/ui/PanelAnimation.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/EnergyManager.h"
#include "game/wallet/EnergyTimerController.h"

namespace game {

// Each manager is handled on its own, so a missing one leaves just its part of the bar untouched.
// The current value is drawn by calling the handler directly, because the subscription brings only
// later changes.
void TopBarController::Start() {
    engine::GameObject* main = MainScripts();
    if (!main) return engine::Log::Warning("TopBarController: no object tagged MainScripts; the bar stays as it is");
    CoinMngr = main->GetComponent<CoinManager>();
    EnergyMngr = main->GetComponent<EnergyManager>();
    DiamondMngr = main->GetComponent<DiamondManager>();
    if (DiamondManager* diamonds = DiamondMngr.Get()) {
        DiamondChanged(diamonds->Diamond());
        diamonds->DiamondChanged.Subscribe(this, &TopBarController::DiamondChanged);
    }
    if (CoinManager* coins = CoinMngr.Get()) {
        CoinChanged(coins->Coin());
        coins->CoinChanged.Subscribe(this, &TopBarController::CoinChanged);
    }
    if (EnergyManager* energy = EnergyMngr.Get()) {
        // Relies on EnergyMngr being set above: EnergyChanged reads the maximum through it.
        EnergyChanged(energy->Energy());
        energy->EnergyChanged.Subscribe(this, &TopBarController::EnergyChanged);
    }
}

void TopBarController::OnDestroy() {
    // The managers outlive every scene: a handler left behind would call into a destroyed bar.
    if (CoinManager* coins = CoinMngr.Get()) coins->CoinChanged.Unsubscribe(this, &TopBarController::CoinChanged);
    if (DiamondManager* diamonds = DiamondMngr.Get())
        diamonds->DiamondChanged.Unsubscribe(this, &TopBarController::DiamondChanged);
    if (EnergyManager* energy = EnergyMngr.Get())
        energy->EnergyChanged.Unsubscribe(this, &TopBarController::EnergyChanged);
}

// Shows the bar's countdown only while energy is below its maximum and no other countdown is
// active in the scene.
void TopBarController::Update() {
    engine::GameObject* countdown = Countdown.Get();
    if (!countdown) return;
    // Looking for other countdowns walks the whole scene (the play scene is large), so only a few times a second.
    const double now = engine::Time::RealTime();
    // Visibility can therefore lag behind a change by up to one interval.
    if (now < nextCountdownCheck) return;
    nextCountdownCheck = now + kCountdownCheckInterval;
    // The bar's own timer must not count as another one; otherwise showing the countdown would
    // hide it at the next check, and it would keep flickering.
    const EnergyTimerController* own = countdown->GetComponent<EnergyTimerController>();
    bool other = false;
    for (const EnergyTimerController* timer : engine::FindObjectsOfType<EnergyTimerController>())
        if (timer != own && timer->isActiveAndEnabled()) other = true;
    const EnergyManager* energy = EnergyMngr.Get();
    // With a maximum of 5, energy 4 shows the countdown and 5 hides it. Without an EnergyManager
    // it stays hidden.
    bool show = !other && energy && energy->Energy() < energy->MaxEnergy;
    if (countdown->activeSelf() != show) countdown->SetActive(show);
}

// Serves both the first draw in Start and every later announcement, as the diamond and energy
// handlers do.
void TopBarController::CoinChanged(std::int32_t coin) {
    if (engine::ui::Text* text = CoinText.Get()) text->text = std::to_string(coin);
}

void TopBarController::DiamondChanged(std::int32_t diamond) {
    if (engine::ui::Text* text = DiamondText.Get()) text->text = std::to_string(diamond);
}

// The slider receives the raw amount, not a fraction, so its range has to be set in units of
// energy. The label reads "3/5" when the manager is known and just "3" when it is not.
void TopBarController::EnergyChanged(std::int32_t energy) {
    if (engine::ui::Slider* slider = Energy.Get()) slider->SetValue(static_cast<float>(energy));
    if (engine::ui::Text* text = EnergyText.Get()) {
        const EnergyManager* manager = EnergyMngr.Get();
        text->text = std::to_string(energy) + (manager ? "/" + std::to_string(manager->MaxEnergy) : std::string());
    }
}

// Goes up to the root canvas so that a popup is not laid out inside the bar. Without a
// RectTransform or a root canvas it falls back to the bar's parent.
engine::GameObject* TopBarController::PopupParent() const {
    if (auto* rt = GetComponent<engine::ui::RectTransform>())
        if (engine::ui::Canvas* canvas = rt->RootCanvas()) return &canvas->gameObject();
    return gameObject().parent();
}

// A press at full energy is ignored, by the same limit that hides the countdown. So is one without
// an EnergyManager, as there is then no amount to compare.
void TopBarController::OpenEnergyBuyPopup() {
    const EnergyManager* energy = EnergyMngr.Get();
    if (!energy || energy->Energy() >= energy->MaxEnergy) return;
    if (!EnergyPopup) return engine::Log::Error("TopBarController on " + gameObject().Path() + " has no EnergyPopup template");
    engine::Instantiate(*EnergyPopup, PopupParent());
}

void TopBarController::OpenStorePopup() {
    if (!StorePopup) return engine::Log::Error("TopBarController on " + gameObject().Path() + " has no StorePopup template");
    // The new popup is kept because its opening animation has to be started by hand.
    engine::GameObject* popup = engine::Instantiate(*StorePopup, PopupParent());
    if (!popup) return;
    // A template without a ScaleLerper is accepted and simply appears without the animation.
    if (auto* grow = popup->GetComponent<ScaleLerper>()) grow->ScaleOut();
}

// The manager references are left out because Start looks them up. The three change handlers are
// registered as well, so they can be reached by name besides being subscribed in code.
void TopBarController::Register(engine::TypeBuilder<TopBarController>& t) {
    t.Field("DiamondText", &TopBarController::DiamondText);
    t.Field("CoinText", &TopBarController::CoinText);
    t.Field("Energy", &TopBarController::Energy);
    t.Field("EnergyPopup", &TopBarController::EnergyPopup);
    t.Field("StorePopup", &TopBarController::StorePopup);
    t.Field("EnergyText", &TopBarController::EnergyText);
    t.Field("Countdown", &TopBarController::Countdown);
    t.Method("CoinChanged", &TopBarController::CoinChanged);
    t.Method("DiamondChanged", &TopBarController::DiamondChanged);
    t.Method("EnergyChanged", &TopBarController::EnergyChanged);
    t.Method("OpenEnergyBuyPopup", &TopBarController::OpenEnergyBuyPopup);
    t.Method("OpenStorePopup", &TopBarController::OpenStorePopup);
}

}  // namespace game
