// The main menu: its panels and their flags, the back key, the privacy consent, the way on to the
// weapon and mission screens, the energy video and the links to the game's pages.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/RewardedVideo.h"

namespace engine::ui {
class Text;
}

namespace game {

class EnergyManager;

/// The menu's energy readout, "3 / 5" on the text of its own object, following every change of the energy.
class MenuEnergyHud : public engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Show(std::int32_t energy);

private:
    engine::Ref<EnergyManager> source;
    engine::Ref<engine::ui::Text> text;
};

class MainMenuController : public engine::Component {
public:
    static constexpr float kPanelCloseDelay = 0.5f;  ///< Game seconds a closing animation plays before the hide.
    static constexpr float kLeaveDelay = 0.5f;       ///< Game seconds before the loading overlay shows.

    engine::Ref<engine::GameObject> ExitPanel;        ///< First child carries a UITweener.
    engine::Ref<engine::GameObject> SettingPanel;     ///< First child carries a UITweener.
    engine::Ref<engine::GameObject> moreGamesPanel;   ///< First child carries a ScaleLerper.
    engine::Ref<engine::GameObject> storePanel;       ///< Carries a ScaleLerper.
    engine::Ref<engine::GameObject> watchVideoPanel;  ///< Carries a ScaleLerper.
    engine::Ref<engine::GameObject> privacyPolicy;
    engine::Ref<engine::GameObject> loading;  ///< The loading overlay with its ProgressSceneLoader.
    engine::Ref<EnergyManager> EnergyMngr;

    // The panels that keep the back key from asking to quit. A closing panel counts as closed at once.
    bool isStore = false;
    bool isSetting = false;
    bool isMoreGames = false;  ///< The scene may start it set.
    bool isShare = false;      ///< Comes from the scene only.

    void OpenExitPanel();
    void ExitYes();
    void ExitNo();
    void OpenSettingsPopup();
    void CloseSettingsPopup();
    /// Shows the more-games panel and grows it; the panel blocks the back key while open.
    void OpenMoreGamesPanel();
    void ClsoeMoreGames();
    void OpenStorePopup();
    void CloseStorePopup();
    void OpenWatchVideoPanel();
    void CloseWatchVedioPanel();
    /// Leaves for the weapon screen after kLeaveDelay; a second press while leaving is ignored.
    void WeaponScreenBtnClicked();
    /// Leaves for the mission screen the same way.
    void MissionScreenBtnClicked();
    void OpenPrivacyLink();
    void AcceptPrivacyPolicy();
    void VisitPrivacyPolicy();
    void MoreGame();
    void RateUS();
    /// Asks the first network with a video ready for one energy unit; without an ad manager nothing happens.
    void WatchVideoClicked();
    void OnRewardedVedioCompletedEnergy(RewardedVedioResult result, RewardType type, std::int32_t rewardAmount);
    void OnRewardedVedioCompletedQuenda(RewardedVedioResult result, RewardType type, std::int32_t rewardAmount);
    void RemoveCoinTest();

    /// Waits `timeDelay` game seconds, then sets the object's active state to `status`.
    engine::Routine SetActiveAfter(engine::Ref<engine::GameObject> object, bool status, float timeDelay);
    engine::Routine GoToWeaponScreen(float time);
    engine::Routine GoToScreen(std::string sceneName, float time);

    /// True from a press that leaves the menu until the scene is replaced.
    bool IsLeaving() const { return leaving; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<MainMenuController>& t);

private:
    void ShowPanel(const engine::Ref<engine::GameObject>& panel);
    void HidePanelLater(const engine::Ref<engine::GameObject>& panel);
    void Leave(engine::Routine go);
    void Unsubscribe();

    bool leaving = false;
    /// Hides still waiting to happen, so a panel reopened within its closing delay stays open.
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Coroutine>> pendingHides;
};

}  // namespace game
