// The main menu's panels, back key, consent, video reward and ways out of the scene.
#include "game/screens/MainMenuController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "game/ads/AdsManager.h"
#include "game/ads/PrivacyConsent.h"
#include "game/data/MainScripts.h"
#include "game/screens/ShareManager.h"
#include "game/ui/PanelAnimation.h"
#include "game/ui/SceneFlow.h"
#include "game/wallet/EnergyManager.h"

namespace game {

namespace {

// Runs the main menu's panels, its exits to other scenes and its energy display. Opening a panel
// goes through ShowPanel and then starts its animation; closing starts the closing animation and
// leaves the hide to HidePanelLater, and both share the pendingHides list. The flags set by some
// panels decide whether the back key may ask to quit. Leave lets one departure through at a time,
// and GoToScreen lifts that lock if the load is refused. A finished reward video adds energy
// through EnergyManager, whose change event then redraws MenuEnergyHud.
engine::GameObject* FirstChild(const engine::Ref<engine::GameObject>& panel) {
    if (!panel || panel->children().empty()) return nullptr;
    return panel->children().front().get();
}

// Gives null, with a warning naming the panel, if the panel, its first child or the component is
// missing. Callers test the result, so a missing animation still lets the panel open and close.
template <class T>
T* OnFirstChild(const engine::Ref<engine::GameObject>& panel, const char* what) {
    engine::GameObject* child = FirstChild(panel);
    T* found = child ? child->GetComponent<T>() : nullptr;
    if (!found) engine::Log::Warning(std::string("MainMenuController: ") + what + " has no animated first child");
    return found;
}

// Counterpart of OnFirstChild for panels that carry the animation on their own object. The warning
// text names ScaleLerper whatever T is, so change it if another type is asked for.
template <class T>
T* OnItself(const engine::Ref<engine::GameObject>& panel, const char* what) {
    T* found = panel ? panel->GetComponent<T>() : nullptr;
    if (!found) engine::Log::Warning(std::string("MainMenuController: ") + what + " has no ScaleLerper");
    return found;
}

EnergyManager* EnergyOnMainScripts() {
    return FindManager<EnergyManager>();
}

}  // namespace

// The manager is looked up here and not taken from the scene. Without it the menu still runs, as
// each use of EnergyMngr checks it first.
void MainMenuController::Start() {
    EnergyMngr = EnergyOnMainScripts();
    if (!EnergyMngr) engine::Log::Warning("MainMenuController: no EnergyManager on the object tagged MainScripts");
    // This sets the panel's state both ways: shown while consent is not given, hidden once it is,
    // whatever state the scene saved it in.
    if (privacyPolicy) privacyPolicy->SetActive(!PrivacyConsent::Given());
}

// Reacts only in the frame the key goes down, so holding it does not reopen the exit panel again
// and again.
void MainMenuController::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (isSetting || isMoreGames || isStore || isShare) return;
    OpenExitPanel();
}

// The reward events hold handlers bound to this object, so they must be taken off before it is
// gone.
void MainMenuController::OnDestroy() { Unsubscribe(); }

// ---------------------------------------------------------------- panels

void MainMenuController::ShowPanel(const engine::Ref<engine::GameObject>& panel) {
    if (!panel) return;
    // A hide still pending from a close just before would take the reopened panel away.
    for (auto it = pendingHides.begin(); it != pendingHides.end();) {
        if (it->first == panel) {
            StopCoroutine(it->second);
            // The erase returns the next entry, so only the other branch steps on. The loop runs
            // to the end because closing a panel twice leaves two entries for it.
            it = pendingHides.erase(it);
        } else {
            ++it;
        }
    }
    panel->SetActive(true);
}

// Starts the delayed hide and remembers its coroutine, so that ShowPanel can stop it. Every close
// method ends here, after starting its animation.
void MainMenuController::HidePanelLater(const engine::Ref<engine::GameObject>& panel) {
    if (!panel) return;
    // An entry is not removed when its hide runs; it stays until the panel is reopened or until
    // this sweep finds the panel gone. Without the sweep, entries for destroyed panels would pile
    // up.
    std::erase_if(pendingHides, [](const auto& p) { return !p.first; });
    pendingHides.emplace_back(panel, StartCoroutine(SetActiveAfter(panel, false, kPanelCloseDelay)));
}

// The reference is taken by value because the routine outlives the call that started it; a
// reference parameter could dangle after the wait.
engine::Routine MainMenuController::SetActiveAfter(engine::Ref<engine::GameObject> object, bool status,
                                                   float timeDelay) {
    co_await engine::WaitForSeconds{timeDelay};
    // Resolved only after the wait, as the object may have been destroyed meanwhile.
    if (engine::GameObject* o = object.Get()) o->SetActive(status);
}

