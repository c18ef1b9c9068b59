// The failure panel's texts: the mission's failure message and the reason line the play screen fills in.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

class LevelsManager;

class FailHud : public engine::Component {
public:
    engine::Ref<engine::ui::Text> FailMessage;
    engine::Ref<engine::ui::Text> FailReasonText;  ///< Written by the play screen, never by the display.
    engine::Ref<LevelsManager> LevelsMngr;

    void UpdateText();

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<FailHud>& t);

private:
    bool subscribed = false;
};

}  // namespace game
