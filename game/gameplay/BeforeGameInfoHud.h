// The briefing panel's texts: the mission's name, its story and its goal, in the active language.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

class LevelsManager;

class BeforeGameInfoHud : public engine::Component {
public:
    engine::Ref<engine::ui::Text> SumText;          ///< The goal.
    engine::Ref<engine::ui::Text> DescriptionText;  ///< The story.
    engine::Ref<engine::ui::Text> MainHeader;       ///< The mission's name.
    engine::Ref<LevelsManager> LevelsMngr;

    void UpdateText();

    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<BeforeGameInfoHud>& t);

private:
    bool subscribed = false;
};

}  // namespace game
