// The mission screen follows the campaign position of the LevelsManager: its buttons only ask the manager to
// move, and every redraw comes back through the manager's three events.
#include "game/screens/MissionScreenController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/ui/SceneFlow.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/EnergyManager.h"

namespace game {

namespace {

/// A locked button shows it through its own disabled tint.
void SetInteractable(engine::ui::Button* button, bool on) {
    // An empty scene reference arrives as null and is skipped, so callers can pass any button's
    // Get() without checking it first.
    if (button) button->interactable = on;
}

// The value is taken by copy and moved into the label. An empty reference is skipped, which is
// what lets optional labels such as MissionGroupText go through the same call as the others.
void SetText(const engine::Ref<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.Get()) t->text = std::move(value);
}

// A missing group counts as zero missions, so UpdateButtons then finds no next mission and locks
// LevelNext.
std::size_t MissionCount(const MissionGroupPtr& group) { return group ? group->Missions.size() : 0; }

}  // namespace

// Caches the managers, draws the screen once by hand and only then subscribes to further changes.
// Both early returns leave LevelsMngr empty, and the stepping methods then do nothing because each
// tests it.
void MissionScreenController::Start() {
    engine::GameObject* main = MainScripts();
    if (!main) return engine::Log::Warning("MissionScreenController: no object tagged MainScripts");
    LevelsMngr = main->GetComponent<LevelsManager>();
    EnergyMngr = main->GetComponent<EnergyManager>();
    CoinMngr = main->GetComponent<CoinManager>();
    LevelsManager* levels = LevelsMngr.Get();
    if (!levels) return engine::Log::Warning("MissionScreenController: no LevelsManager on MainScripts");

    // No handler of this screen is subscribed yet, so whatever this call changes reaches the
    // screen through the three reads below, not through events.
    levels->UpdateSelectedMission();
    UpdateCity(levels->ActiveCity());
    // The group is stored directly because UpdateMission writes its name anyway. It has to be set
    // before that call, which also takes the mission total from it.
    ActiveMissionGroup = levels->ActiveMissionGroup();
    // Comes last: it ends in UpdateButtons, which reads the city, the group and the mission
    // together.
    UpdateMission(levels->ActiveMission());

    levels->MissionChanged.Subscribe(this, &MissionScreenController::UpdateMission);
    levels->MissionGroupChanged.Subscribe(this, &MissionScreenController::UpdateMissionGroup);
    levels->CityChanged.Subscribe(this, &MissionScreenController::UpdateCity);
}

// Mirrors the subscriptions made in Start and WatchVideoClicked. LevelsMngr and subscribedAds are
// empty when nothing was subscribed, and the matching block is then skipped.
void MissionScreenController::OnDestroy() {
    if (LevelsManager* levels = LevelsMngr.Get()) {
        levels->MissionChanged.Unsubscribe(this, &MissionScreenController::UpdateMission);
        levels->MissionGroupChanged.Unsubscribe(this, &MissionScreenController::UpdateMissionGroup);
        levels->CityChanged.Unsubscribe(this, &MissionScreenController::UpdateCity);
    }
    // The ad manager outlives the screen: a video finished after the screen is gone must not reach it.
    if (AdsManager* ads = subscribedAds.Get()) {
        // Both channels are cleared because separate presses of the video button may have picked
        // different ones, depending on which source had a video ready at the time.
        ads->onRewardedVedioCallBack.Unsubscribe(this, &MissionScreenController::OnRewardedVedioCompletedEnergy);
        ads->onRewardedVedioCallBack_Quenda.Unsubscribe(this, &MissionScreenController::OnRewardedVedioCompletedQuenda);
    }
}

// The start rule is evaluated again every frame, so a predecessor becoming completed, or the
// screen starting to leave, reaches the button without any event.
void MissionScreenController::Update() {
    const bool open = CanStartActiveMission();
    SetInteractable(StartBtn.Get(), !leaving && open);
    // The hint should be active exactly when the mission is not open. Finding activeSelf() equal
    // to open therefore means it is in the wrong state, and SetActive is called only then.
    if (engine::GameObject* hint = LockedHint.Get(); hint && hint->activeSelf() == open) hint->SetActive(!open);
}

// Treats a mission's Id as its position in the group: mission 3 is judged by missions[2]. Without
// a mission or a group nothing can be started.
bool MissionScreenController::CanStartActiveMission() const {
    if (!ActiveMission || !ActiveMissionGroup) return false;
    const std::int32_t id = ActiveMission->Id;
    // The first mission has no predecessor, so it is open whatever the list holds.
    if (id == 0) return true;
    const auto& missions = ActiveMissionGroup->Missions;
    // Guards the index below. With 4 missions, Ids 1 to 4 read entries 0 to 3, while 5 or a
    // negative Id is refused.
    if (id < 1 || static_cast<std::size_t>(id) > missions.size()) return false;
    const MissionPtr& before = missions[static_cast<std::size_t>(id) - 1];
    // An empty entry in the list counts as not completed and keeps the mission locked.
    return before && before->Completed;
}

