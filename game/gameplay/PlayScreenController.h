// The play screen: runs one mission from the briefing to its outcome; owns the time scale, the zoom and the
// scene's cameras, pays the reward and leads out of the scene.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "game/data/Enums.h"


namespace game {

class EnergyManager;
class CoinManager;
class DiamondManager;
class LevelsManager;
class WeaponsManager;
class SoundManager;
class PlayerShooting;
class PlayerLook;

class PlayScreenController : public engine::Component {
public:
    engine::Ref<engine::GameObject> SucceedPanel;
    engine::Ref<engine::GameObject> FailedPanel;
    engine::Ref<engine::GameObject> InfoPanel;  ///< The briefing, reused as the pause panel.
    engine::Ref<engine::GameObject> BackBtn;
    engine::Ref<engine::GameObject> Fade;  ///< Dims the street whenever the player is not in control.
    engine::Ref<engine::GameObject> ZoomImage;  ///< The scope overlay.
    /// The aim point in the middle of the naked-eye view, shown with the play controls while the scope is not.
    engine::Ref<engine::GameObject> AimDot;
    engine::Ref<engine::GameObject> BulletBaseContainer;  ///< The ammunition row.
    engine::Ref<engine::GameObject> InfoButton;
    engine::Ref<engine::GameObject> StorePopup;
    bool IsGameStarted = false;
    bool IsReloading = false;
    engine::TemplateRef EnergyBuyPopup;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::ui::Slider> ZoomSlider;  ///< 0.01..1; up to 0.1 is the naked eye, 1 full zoom.
    engine::Ref<engine::ui::Text> currentZoomValue;
    engine::Ref<EnergyManager> EnergyMngr;
    engine::Ref<CoinManager> CoinMngr;
    engine::Ref<DiamondManager> DiamondMngr;
    engine::Ref<LevelsManager> LevelMngr;
    engine::Ref<engine::render::Camera> MainCam;
    engine::Ref<engine::render::Camera> ZoomCam;
    engine::Ref<engine::render::Camera> TargetCam;
    float targetZoom = 0.0f;  ///< Degrees of field of view the scope eases toward.
    engine::Ref<PlayerShooting> PlyrShooting;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<WeaponsManager> WeaponsMngr;
    engine::Ref<engine::render::Camera> BulletCam;
    bool BulletCamActive = false;
    engine::Ref<PlayerLook> PlyrLook;
    std::vector<engine::Ref<engine::GameObject>> Targets;
    engine::Ref<SoundManager> SoundMngr;
    engine::Ref<engine::ui::Text> InfoPanelPlayButtonText;
    bool DelayFade = false;
    bool isSlowMotionActivated = false;
    /// The zoom slider's own object (the slider strip with its caption), shown only while playing.
    engine::Ref<engine::GameObject> ZoomControls;
    /// The frame drawn around the target camera's picture; shown exactly while that camera is on.
    engine::Ref<engine::GameObject> TargetCamFrame;
    /// Pause and fire buttons: shown with the zoom slider.
    engine::Ref<engine::GameObject> PlayControls;
    /// "Reloading..." in the ammunition row, shown while the clip refills during play.
    engine::Ref<engine::GameObject> ReloadingLabel;
    /// "Headshot!" over the view, shown for a moment when a headshot bonus is recorded.
    engine::Ref<engine::GameObject> HeadshotBanner;
    /// The reason of the mission's latest failure, for state prints; empty while none was reported.
    std::optional<Enums::GameOverType> LastFailure;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetTimeScaleToZero();
    void StartGame();
    void PauseMenu();
    void AttemptShoot();
    void ReloadStarted();
    void ReloadFinished();
    void UpdateZoom();
    void BulletCamActivated();
    void BulletCamDeactivated();
    void DeactiveZoomImageAfterDelay();
    void FailedMission(Enums::GameOverType type);
    engine::Routine FailPanel(float time);
    void SucceedMission();
    engine::Routine SuccessPanel(float time);
    /// Whether any object tagged "Target" carries a living Citizen.
    bool IsThereAnyTargetAlive();
    void GoToWeaponsScreen();
    void GoToMissionsScreen();
    void RestartMissions();
    void OpenStorePopup();

    /// A success is on its way (SucceedMission ran) and not yet paid.
    bool IsSuccessPending() const { return successRoutine && !successShown; }
    /// The success was paid or the failure panel shown: the mission is over.
    bool IsOutcomeShown() const { return successShown || failureShown; }
    /// A scene switch was started; the scene only waits for the load now.
    bool IsLeaving() const { return leaving; }

    static void Register(engine::TypeBuilder<PlayScreenController>& t);

private:
    void ShowSelectedWeapon();
    /// The object named "WeaponHolder" below `under`, at any depth (first found depth first), or nullptr.
    static engine::GameObject* FindWeaponHolder(engine::GameObject& under);
    void ShowPlayControls(bool show);
    void HideTargetView();
    /// The localised reason word ("Escaped", "Timing", "CitizenDead") on the failure panel's reason line.
    void ShowFailReason(Enums::GameOverType type);
    void UpdateBanners();
    /// The active mission group shows its target in the picture-in-picture (and needs no info button).
    bool GroupShowsTarget() const;
    void LeaveTo(const std::string& scene);
    /// The time scale back to 1 and no freeze left pending, before any switch of scene.
    void RestoreClock();

    engine::Coroutine successRoutine;
    engine::Coroutine failureRoutine;
    bool successShown = false;
    bool failureShown = false;
    bool leaving = false;
    int headshotSeen = 0;
    float bannerUntil = -1.0f;  ///< Real time at which the headshot banner goes.
};

}  // namespace game