void MainMenuController::OpenExitPanel() {
    ShowPanel(ExitPanel);
    if (auto* tween = OnFirstChild<UITweener>(ExitPanel, "ExitPanel")) tween->OnStartUIAnimation();
}

void MainMenuController::ExitYes() { engine::Application::Quit(); }

// The hide is scheduled even if no tween was found, so the panel closes in either case, just
// without the animation.
void MainMenuController::ExitNo() {
    if (auto* tween = OnFirstChild<UITweener>(ExitPanel, "ExitPanel")) tween->OnCloseAnimation();
    HidePanelLater(ExitPanel);
}

// Unlike the other panels, this one also tells the ad manager that it has opened.
void MainMenuController::OpenSettingsPopup() {
    isSetting = true;
    ShowPanel(SettingPanel);
    if (auto* tween = OnFirstChild<UITweener>(SettingPanel, "SettingPanel")) tween->OnStartUIAnimation();
    if (AdsManager* ads = AdsManager::Instance) ads->OnSettings();
}

void MainMenuController::CloseSettingsPopup() {
    // Cleared before the animation ends, so a back press during the closing half second already
    // opens the exit panel.
    isSetting = false;
    if (auto* tween = OnFirstChild<UITweener>(SettingPanel, "SettingPanel")) tween->OnCloseAnimation();
    HidePanelLater(SettingPanel);
}

void MainMenuController::OpenMoreGamesPanel() {
    isMoreGames = true;
    ShowPanel(moreGamesPanel);
    // ScaleOut is the opening animation and ScaleIn the closing one, here and on the store and
    // video panels.
    if (auto* lerper = OnFirstChild<ScaleLerper>(moreGamesPanel, "moreGamesPanel")) lerper->ScaleOut();
}

// Register publishes the method under this same spelling, so a rename has to cover that string and
// whatever looks it up.
void MainMenuController::ClsoeMoreGames() {
    isMoreGames = false;
    if (auto* lerper = OnFirstChild<ScaleLerper>(moreGamesPanel, "moreGamesPanel")) lerper->ScaleIn();
    HidePanelLater(moreGamesPanel);
}

void MainMenuController::OpenStorePopup() {
    isStore = true;
    ShowPanel(storePanel);
    // The store panel scales as a whole, so the component is sought on the panel itself and not on
    // its first child.
    if (auto* lerper = OnItself<ScaleLerper>(storePanel, "storePanel")) lerper->ScaleOut();
}

void MainMenuController::CloseStorePopup() {
    isStore = false;
    if (auto* lerper = OnItself<ScaleLerper>(storePanel, "storePanel")) lerper->ScaleIn();
    HidePanelLater(storePanel);
}

// Sets no flag, so the back key still opens the exit panel while this one is showing.
void MainMenuController::OpenWatchVideoPanel() {
    ShowPanel(watchVideoPanel);
    if (auto* lerper = OnItself<ScaleLerper>(watchVideoPanel, "watchVideoPanel")) lerper->ScaleOut();
}

void MainMenuController::CloseWatchVedioPanel() {
    if (auto* lerper = OnItself<ScaleLerper>(watchVideoPanel, "watchVideoPanel")) lerper->ScaleIn();
    HidePanelLater(watchVideoPanel);
}

// ---------------------------------------------------------------- leaving the menu

void MainMenuController::Leave(engine::Routine go) {
    // The wait lets the press be seen; a second press in it would start a second load behind the first.
    if (leaving) return;
    // Set before the routine starts, because GoToScreen clears it on failure; setting it
    // afterwards could overwrite that.
    leaving = true;
    StartCoroutine(std::move(go));
    // The ad manager is told at the press, before the wait has passed, so the banner is asked to
    // go while the menu is still on screen.
    if (AdsManager* ads = AdsManager::Instance) {
        ads->HideBanner();
        ads->OnLoadingGameplay();
    }
}

void MainMenuController::WeaponScreenBtnClicked() { Leave(GoToWeaponScreen(kLeaveDelay)); }

void MainMenuController::MissionScreenBtnClicked() { Leave(GoToScreen("MissionScreen", kLeaveDelay)); }

// Waits on GoToScreen instead of loading by itself, so a refused load unlocks the menu here as
// well.
engine::Routine MainMenuController::GoToWeaponScreen(float time) { co_await GoToScreen("WeaponScreen", time); }

// The scene name is a copy because it is read after the wait, when the caller's string may be
// gone.
engine::Routine MainMenuController::GoToScreen(std::string sceneName, float time) {
    co_await engine::WaitForSeconds{time};
    if (!LoadSceneWithProgress(loading, sceneName)) leaving = false;  // logged there; the menu stays usable
}