// Like the four methods after it, changes nothing on the screen itself, so a press that the
// manager does not answer with an event leaves the display as it was.
void MissionScreenController::NextCity() {
    if (LevelsManager* levels = LevelsMngr.Get()) levels->NextCity();
}
void MissionScreenController::PreviousCity() {
    if (LevelsManager* levels = LevelsMngr.Get()) levels->PreviousCity();
}
void MissionScreenController::NextMission() {
    if (LevelsManager* levels = LevelsMngr.Get()) levels->NextMission();
}
void MissionScreenController::PreviousMission() {
    if (LevelsManager* levels = LevelsMngr.Get()) levels->PreviousMission();
}
// The id is handed on unchecked; this screen sets no range for it.
void MissionScreenController::ChangeMissionGroup(int id) {
    if (LevelsManager* levels = LevelsMngr.Get()) levels->ChangeMissionGroup(id);
}

// Redraws the city's name and the detail panel only. CityNext and CityBack are set in
// UpdateButtons, which runs at the end of UpdateMission. A null city blanks the name and hides the
// panel, as the coming-soon city does.
void MissionScreenController::UpdateCity(CityPtr city) {
    ActiveCity = std::move(city);
    SetText(CitySelect, ActiveCity ? ActiveCity->Name : std::string());
    if (engine::GameObject* detail = MissionDetail.Get()) detail->SetActive(ActiveCity && ActiveCity->Id != kComingSoonCityId);
}

// Stores the group and its name. The mission count and LevelNext also depend on the group, but
// they are redrawn by UpdateMission, which reads the value stored here.
void MissionScreenController::UpdateMissionGroup(MissionGroupPtr missionGroup) {
    ActiveMissionGroup = std::move(missionGroup);
    SetText(MissionGroupText, ActiveMissionGroup ? ActiveMissionGroup->Name : std::string());
}

// Redraws everything that depends on the mission, using the group stored earlier for the name and
// the total. A null mission blanks its labels and hides the completed mark.
void MissionScreenController::UpdateMission(MissionPtr mission) {
    ActiveMission = std::move(mission);
    SetText(MissionGroupText, ActiveMissionGroup ? ActiveMissionGroup->Name : std::string());
    const Mission* m = ActiveMission.get();
    SetText(LevelHeader, m ? m->Name : std::string());
    SetText(MissionDescription, m ? m->Description : std::string());
    // Ids start at 0 and the label at 1, so Id 2 in a group of 5 reads "3/5". Widening to 64 bits
    // before adding keeps the largest Id from overflowing.
    SetText(LevelNumberText, m ? std::to_string(static_cast<std::int64_t>(m->Id) + 1) + "/" +
                                     std::to_string(MissionCount(ActiveMissionGroup))
                               : std::string());
    SetText(EnergyConsumeText, m ? std::to_string(m->EnergyConsume) : std::string());
    // The first-time reward is shown until the mission is completed, the replay reward from then
    // on.
    SetText(RewardCoinText, m ? std::to_string(m->Completed ? m->ReplayReward.Coin : m->FirstReward.Coin) : std::string());
    if (engine::ui::Text* done = CompletedText.Get()) done->gameObject().SetActive(m && m->Completed);
    UpdateButtons();
}

// Sets the four stepping buttons and the rifle warning from the stored state. StartBtn is left out
// because Update sets it each frame.
void MissionScreenController::UpdateButtons() {
    const LevelsManager* levels = LevelsMngr.Get();
    // Neighbours are looked up by Id: in city 2, CityNext is open only if a city with Id 3 is
    // found and CityBack only if one with Id 1 is.
    SetInteractable(CityNext.Get(), levels && ActiveCity && levels->GetCityWithId(ActiveCity->Id + 1));
    SetInteractable(CityBack.Get(), levels && ActiveCity && levels->GetCityWithId(ActiveCity->Id - 1));
    SetInteractable(LevelBack.Get(), ActiveMission && ActiveMission->Id > 0);
    // In a group of 5, Id 3 gives 4 < 5 and stays open, while Id 4 gives 5 < 5 and locks.
    // Completion plays no part, so players can step to missions they cannot start yet.
    SetInteractable(LevelNext.Get(), ActiveMission && static_cast<std::int64_t>(ActiveMission->Id) + 1 <
                                                           static_cast<std::int64_t>(MissionCount(ActiveMissionGroup)));
    if (engine::ui::Button* warning = DamageRecommendedBtn.Get()) {
        const WeaponsManager* weapons = WeaponsManager::Instance;
        // The conditional yields a temporary MissionPtr, which this const reference keeps alive to
        // the end of the block.
        const MissionPtr& active = levels ? levels->ActiveMission() : nullptr;
        // Strictly less: damage 50 against health 50 gives no warning. If the weapon, the mission
        // or a manager is missing, the warning is hidden.
        const bool weak = weapons && weapons->SelectedWeapon && active && weapons->SelectedWeapon->Damage() < active->Health;
        warning->gameObject().SetActive(weak);
    }
}

