// One point of a target's route: what the target does there, for how long, and whether it may die meanwhile.
#pragma once
#include "engine/core/Component.h"
#include "game/data/Enums.h"

namespace game {

class TargetActionData : public engine::Component {
public:
    float Time = 0.0f;  ///< Seconds of game time a Wait lasts. [Limit: >= 0]
    Enums::Action Type = Enums::Action::Spawn;
    bool CanDie = true;

    static void Register(engine::TypeBuilder<TargetActionData>& t);
};

}  // namespace game