// ---------------------------------------------------------------- privacy and pages

void MainMenuController::OpenPrivacyLink() {
    // Brings back the panel that Start hides once consent is given; VisitPrivacyPolicy is the one
    // that opens the web page.
    if (privacyPolicy) privacyPolicy->SetActive(true);
}

void MainMenuController::AcceptPrivacyPolicy() {
    // Hidden first: the adverts that start on the consent come up over the menu, not under the panel.
    if (privacyPolicy) privacyPolicy->SetActive(false);
    PrivacyConsent::Accept();
}

void MainMenuController::VisitPrivacyPolicy() { engine::Application::OpenURL(PrivacyPolicyAddress()); }

void MainMenuController::MoreGame() { engine::Application::OpenURL(DeveloperPageAddress()); }

void MainMenuController::RateUS() { engine::Application::OpenURL(StorePageAddress()); }

// ---------------------------------------------------------------- the energy video

void MainMenuController::WatchVideoClicked() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return engine::Log::Debug("MainMenuController: no ad manager, no video");
    // With a MaxEnergy of 5, a player at 4 goes on to the video and a player at 5 stops here.
    if (EnergyManager* energy = EnergyMngr.Get(); energy && energy->Energy() >= energy->MaxEnergy)
        return engine::Log::Debug("MainMenuController: the energy is full; a video would grant nothing");
    // Remove before adding: a handler subscribed once per press would pay once per press for one video.
    if (ads->hasPelmarRewardedVedioAvailable()) {
        // Both networks with an availability check report through the same event and handler, so
        // this pair of calls leaves one subscription even if the last press went to the other
        // network.
        ads->onRewardedVedioCallBack.Unsubscribe(this, &MainMenuController::OnRewardedVedioCompletedEnergy);
        ads->onRewardedVedioCallBack.Subscribe(this, &MainMenuController::OnRewardedVedioCompletedEnergy);
        ads->ShowPelmarAdsRewardedVedio(RewardType::Energy, 1);
    } else if (ads->hasNorvikRewardedVedioAvailable()) {
        ads->onRewardedVedioCallBack.Unsubscribe(this, &MainMenuController::OnRewardedVedioCompletedEnergy);
        ads->onRewardedVedioCallBack.Subscribe(this, &MainMenuController::OnRewardedVedioCompletedEnergy);
        ads->ShowNorvikRewardedVedioAd(RewardType::Energy, 1);
    } else {
        // Reached when neither of the other two has a video. This network reports through its own
        // event, hence the separate handler.
        ads->onRewardedVedioCallBack_Quenda.Unsubscribe(this, &MainMenuController::OnRewardedVedioCompletedQuenda);
        ads->onRewardedVedioCallBack_Quenda.Subscribe(this, &MainMenuController::OnRewardedVedioCompletedQuenda);
        ads->ShowRewardedVedioAd_Quenda(RewardType::Energy, 1);
    }
}

// Pays one unit for a completed energy video. Any other result or reward type returns early and
// leaves the handler subscribed; the next press replaces it. The amount in the event is ignored,
// so changing the 1 passed to the Show calls would not change the grant.
void MainMenuController::OnRewardedVedioCompletedEnergy(RewardedVedioResult result, RewardType type, std::int32_t) {
    if (result != RewardedVedioResult::Completed || type != RewardType::Energy) return;
    // Taken off before paying, so a repeated event for the same video finds no handler.
    if (AdsManager* ads = AdsManager::Instance)
        ads->onRewardedVedioCallBack.Unsubscribe(this, &MainMenuController::OnRewardedVedioCompletedEnergy);
    if (EnergyManager* energy = EnergyMngr.Get()) energy->SetEnergy(energy->Energy() + 1);
}

// Same rules as OnRewardedVedioCompletedEnergy, but it must leave the other event, the one it was
// subscribed to.
void MainMenuController::OnRewardedVedioCompletedQuenda(RewardedVedioResult result, RewardType type, std::int32_t) {
    if (result != RewardedVedioResult::Completed || type != RewardType::Energy) return;
    if (AdsManager* ads = AdsManager::Instance)
        ads->onRewardedVedioCallBack_Quenda.Unsubscribe(this, &MainMenuController::OnRewardedVedioCompletedQuenda);
    if (EnergyManager* energy = EnergyMngr.Get()) energy->SetEnergy(energy->Energy() + 1);
}