// Prefers the root canvas above this object, then the object tagged "MainCanvas", and last its own
// parent. A missing RectTransform and a missing root canvas both fall through to the tag lookup.
engine::GameObject* MissionScreenController::PopupParent() const {
    if (auto* rt = GetComponent<engine::ui::RectTransform>())
        if (engine::ui::Canvas* canvas = rt->RootCanvas()) return &canvas->gameObject();
    if (engine::GameObject* tagged = engine::GameObject::FindGameObjectWithTag("MainCanvas")) return tagged;
    return gameObject().parent();
}

// The start rule is kept by Update, which locks StartBtn; this method decides only between playing
// and offering energy.
void MissionScreenController::StartGame() {
    if (leaving) return engine::Log::Debug("MissionScreenController: already leaving; the press is ignored");
    EnergyManager* energy = EnergyMngr.Get();
    if (!energy) return engine::Log::Warning("MissionScreenController: no EnergyManager, the mission cannot start");
    if (energy->Energy() > 0) {
        engine::Log::Debug("Start the Game Now");
        // Set before the unit is spent, so a second press during the scene change cannot spend
        // another. Nothing in the class clears it again.
        leaving = true;
        energy->PlayGame();
        // The unit is spent: should the overlay be missing, the mission still opens, only without progress.
        if (!LoadSceneWithProgress(loading, "PlayScene")) engine::SceneManager::LoadScene("PlayScene");
        return;
    }
    // leaving stays false on this path, so the player can press start again after getting energy.
    if (!EnergyBuyPopup) return engine::Log::Error("MissionScreenController has no EnergyBuyPopup template");
    engine::Instantiate(*EnergyBuyPopup, PopupParent());
}

// Shares the flag with StartGame: once the player goes back, start is locked and no energy is
// spent on the way out.
void MissionScreenController::BackClicked() {
    if (leaving) return engine::Log::Debug("MissionScreenController: already leaving; the press is ignored");
    leaving = true;
    engine::SceneManager::LoadScene("WeaponScreen");
}

// The warning is advice only; neither the start rule nor StartGame looks at the rifle.
void MissionScreenController::DamageRecommendedBtnClicked() {
    if (!DamageAlertPopup) return engine::Log::Error("MissionScreenController has no DamageAlertPopup template");
    engine::Instantiate(*DamageAlertPopup, PopupParent());
}

// Tries the video sources in a fixed order. The first two report on one shared channel and the
// last on its own, so each branch subscribes the handler that matches its channel.
void MissionScreenController::WatchVideoClicked() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return;
    // Remembered so that the handlers and OnDestroy can unsubscribe from the same manager later.
    subscribedAds = ads;
    // Removed first, so however often the button is pressed one finished video pays once.
    auto resubscribe = [this](RewardVedio& channel, void (MissionScreenController::*handler)(RewardedVedioResult, RewardType, std::int32_t)) {
        channel.Unsubscribe(this, handler);
        channel.Subscribe(this, handler);
    };
    if (ads->hasPelmarRewardedVedioAvailable()) {
        // Subscribed before the video is requested, so a result reported straight away is not
        // missed.
        resubscribe(ads->onRewardedVedioCallBack, &MissionScreenController::OnRewardedVedioCompletedEnergy);
        ads->ShowPelmarAdsRewardedVedio(RewardType::Cash, kVideoCoins);
        engine::Log::Debug("Mission Screen Reward Video Called ::");
    } else if (ads->hasNorvikRewardedVedioAvailable()) {
        resubscribe(ads->onRewardedVedioCallBack, &MissionScreenController::OnRewardedVedioCompletedEnergy);
        ads->ShowNorvikRewardedVedioAd(RewardType::Cash, kVideoCoins);
    } else {
        // The last resort is asked without an availability check, since no source is left to fall
        // back on.
        resubscribe(ads->onRewardedVedioCallBack_Quenda, &MissionScreenController::OnRewardedVedioCompletedQuenda);
        ads->ShowRewardedVedioAd_Quenda(RewardType::Cash, kVideoCoins);
    }
}

