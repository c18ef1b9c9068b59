// The success panel's texts and the reward it pays: the mission's first or replay coins plus a headshot bonus.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class SuccessHud : public engine::Component {
public:
    /// Sets (does not add) the headshot bonus.
    void UpdateHeadshot(std::int32_t point);
    std::int32_t GetTotalReward() const;

    static void Register(engine::TypeBuilder<SuccessHud>& t);

private:
    std::int32_t reward = 0;
    std::int32_t headshot = 0;
};

}  // namespace game
