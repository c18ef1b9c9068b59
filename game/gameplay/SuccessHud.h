// The success panel's texts and the reward it pays: the mission's first or replay coins plus a headshot bonus,
// and the diamonds of a first win (the mission's own, plus one for a headshot kill).
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

class LevelsManager;

class SuccessHud : public engine::Component {
public:
    engine::Ref<engine::ui::Text> SuccessMessage;
    engine::Ref<engine::ui::Text> RewardText;
    engine::Ref<engine::ui::Text> HeadShotRewardText;
    engine::Ref<engine::ui::Text> TotalRewardText;
    /// The diamonds row: shown only when the win pays diamonds.
    engine::Ref<engine::GameObject> DiamondRow;
    engine::Ref<engine::ui::Text> DiamondRewardText;
    engine::Ref<LevelsManager> LevelsMngr;

    void UpdateText();
    /// Sets (does not add) the headshot bonus.
    void UpdateHeadshot(std::int32_t point);
    std::int64_t GetTotalReward() const;
    /// Diamonds the win pays: nothing on a replay.
    std::int32_t GetDiamondReward() const;
    std::int32_t Reward() const { return reward; }
    std::int32_t Headshot() const { return headshot; }
    /// How many headshot kills reported so far (each one is a moment to show, though the bonus stays).
    int HeadshotKills() const { return headshotKills; }

    /// The panel is active when the scene loads, so this runs before any headshot can be recorded.
    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<SuccessHud>& t);

private:
    void ShowDiamonds();

    std::int32_t reward = 0;
    std::int32_t headshot = 0;
    bool firstWin = false;
    std::int32_t diamonds = 0;  // the mission's own; the headshot's is added when asked
    int headshotKills = 0;
    bool subscribed = false;
};

}  // namespace game
