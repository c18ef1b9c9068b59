// The play screen's mission flow: briefing, play, pause, the kill shot and the two outcomes, and the ways out.
// The zoom and the cameras live in PlayScreenZoom.cpp.
#include "game/gameplay/PlayScreenController.h"

#include "engine/core/AssetFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/Slider.h"
#include "game/ads/AdsManager.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/FailHud.h"
#include "game/gameplay/PlayerLook.h"
#include "game/gameplay/PlayerShooting.h"
#include "game/gameplay/SuccessHud.h"
#include "game/ui/PanelAnimation.h"
#include "game/ui/SceneFlow.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"
#include "game/wallet/EnergyManager.h"
#include "game/wallet/SoundManager.h"

namespace game {

namespace {
constexpr float kFreezeDelay = 2.5f;    ///< Game seconds of live street behind the briefing before it freezes.
constexpr float kOutcomeDelay = 3.0f;   ///< Game seconds between the outcome and its panel.
constexpr float kSucceedDelay = 0.5f;   ///< Game seconds from the kill shot's start to the success.

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetLayer(engine::GameObject& object, int layer) {
    object.layer = layer;
    for (const auto& child : object.children()) SetLayer(*child, layer);
}

template <class T>
T* CameraWithTag(const char* tag) {
    engine::GameObject* o = engine::GameObject::FindGameObjectWithTag(tag);
    if (!o) engine::Log::Warning(std::string("PlayScreenController: no object tagged ") + tag);
    return o ? o->GetComponent<T>() : nullptr;
}

std::string Word(const std::string& key) {
    // The language manager answers a missing word with its key; without a manager the key is all we have.
    return LanguageManager::Instance ? LanguageManager::Instance->GetWord(key) : key;
}
}  // namespace

void PlayScreenController::Awake() {
    if (engine::GameObject* main = MainScripts()) {
        SoundMngr = main->GetComponent<SoundManager>();
        WeaponsMngr = main->GetComponent<WeaponsManager>();
    } else {
        engine::Log::Warning("PlayScreenController: no object tagged MainScripts");
    }
    Invoke(&PlayScreenController::SetTimeScaleToZero, kFreezeDelay);
    Player = engine::GameObject::FindGameObjectWithTag("Player");
    if (Player) {
        ShowSelectedWeapon();
        PlyrLook = Player->GetComponent<PlayerLook>();
    } else {
        engine::Log::Warning("PlayScreenController: no object tagged Player");
    }
    if (SoundManager* sound = SoundMngr.Get()) {
        if (sound->Theme) sound->Theme->Stop();
        if (sound->City) sound->City->Play();
    }
}

engine::GameObject* PlayScreenController::FindWeaponHolder(engine::GameObject& under) {
    // The holder may sit below a sway or recoil object of the rig, so it is looked for at any depth.
    for (const auto& child : under.children()) {
        if (child->name == "WeaponHolder") return child.get();
        if (engine::GameObject* found = FindWeaponHolder(*child)) return found;
    }
    return nullptr;
}

void PlayScreenController::ShowSelectedWeapon() {
    engine::GameObject* holder = FindWeaponHolder(*Player);
    if (!holder) return engine::Log::Warning("PlayScreenController: the player has no WeaponHolder");
    WeaponsManager* weapons = WeaponsMngr.Get();
    if (!weapons || !weapons->SelectedWeapon)
        return engine::Log::Warning("PlayScreenController: no selected rifle to put in the player's hands");
    const std::string& name = weapons->SelectedWeapon->Name;
    // A model already under the holder is used as it is; otherwise it comes from the rifle's template.
    engine::GameObject* model = holder->FindChild(name);
    if (!model) {
        const std::string path = "Weapons/" + name;
        // Through the asset door, which also reads inside an Android package, where there are no plain files.
        if (!engine::AssetFiles::Exists("Resources/" + path + ".json")) {
            return engine::Log::Warning("PlayScreenController: no rifle model \"" + path +
                                        "\"; the mission plays without one in view");
        }
        if (auto asset = engine::Resources::LoadTemplate(path)) model = engine::Instantiate(*asset, holder);
        if (!model) return engine::Log::Warning("PlayScreenController: the rifle model \"" + path + "\" made no object");
        model->name = name;
    }
    // The reload motion finds the rifle by this tag; the layer keeps it out of the scope's picture.
    if (model->tag == "Untagged") model->tag = "Weapon";
    SetLayer(*model, engine::Layers::kWeapon);
    model->SetActive(true);
}

void PlayScreenController::Start() {
    SetShown(InfoPanel, true);
    SetShown(FailedPanel, false);
    SetShown(SucceedPanel, false);
    SetShown(BackBtn, false);
    ShowPlayControls(false);
    // "Resume" replaces it at the first start; until then the button starts the mission.
    if (InfoPanelPlayButtonText) InfoPanelPlayButtonText->text = Word("Play");
    if (engine::GameObject* main = MainScripts()) {
        EnergyMngr = main->GetComponent<EnergyManager>();
        CoinMngr = main->GetComponent<CoinManager>();
        DiamondMngr = main->GetComponent<DiamondManager>();
        LevelMngr = main->GetComponent<LevelsManager>();
    }
    MainCam = CameraWithTag<engine::render::Camera>("MainCamera");
    ZoomCam = CameraWithTag<engine::render::Camera>("ZoomCam");
    TargetCam = CameraWithTag<engine::render::Camera>("TargetCam");
    BulletCam = CameraWithTag<engine::render::Camera>("BulletCam");
    if (ZoomCam) ZoomCam->SetEnabled(false);
    if (BulletCam) BulletCam->SetEnabled(false);
    bool showTarget = GroupShowsTarget();
    if (TargetCam) TargetCam->SetEnabled(showTarget);
    SetShown(TargetCamFrame, showTarget && TargetCam);
    if (engine::GameObject* barrel = engine::GameObject::FindGameObjectWithTag("WeaponBarrel"))
        PlyrShooting = barrel->GetComponent<PlayerShooting>();
    else
        engine::Log::Warning("PlayScreenController: no object tagged WeaponBarrel");
}

void PlayScreenController::Update() {
    if (!DelayFade) SetShown(Fade, !IsGameStarted);
    if (engine::render::Camera* zoom = ZoomCam.Get(); zoom && zoom->enabled()) {
        // Real time, so the scope settles while the world stands still; capped so a long frame cannot overshoot.
        float step = std::min(1.0f, engine::Time::UnscaledDeltaTime() * 10.0f);
        zoom->fieldOfView += (targetZoom - zoom->fieldOfView) * step;
    }
    if (isSlowMotionActivated) SetShown(ZoomImage, false);
    UpdateBanners();
}

void PlayScreenController::UpdateBanners() {
    // The shooting code sets IsReloading itself, so the label follows the flag rather than the calls.
    SetShown(ReloadingLabel, IsReloading && IsGameStarted);
    if (!HeadshotBanner || !SucceedPanel) return;
    auto* hud = SucceedPanel->GetComponent<SuccessHud>();
    if (!hud) return;
    constexpr float kBannerSeconds = 1.6f;  // real time: it also shows over the frozen kill shot
    if (hud->HeadshotKills() != headshotSeen) {
        headshotSeen = hud->HeadshotKills();
        bannerUntil = engine::Time::RealTime() + kBannerSeconds;
    }
    bool shown = engine::Time::RealTime() < bannerUntil && !IsOutcomeShown();
    if (HeadshotBanner->activeSelf() != shown) HeadshotBanner->SetActive(shown);
}

void PlayScreenController::OnDestroy() {
    // However the scene is left, the next one starts on the normal clock and without the street's sounds.
    engine::Time::SetTimeScale(1.0f);
    if (SoundManager* sound = SoundMngr.Get()) sound->StopStreetSounds();
}

void PlayScreenController::ShowPlayControls(bool show) {
    if (ZoomControls) SetShown(ZoomControls, show);
    else if (ZoomSlider) ZoomSlider->gameObject().SetActive(show);
    SetShown(PlayControls, show);
    SetShown(BulletBaseContainer, show);
}

bool PlayScreenController::GroupShowsTarget() const {
    return LevelMngr && LevelMngr->ActiveMissionGroup() && LevelMngr->ActiveMissionGroup()->ShowTarget;
}

void PlayScreenController::HideTargetView() {
    // The mission is over: the picture-in-picture would only show through the outcome panel.
    if (TargetCam) TargetCam->SetEnabled(false);
    SetShown(TargetCamFrame, false);
}

void PlayScreenController::SetTimeScaleToZero() { engine::Time::SetTimeScale(0.0f); }

void PlayScreenController::StartGame() {
    if (leaving) return;
    SetShown(InfoPanel, false);
    // Once the mission is decided the controls stay off: resuming only lets the clock run to the outcome.
    bool decided = IsSuccessPending() || IsOutcomeShown();
    if (!decided) {
        IsGameStarted = true;
        ShowPlayControls(true);
        SetShown(InfoButton, !GroupShowsTarget());
    }
    engine::Time::SetTimeScale(1.0f);
    CancelInvoke(&PlayScreenController::SetTimeScaleToZero);
    if (InfoPanelPlayButtonText) InfoPanelPlayButtonText->text = Word("Resume");
}

void PlayScreenController::PauseMenu() {
    // The bullet camera owns the clock while the bullet flies, and a decided mission has its own panel.
    if (leaving || BulletCamActive || IsOutcomeShown()) return;
    IsGameStarted = false;
    SetShown(InfoPanel, true);
    ShowPlayControls(false);
    SetShown(InfoButton, false);
    engine::Time::SetTimeScale(0.0f);
    if (AdsManager::Instance) AdsManager::Instance->OnGamePause();
}

void PlayScreenController::AttemptShoot() {
    if (PlayerShooting* shooting = PlyrShooting.Get()) shooting->Shoot();
}

void PlayScreenController::ReloadStarted() {
    IsReloading = true;
    UpdateZoom();
}

void PlayScreenController::ReloadFinished() {
    IsReloading = false;
    Invoke(&PlayScreenController::UpdateZoom, 0.1f);
}

void PlayScreenController::BulletCamActivated() {
    BulletCamActive = true;
    UpdateZoom();
    if (PlyrLook) PlyrLook->DontMove = true;
    // The flight is a cut scene: no controls or picture-in-picture frame over the bullet camera.
    ShowPlayControls(false);
    SetShown(InfoButton, false);
    SetShown(TargetCamFrame, false);
    Invoke(&PlayScreenController::SucceedMission, kSucceedDelay);
}

void PlayScreenController::BulletCamDeactivated() {
    BulletCamActive = false;
    if (BulletCam) BulletCam->SetEnabled(false);
    UpdateZoom();
    if (PlyrLook) PlyrLook->DontMove = false;
    // Back to the scope; the controls only if the mission is still being played (a failure came first).
    if (IsGameStarted && !IsOutcomeShown()) {
        ShowPlayControls(true);
        SetShown(InfoButton, !GroupShowsTarget());
    }
    // The seconds before the success panel belong to the fallen target: no picture-in-picture over it.
    if (IsSuccessPending()) HideTargetView();
    else if (TargetCam && TargetCam->enabled() && !IsOutcomeShown()) SetShown(TargetCamFrame, true);
}

void PlayScreenController::DeactiveZoomImageAfterDelay() { isSlowMotionActivated = false; }

void PlayScreenController::FailedMission(Enums::GameOverType type) {
    // One outcome per mission: a paid success is final; a second failure shows its reason on the one panel,
    // with no second routine, panel or advert.
    if (successShown) return engine::Log::Info("FailedMission after the success was paid: ignored");
    LastFailure = type;
    ShowFailReason(type);
    if (failureRoutine) return engine::Log::Info("FailedMission while a failure is already reported: the later reason is shown");
    if (successRoutine || IsInvoking(&PlayScreenController::SucceedMission)) {
        // The kill shot was not clean after all: the failure wins, nothing is paid or saved.
        engine::Log::Info("FailedMission cancels the pending success");
        CancelInvoke(&PlayScreenController::SucceedMission);
        StopCoroutine(successRoutine);
        successRoutine = {};
        DelayFade = false;
    }
    failureRoutine = StartCoroutine(FailPanel(kOutcomeDelay));
}

void PlayScreenController::ShowFailReason(Enums::GameOverType type) {
    if (!FailedPanel) return;
    const std::string key(Enums::ToString(type));
    if (auto* hud = FailedPanel->GetComponent<FailHud>(); hud && hud->FailReasonText) hud->FailReasonText->text = Word(key);
    else engine::Log::Warning("PlayScreenController: the failure panel has no FailHud reason line");
}

engine::Routine PlayScreenController::FailPanel(float time) {
    co_await engine::WaitForSeconds{time};
    if (leaving) co_return;
    failureShown = true;
    SetShown(FailedPanel, true);
    if (SoundManager* sound = SoundMngr.Get()) sound->Play(&SoundManager::Failure);
    HideTargetView();
    IsGameStarted = false;
    ShowPlayControls(false);
    SetShown(InfoButton, false);
    SetShown(InfoPanel, false);
    if (AdsManager::Instance) AdsManager::Instance->OnGameFail();
}

void PlayScreenController::SucceedMission() {
    if (failureRoutine || successRoutine || successShown) return;
    DelayFade = true;
    IsGameStarted = false;
    successRoutine = StartCoroutine(SuccessPanel(kOutcomeDelay));
}

engine::Routine PlayScreenController::SuccessPanel(float time) {
    co_await engine::WaitForSeconds{time};
    if (leaving) co_return;
    successShown = true;
    DelayFade = false;
    ShowPlayControls(false);
    SetShown(SucceedPanel, true);
    if (SoundManager* sound = SoundMngr.Get()) sound->Play(&SoundManager::Success);
    HideTargetView();
    SetShown(InfoButton, false);
    SetShown(InfoPanel, false);
    SuccessHud* hud = SucceedPanel ? SucceedPanel->GetComponent<SuccessHud>() : nullptr;
    if (!hud) engine::Log::Warning("PlayScreenController: the success panel has no SuccessHud; nothing is paid");
    {
        // The payout, the diamonds and the won mission are one commit: a kill in between would either lose the
        // reward or, with the mission still unwon, pay its first reward again on the replay.
        engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
        if (CoinManager* coins = CoinMngr.Get(); coins && hud) {
            coins->AddCoin(hud->GetTotalReward());
            const std::int32_t balance = coins->Coin();
            engine::Log::Debug("Mission Completed    ::" + std::to_string(balance));
        }
        // Read before the mission is marked won below: a first win's diamonds.
        if (DiamondManager* wallet = DiamondMngr.Get(); wallet && hud && hud->GetDiamondReward() > 0)
            wallet->AddDiamond(hud->GetDiamondReward());
        if (LevelsManager* levels = LevelMngr.Get()) {
            if (levels->ActiveMission()) levels->ActiveMission()->Completed = true;
            else engine::Log::Warning("PlayScreenController: no active mission to mark as won");
            levels->SaveGame();
        } else {
            engine::Log::Warning("PlayScreenController: no LevelsManager; the win is not saved");
        }
    }
    if (AdsManager::Instance) AdsManager::Instance->OnGameComplete();
}

bool PlayScreenController::IsThereAnyTargetAlive() {
    Targets.clear();
    bool alive = false;
    for (engine::GameObject* target : engine::GameObject::FindGameObjectsWithTag("Target")) {
        Targets.emplace_back(target);
        if (auto* citizen = target->GetComponent<Citizen>(); citizen && !citizen->IsDead) alive = true;
    }
    return alive;
}

void PlayScreenController::RestoreClock() {
    engine::Time::SetTimeScale(1.0f);
    CancelInvoke(&PlayScreenController::SetTimeScaleToZero);
}

void PlayScreenController::LeaveTo(const std::string& scene) {
    leaving = true;
    RestoreClock();
    if (LoadSceneWithProgress(loading, scene)) return;
    // Without the overlay the switch still happens, just without the progress picture.
    engine::SceneManager::LoadScene(scene);
}

void PlayScreenController::GoToWeaponsScreen() {
    if (leaving) return;
    if (SoundManager* sound = SoundMngr.Get()) {
        if (sound->City) sound->City->Stop();
        if (sound->Theme) sound->Theme->Play();
    }
    LeaveTo("WeaponScreen");
}

void PlayScreenController::GoToMissionsScreen() {
    if (leaving) return;
    if (SoundManager* sound = SoundMngr.Get()) {
        if (sound->City) sound->City->Stop();
        if (sound->Theme) sound->Theme->Play();
    }
    LeaveTo("MissionScreen");
}

void PlayScreenController::RestartMissions() {
    if (leaving) return;
    EnergyManager* energy = EnergyMngr.Get();
    if (!energy || energy->Energy() > 0) {
        if (energy) energy->PlayGame();
        else engine::Log::Warning("PlayScreenController: no EnergyManager; the replay costs nothing");
        LeaveTo("PlayScene");
        if (AdsManager::Instance) AdsManager::Instance->OnLoadingGameplay();
        return;
    }
    if (AdsManager::Instance) AdsManager::Instance->OnReplay();
    if (!EnergyBuyPopup) return engine::Log::Warning("PlayScreenController: no energy popup template");
    engine::Instantiate(*EnergyBuyPopup, &gameObject());
}

void PlayScreenController::OpenStorePopup() {
    engine::GameObject* popup = StorePopup.Get();
    if (!popup) return engine::Log::Warning("PlayScreenController: no store popup");
    popup->SetActive(true);
    if (auto* lerper = popup->GetComponent<ScaleLerper>()) lerper->ScaleOut();
}

}  // namespace game