// Pays for a completed cash video and ignores other results on the channel. An ignored result
// leaves the handler subscribed, so a later completed video can still pay.
void MissionScreenController::OnRewardedVedioCompletedEnergy(RewardedVedioResult result, RewardType type,
                                                             std::int32_t rewardAmount) {
    if (result != RewardedVedioResult::Completed || type != RewardType::Cash) return;
    // Unsubscribed before paying, so a further report on this channel pays nothing until the
    // button is pressed again.
    if (AdsManager* ads = subscribedAds.Get())
        ads->onRewardedVedioCallBack.Unsubscribe(this, &MissionScreenController::OnRewardedVedioCompletedEnergy);
    PayVideoCoins(rewardAmount);
}

// The same rule for the other channel. It removes only its own subscription and leaves one on the
// shared channel in place.
void MissionScreenController::OnRewardedVedioCompletedQuenda(RewardedVedioResult result, RewardType type,
                                                             std::int32_t rewardAmount) {
    if (result != RewardedVedioResult::Completed || type != RewardType::Cash) return;
    if (AdsManager* ads = subscribedAds.Get())
        ads->onRewardedVedioCallBack_Quenda.Unsubscribe(this, &MissionScreenController::OnRewardedVedioCompletedQuenda);
    PayVideoCoins(rewardAmount);
}

// Pays the amount the channel reported, not kVideoCoins directly. The handler is already
// unsubscribed here, so a missing CoinManager means the payment is not tried again.
void MissionScreenController::PayVideoCoins(std::int32_t amount) {
    CoinManager* coins = CoinMngr.Get();
    if (!coins) return engine::Log::Warning("MissionScreenController: no CoinManager, the video's coins are lost");
    coins->AddCoin(amount);
    engine::Log::Debug("Mission Screen Reward Video Called ::");
    engine::Log::Debug("Mission Completed    ::" + std::to_string(coins->Coin()));
}

// The strings are the names by which scene data reaches these members, so renaming one means
// changing the scenes too. The manager references and the active city, group and mission are left
// out because Start fills them.
void MissionScreenController::Register(engine::TypeBuilder<MissionScreenController>& t) {
    t.Field("CityBack", &MissionScreenController::CityBack);
    t.Field("CityNext", &MissionScreenController::CityNext);
    t.Field("LevelBack", &MissionScreenController::LevelBack);
    t.Field("LevelNext", &MissionScreenController::LevelNext);
    t.Field("StartBtn", &MissionScreenController::StartBtn);
    t.Field("DamageRecommendedBtn", &MissionScreenController::DamageRecommendedBtn);
    t.Field("CitySelect", &MissionScreenController::CitySelect);
    t.Field("LevelHeader", &MissionScreenController::LevelHeader);
    t.Field("LevelNumberText", &MissionScreenController::LevelNumberText);
    t.Field("MissionDescription", &MissionScreenController::MissionDescription);
    t.Field("EnergyConsumeText", &MissionScreenController::EnergyConsumeText);
    t.Field("RewardCoinText", &MissionScreenController::RewardCoinText);
    t.Field("CompletedText", &MissionScreenController::CompletedText);
    t.Field("MissionGroupText", &MissionScreenController::MissionGroupText);
    t.Field("MissionDetail", &MissionScreenController::MissionDetail);
    t.Field("LockedHint", &MissionScreenController::LockedHint);
    t.Field("EnergyBuyPopup", &MissionScreenController::EnergyBuyPopup);
    t.Field("DamageAlertPopup", &MissionScreenController::DamageAlertPopup);
    t.Field("loading", &MissionScreenController::loading);
    t.Method("NextCity", &MissionScreenController::NextCity);
    t.Method("PreviousCity", &MissionScreenController::PreviousCity);
    t.Method("NextMission", &MissionScreenController::NextMission);
    t.Method("PreviousMission", &MissionScreenController::PreviousMission);
    t.Method("ChangeMissionGroup", &MissionScreenController::ChangeMissionGroup);
    t.Method("UpdateButtons", &MissionScreenController::UpdateButtons);
    t.Method("StartGame", &MissionScreenController::StartGame);
    t.Method("BackClicked", &MissionScreenController::BackClicked);
    t.Method("DamageRecommendedBtnClicked", &MissionScreenController::DamageRecommendedBtnClicked);
    t.Method("WatchVideoClicked", &MissionScreenController::WatchVideoClicked);
}

}  // namespace game
