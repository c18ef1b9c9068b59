// The success display: the reward is fixed when the panel first wakes, before the mission is marked won, so a
// first win pays the first reward and every later one the replay reward.
#include "game/gameplay/SuccessHud.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"

namespace game {

namespace {
/// Diamonds a headshot kill adds to a first win: a small prize for the harder shot, once per mission.
constexpr std::int32_t kHeadshotDiamonds = 1;

// A text that is not set is skipped, so a panel lacking some of its labels still works.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) t->text = value;
}
}  // namespace

void SuccessHud::Awake() {
    engine::Log::Debug("awaked");
    LevelsMngr = FindManager<LevelsManager>();
    if (LanguageManager::Instance) {
        // The subscription only reports later changes, so Awake also calls UpdateText itself once
        // LevelsMngr is set.
        LanguageManager::Instance->LanguageChanged.Subscribe(this, &SuccessHud::UpdateText);
        subscribed = true;
    }
    UpdateText();
    MissionPtr mission = LevelsMngr ? LevelsMngr->ActiveMission() : nullptr;
    if (!mission) {
        engine::Log::Warning("SuccessHud: no active mission; the reward is 0");
    } else if (mission->Completed) {
        engine::Log::Debug("If true replay reward is given");
        reward = mission->ReplayReward.Coin;
    } else {
        engine::Log::Debug("If false first reward is given");
        reward = mission->FirstReward.Coin;
        diamonds = mission->FirstReward.Diamond;
        firstWin = true;
    }
    // No headshot has been counted yet, so the total starts equal to the mission's coins.
    SetText(RewardText, std::to_string(reward));
    SetText(HeadShotRewardText, "0");
    SetText(TotalRewardText, std::to_string(reward));
    ShowDiamonds();
}

void SuccessHud::ShowDiamonds() {
    std::int32_t paid = GetDiamondReward();
    SetText(DiamondRewardText, "+" + std::to_string(paid));
    // SetActive is called only when the row's state differs from the wanted one, so repeated
    // headshots do not switch it again.
    if (engine::GameObject* row = DiamondRow.Get(); row && row->activeSelf() != (paid > 0)) row->SetActive(paid > 0);
}

void SuccessHud::OnDestroy() {
    // The manager may already be gone at teardown, so Instance is tested again and not just the
    // flag.
    if (subscribed && LanguageManager::Instance)
        LanguageManager::Instance->LanguageChanged.Unsubscribe(this, &SuccessHud::UpdateText);
    subscribed = false;
}

void SuccessHud::UpdateText() {
    // Without an active mission the label keeps the text it has.
    if (LevelsMngr && LevelsMngr->ActiveMission()) SetText(SuccessMessage, LevelsMngr->ActiveMission()->SuccessMessage);
}

void SuccessHud::UpdateHeadshot(std::int32_t point) {
    engine::Log::Debug("UpdateHeadshot is called");
    // The bonus is replaced while the kills are counted: two calls with 50 leave headshot at 50
    // and headshotKills at 2. Both must be updated before the texts below, since GetTotalReward
    // and GetDiamondReward read them.
    headshot = point;
    ++headshotKills;
    SetText(HeadShotRewardText, std::to_string(point));
    SetText(TotalRewardText, std::to_string(GetTotalReward()));
    ShowDiamonds();
}

// Widened before the addition, so two large 32-bit values cannot overflow the sum.
std::int64_t SuccessHud::GetTotalReward() const { return std::int64_t{reward} + headshot; }

std::int32_t SuccessHud::GetDiamondReward() const {
    if (!firstWin) return 0;
    // The headshot part does not grow with the kills: 2 mission diamonds and 3 headshot kills give
    // 2 + 1 = 3. A negative mission value counts as 0.
    return std::max(0, diamonds) + (headshotKills > 0 ? kHeadshotDiamonds : 0);
}

// LevelsMngr is not registered because Awake looks it up.
void SuccessHud::Register(engine::TypeBuilder<SuccessHud>& t) {
    t.Field("SuccessMessage", &SuccessHud::SuccessMessage);
    t.Field("RewardText", &SuccessHud::RewardText);
    t.Field("HeadShotRewardText", &SuccessHud::HeadShotRewardText);
    t.Field("TotalRewardText", &SuccessHud::TotalRewardText);
    t.Field("DiamondRow", &SuccessHud::DiamondRow);
    t.Field("DiamondRewardText", &SuccessHud::DiamondRewardText);
    t.Method("UpdateText", &SuccessHud::UpdateText);
    t.Method("UpdateHeadshot", &SuccessHud::UpdateHeadshot);
}

}  // namespace game
