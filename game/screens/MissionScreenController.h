// The mission screen: the active city, mission group and mission with its briefing, cost and reward; stepping
// through cities and missions, starting a mission for one energy unit, the weak-rifle warning and coins for a
// rewarded video.
#pragma once
#include <cstdint>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/ads/RewardedVideo.h"
#include "game/data/Records.h"

namespace game {

class AdsManager;
class CoinManager;
class EnergyManager;
class LevelsManager;

class MissionScreenController : public engine::Component {
public:
    engine::Ref<engine::ui::Button> CityBack, CityNext;
    engine::Ref<engine::ui::Button> LevelBack, LevelNext;
    engine::Ref<engine::ui::Button> StartBtn;
    engine::Ref<engine::ui::Button> DamageRecommendedBtn;  ///< Shown while the equipped rifle is too weak.
    engine::Ref<engine::ui::Text> CitySelect;
    engine::Ref<engine::ui::Text> LevelHeader;
    engine::Ref<engine::ui::Text> LevelNumberText;
    engine::Ref<engine::ui::Text> MissionDescription;
    engine::Ref<engine::ui::Text> EnergyConsumeText;
    engine::Ref<engine::ui::Text> RewardCoinText;
    engine::Ref<engine::ui::Text> CompletedText;
    /// Optional: the active mission group's name.
    engine::Ref<engine::ui::Text> MissionGroupText;
    engine::Ref<engine::GameObject> MissionDetail;
    /// Optional: the hint shown while the start rule keeps the active mission locked.
    engine::Ref<engine::GameObject> LockedHint;
    engine::TemplateRef EnergyBuyPopup;
    engine::TemplateRef DamageAlertPopup;
    engine::Ref<engine::GameObject> loading;

    engine::Ref<LevelsManager> LevelsMngr;
    engine::Ref<EnergyManager> EnergyMngr;
    engine::Ref<CoinManager> CoinMngr;

    CityPtr ActiveCity;
    MissionGroupPtr ActiveMissionGroup;
    MissionPtr ActiveMission;

    static constexpr int kComingSoonCityId = 1;
    static constexpr std::int32_t kVideoCoins = 100;

    void NextCity();
    void PreviousCity();
    void NextMission();
    void PreviousMission();
    void ChangeMissionGroup(int id);

    void UpdateCity(CityPtr city);
    void UpdateMissionGroup(MissionGroupPtr missionGroup);
    void UpdateMission(MissionPtr mission);
    void UpdateButtons();

    /// With energy left: spends one unit and loads "PlayScene" behind the loading overlay; without, opens the
    /// energy popup. Once a switch has begun, further presses (of start or back) are ignored.
    void StartGame();
    void BackClicked();
    void DamageRecommendedBtnClicked();
    /// Asks for a rewarded video worth 100 coins. The handler is subscribed once however often this is pressed.
    void WatchVideoClicked();
    void OnRewardedVedioCompletedEnergy(RewardedVedioResult result, RewardType type, std::int32_t rewardAmount);
    void OnRewardedVedioCompletedQuenda(RewardedVedioResult result, RewardType type, std::int32_t rewardAmount);

    /// The start rule: the first mission of a group, or one whose predecessor in the group is completed.
    bool CanStartActiveMission() const;
    bool IsLeaving() const { return leaving; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<MissionScreenController>& t);

private:
    void PayVideoCoins(std::int32_t amount);
    engine::GameObject* PopupParent() const;

    engine::Ref<AdsManager> subscribedAds;  // where the video handlers may be subscribed
    bool leaving = false;
};

}  // namespace game
