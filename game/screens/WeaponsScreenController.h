// The weapon screen: its three states and their panels, the turntable model of the rifle, the camera that
// flies to a part, the way out to the other screens and the rewarded video for coins.
#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ads/RewardedVideo.h"
#include "game/data/Enums.h"

namespace game {

class CoinManager;
class Rotate3DObject;
class ScreenManager;
class WeaponsManager;
class WeaponStatHudController;

class WeaponsScreenController : public engine::Component {
public:
    /// Seconds of game time a camera move takes.
    static constexpr float kCameraMoveTime = 0.6f;
    /// Where the camera stands, seen from a focused part.
    static constexpr glm::vec3 kPartViewOffset{-40.0f, 110.0f, -200.0f};
    static constexpr glm::vec3 kCameraHome{0.0f, 0.0f, -1000.0f};
    /// Seconds a closing animation plays before the panel is hidden or the scene switch starts.
    static constexpr float kLeaveDelay = 0.5f;

    engine::Ref<engine::GameObject> SelectedWeapon;
    engine::Ref<engine::Animator> UpgradeMenuAC;
    engine::Ref<engine::ui::RectTransform> UpgradeMenuRect;
    glm::vec3 UpgradeMenuToPosition{0.0f};
    engine::Ref<engine::GameObject> SettingsPanel, UpgradeGunsPanel, StorePopup, BottomMenuPanel, WeaponListPanel;
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<WeaponStatHudController> StatController;
    engine::Ref<engine::ui::Button> BuyUpgradeBtn, BuyWeaponBtn, ChangeWeaponBtn;
    /// Made again under UiRoot when the store popup has been closed for good (its close button destroys it).
    engine::TemplateRef StorePopupTemplate;
    /// The settings popup that OpenSettingsPopup opens (templates are files here, not scene objects).
    engine::TemplateRef SettingsPopup;
    /// Template of the shared top bar and where it goes (under the screen's title); a missing template is
    /// logged and the screen works on without it.
    std::string TopBarTemplate = "UI/TopBar";
    engine::Ref<engine::GameObject> TopBarParent;
    /// Where popups go: over everything on the screen's canvas but the loading overlay.
    engine::Ref<engine::GameObject> UiRoot;

    float weaponTargetAngle = 0.0f;  ///< Degrees about the world's up axis.
    engine::Ref<ScreenManager> ScreenMngr;
    engine::Ref<WeaponsManager> WeaponsMngr;
    engine::Ref<CoinManager> CoinMngr;
    glm::vec3 TargetPos = kCameraHome;
    glm::vec3 TargetRot{25.0f, 0.0f, 0.0f};
    bool IsThereCameraTarget = false;
    float CamTargetTime = 0.0f;
    glm::vec3 StartPos{0.0f};
    glm::quat StartRot{1.0f, 0.0f, 0.0f, 0.0f};

    void OnClickAction(std::string action);
    void OpenUpgradeScreen();
    void OpenWeaponBuyScreen();
    void OpenSettingsPopup();
    void OpenStorePopup();
    /// The store popup, saying that a price in `currency` cannot be paid (a rifle's or an upgrade's).
    void OpenStoreShortOf(Enums::CoinType currency);
    void GoToMissionScreen();
    void BackClicked();
    void UpdateWeaponObj(std::string name);
    void SetCameraTarget(Enums::Upgrade target);
    void RemoveCameraTarget();
    void WatchVideoClicked();
    void OnRewardedVedioCompletedEnergy(RewardedVedioResult result, RewardType type, std::int32_t rewardAmount);
    void OnRewardedVedioCompletedQuenda(RewardedVedioResult result, RewardType type, std::int32_t rewardAmount);

    /// True once a scene switch has been started; later presses of the screen's ways out are ignored.
    bool IsLeaving() const { return leaving; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<WeaponsScreenController>& t);

private:
    Enums::Screen ActiveScreen() const;
    void SetActiveScreen(Enums::Screen screen);
    void Leave(const std::string& scene);
    engine::Routine LeaveAfter(float delay, std::string scene);
    /// Hides a panel once its closing animation has played, unless the screen went back to it.
    engine::Routine HideWhenClosed(engine::Ref<engine::GameObject> panel);
    void PayVideoCoins(std::int32_t amount);
    void UnsubscribeVideoHandlers();
    Rotate3DObject* Turntable() const;

    bool leaving = false;
};

}  // namespace game
