// The energy popup. Its video rewards are carried by the subscription, which holds a handle to the
// persistent energy manager rather than to the popup, so closing the popup never leaves a dangling handler.
#include "game/wallet/EnergyBuyPopupController.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdsManager.h"
#include "game/data/MainScripts.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/EnergyManager.h"

namespace game {

namespace {
using Handler = void (*)(engine::Ref<EnergyManager>, RewardVedio&, int, RewardedVedioResult, RewardType, std::int32_t);

// The id exists only once channel.Subscribe has returned, yet the handler needs it to unsubscribe
// itself. The lambda therefore shares an int that starts at 0 and is filled in afterwards. The
// channel is captured by reference, so it must outlive the subscription.
void Subscribe(RewardVedio& channel, engine::Ref<EnergyManager> energy, Handler handler) {
    auto token = std::make_shared<int>(0);
    *token = channel.Subscribe([&channel, energy, token, handler](RewardedVedioResult r, RewardType t, std::int32_t v) {
        handler(energy, channel, *token, r, t, v);
    });
}

void Pay(engine::Ref<EnergyManager> energy, RewardVedio& channel, int token, RewardedVedioResult result,
         RewardType type) {
    // Any other result, or a completed video for another reward type, leaves before the
    // unsubscribe, so this subscription goes on waiting.
    if (result != RewardedVedioResult::Completed || type != RewardType::Energy) return;
    // Comes before the payment, so the handler is already off the channel when SetEnergy raises
    // EnergyChanged. It also happens when the manager is gone and nothing can be paid.
    channel.Unsubscribe(token);
    // SetEnergy holds the value at MaxEnergy, so a unit that arrives after the energy has filled
    // up adds nothing.
    if (EnergyManager* manager = energy.Get()) manager->SetEnergy(manager->Energy() + 1);
}
}  // namespace

void EnergyBuyPopupController::Start() {
    engine::GameObject* main = MainScripts();
    if (!main) return engine::Log::Warning("EnergyBuyPopupController: no object tagged MainScripts");
    EnergyMngr = main->GetComponent<EnergyManager>();
    DiamondMngr = main->GetComponent<DiamondManager>();
    if (engine::ui::Text* price = PriceText.Get()) price->text = std::to_string(kRefillPrice);
    if (EnergyMngr) EnergyMngr->EnergyChanged.Subscribe(this, &EnergyBuyPopupController::RefreshFor);
    if (DiamondMngr) DiamondMngr->DiamondChanged.Subscribe(this, &EnergyBuyPopupController::RefreshFor);
    // The events report only later assignments, so the first state of the button and the note is
    // set here.
    Refresh();
}

// A manager that outlives the popup would otherwise keep calling RefreshFor on a destroyed object.
// The null checks cover a manager that went first or was never found.
void EnergyBuyPopupController::OnDestroy() {
    if (EnergyManager* energy = EnergyMngr.Get()) energy->EnergyChanged.Unsubscribe(this, &EnergyBuyPopupController::RefreshFor);
    if (DiamondManager* gems = DiamondMngr.Get()) gems->DiamondChanged.Unsubscribe(this, &EnergyBuyPopupController::RefreshFor);
}

// With 14 diamonds the button is off and the note shows; with 15 and full energy the button is off
// but the note stays hidden; with 15 and room for energy the button is on.
void EnergyBuyPopupController::Refresh() {
    if (!EnergyMngr || !DiamondMngr) return;
    const bool affordable = DiamondMngr->Diamond() >= kRefillPrice;
    if (engine::ui::Button* buy = BuyBtn.Get()) buy->interactable = affordable && EnergyMngr->Energy() < EnergyMngr->MaxEnergy;
    if (engine::GameObject* note = ShortNote.Get()) note->SetActive(!affordable);
}

void EnergyBuyPopupController::BuyEnergyClicked() {
    if (!EnergyMngr || !DiamondMngr) return engine::Log::Warning("EnergyBuyPopupController: the managers are missing");
    // A video started in place of the refill the player pressed would be a purchase nobody asked for.
    if (DiamondMngr->Diamond() < kRefillPrice) return Refresh();
    // Full energy leaves before the charge, so no diamonds are spent on a refill that adds
    // nothing.
    if (EnergyMngr->Energy() >= EnergyMngr->MaxEnergy) return;
    {
        // The price and the refill are one commit: a kill in between must not take the diamonds for nothing.
        engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
        // 20 diamonds become 5 here, and DiamondChanged leads to a Refresh before the energy has
        // moved.
        DiamondMngr->AddDiamond(-kRefillPrice);
        // Reaching MaxEnergy also cancels the pending timed unit and resets the refill stamp.
        EnergyMngr->SetEnergy(EnergyMngr->MaxEnergy);
    }
    DisposePopup();
}

void EnergyBuyPopupController::WatchVideoClicked() {
    AdsManager* ads = AdsManager::Instance;
    // Every route checks the manager: it is absent from scenes that do not carry one.
    if (!ads) return engine::Log::Debug("EnergyBuyPopupController: no ad manager, no video");
    if (EnergyMngr && EnergyMngr->Energy() >= EnergyMngr->MaxEnergy)
        return engine::Log::Debug("EnergyBuyPopupController: the energy is full; a video would grant nothing");
    if (ads->hasPelmarRewardedVedioAvailable()) {
        // Each route subscribes before it shows the video, so a result reported during the show
        // call still finds its handler.
        Subscribe(ads->onRewardedVedioCallBack, EnergyMngr, &OnRewardedVedioCompletedEnergy);
        ads->ShowPelmarAdsRewardedVedio(RewardType::Energy, 1);
    } else if (ads->hasNorvikRewardedVedioAvailable()) {
        Subscribe(ads->onRewardedVedioCallBack, EnergyMngr, &OnRewardedVedioCompletedEnergy);
        ads->ShowNorvikRewardedVedioAd(RewardType::Energy, 1);
    } else {
        // Quenda is the fallback and is not asked whether a video is ready. It reports on a
        // channel of its own, so the handler has to be subscribed there.
        Subscribe(ads->onRewardedVedioCallBack_Quenda, EnergyMngr, &OnRewardedVedioCompletedQuenda);
        ads->ShowRewardedVedioAd_Quenda(RewardType::Energy, 1);
    }
}

void EnergyBuyPopupController::OnRewardedVedioCompletedEnergy(engine::Ref<EnergyManager> energy, RewardVedio& channel,
                                                              int token, RewardedVedioResult result, RewardType type,
                                                              std::int32_t) {
    Pay(energy, channel, token, result, type);
}

void EnergyBuyPopupController::OnRewardedVedioCompletedQuenda(engine::Ref<EnergyManager> energy, RewardVedio& channel,
                                                              int token, RewardedVedioResult result, RewardType type,
                                                              std::int32_t) {
    Pay(energy, channel, token, result, type);
}

void EnergyBuyPopupController::DisposePopup() { engine::Object::Destroy(&gameObject()); }

// The two manager handles are not registered, since Start looks them up on the MainScripts object.
void EnergyBuyPopupController::Register(engine::TypeBuilder<EnergyBuyPopupController>& t) {
    t.Field("BuyBtn", &EnergyBuyPopupController::BuyBtn);
    t.Field("PriceText", &EnergyBuyPopupController::PriceText);
    t.Field("ShortNote", &EnergyBuyPopupController::ShortNote);
    t.Method("BuyEnergyClicked", &EnergyBuyPopupController::BuyEnergyClicked);
    t.Method("WatchVideoClicked", &EnergyBuyPopupController::WatchVideoClicked);
    t.Method("DisposePopup", &EnergyBuyPopupController::DisposePopup);
}

}  // namespace game