// Takes off both handlers without tracking which one is on; WatchVideoClicked likewise
// unsubscribes before anything was added.
void MainMenuController::Unsubscribe() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return;
    ads->onRewardedVedioCallBack.Unsubscribe(this, &MainMenuController::OnRewardedVedioCompletedEnergy);
    ads->onRewardedVedioCallBack_Quenda.Unsubscribe(this, &MainMenuController::OnRewardedVedioCompletedQuenda);
}

// Looks the manager up afresh instead of using EnergyMngr, so it does not depend on Start having
// run.
void MainMenuController::RemoveCoinTest() {
    if (EnergyManager* energy = EnergyOnMainScripts()) energy->SetEnergy(energy->Energy() - 1);
}

// ---------------------------------------------------------------- MenuEnergyHud

void MenuEnergyHud::Start() {
    text = GetComponent<engine::ui::Text>();
    source = EnergyOnMainScripts();
    // Returns before subscribing, so a readout without its text or manager stays as the scene left
    // it.
    if (!text || !source) return engine::Log::Warning("MenuEnergyHud on " + gameObject().Path() + " needs a text and the EnergyManager");
    source->EnergyChanged.Subscribe(this, &MenuEnergyHud::Show);
    // The event reports later changes only, so the first value has to be drawn by hand.
    Show(source->Energy());
}

void MenuEnergyHud::OnDestroy() {
    // The source is null if Start found no manager or if the manager went first.
    if (EnergyManager* energy = source.Get()) energy->EnergyChanged.Unsubscribe(this, &MenuEnergyHud::Show);
}

// Draws the value passed in but reads MaxEnergy at that moment, so a changed maximum appears with
// the next energy change.
void MenuEnergyHud::Show(std::int32_t energy) {
    EnergyManager* manager = source.Get();
    engine::ui::Text* label = text.Get();
    if (!manager || !label) return;
    label->text = std::to_string(energy) + " / " + std::to_string(manager->MaxEnergy);
}

// EnergyMngr is left out because Start finds it. The reward handlers are left out too, as they are
// subscribed in code and not called by name.
void MainMenuController::Register(engine::TypeBuilder<MainMenuController>& t) {
    t.Field("ExitPanel", &MainMenuController::ExitPanel);
    t.Field("SettingPanel", &MainMenuController::SettingPanel);
    t.Field("moreGamesPanel", &MainMenuController::moreGamesPanel);
    t.Field("storePanel", &MainMenuController::storePanel);
    t.Field("watchVideoPanel", &MainMenuController::watchVideoPanel);
    t.Field("privacyPolicy", &MainMenuController::privacyPolicy);
    t.Field("loading", &MainMenuController::loading);
    t.Field("isStore", &MainMenuController::isStore);
    t.Field("isSetting", &MainMenuController::isSetting);
    t.Field("isMoreGames", &MainMenuController::isMoreGames);
    t.Field("isShare", &MainMenuController::isShare);
    t.Method("OpenExitPanel", &MainMenuController::OpenExitPanel);
    t.Method("ExitYes", &MainMenuController::ExitYes);
    t.Method("ExitNo", &MainMenuController::ExitNo);
    t.Method("OpenSettingsPopup", &MainMenuController::OpenSettingsPopup);
    t.Method("CloseSettingsPopup", &MainMenuController::CloseSettingsPopup);
    t.Method("OpenMoreGamesPanel", &MainMenuController::OpenMoreGamesPanel);
    t.Method("ClsoeMoreGames", &MainMenuController::ClsoeMoreGames);
    t.Method("OpenStorePopup", &MainMenuController::OpenStorePopup);
    t.Method("CloseStorePopup", &MainMenuController::CloseStorePopup);
    t.Method("OpenWatchVideoPanel", &MainMenuController::OpenWatchVideoPanel);
    t.Method("CloseWatchVedioPanel", &MainMenuController::CloseWatchVedioPanel);
    t.Method("WeaponScreenBtnClicked", &MainMenuController::WeaponScreenBtnClicked);
    t.Method("MissionScreenBtnClicked", &MainMenuController::MissionScreenBtnClicked);
    t.Method("OpenPrivacyLink", &MainMenuController::OpenPrivacyLink);
    t.Method("AcceptPrivacyPolicy", &MainMenuController::AcceptPrivacyPolicy);
    t.Method("VisitPrivacyPolicy", &MainMenuController::VisitPrivacyPolicy);
    t.Method("MoreGame", &MainMenuController::MoreGame);
    t.Method("RateUS", &MainMenuController::RateUS);
    t.Method("WatchVideoClicked", &MainMenuController::WatchVideoClicked);
    t.Method("RemoveCoinTest", &MainMenuController::RemoveCoinTest);
}

}  // namespace game
