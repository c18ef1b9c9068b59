// The failure display: the mission's failure message in the active language; the reason line is the play
// screen's to write.
#include "game/gameplay/FailHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"

namespace game {

// Shows the active mission's failure message and writes it again at each language change. Awake
// finds the levels manager, subscribes if a language manager exists and fills the text once;
// OnDestroy undoes the subscription.
void FailHud::Awake() {
    LevelsMngr = FindManager<LevelsManager>();
    if (LanguageManager::Instance) {
        LanguageManager::Instance->LanguageChanged.Subscribe(this, &FailHud::UpdateText);
        subscribed = true;
    }
    UpdateText();
}

void FailHud::OnDestroy() {
    // The language manager may already be gone when the scene is torn down, so it is tested again.
    if (subscribed && LanguageManager::Instance)
        LanguageManager::Instance->LanguageChanged.Unsubscribe(this, &FailHud::UpdateText);
    subscribed = false;
}

void FailHud::UpdateText() {
    // With no text, manager or active mission, the label keeps what it had.
    if (FailMessage && LevelsMngr && LevelsMngr->ActiveMission()) FailMessage->text = LevelsMngr->ActiveMission()->FailMessage;
}

void FailHud::Register(engine::TypeBuilder<FailHud>& t) {
    t.Field("FailMessage", &FailHud::FailMessage);
    t.Field("FailReasonText", &FailHud::FailReasonText);
    t.Method("UpdateText", &FailHud::UpdateText);
}

}  // namespace game
