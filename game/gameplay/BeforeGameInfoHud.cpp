// The briefing display: name, story and goal of the active mission, refreshed when the language changes.
#include "game/gameplay/BeforeGameInfoHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/MainScripts.h"

namespace game {

// Copies the active mission's texts into up to three labels, once at the start and again on each
// language change. Start looks up the levels manager before its first UpdateText, which reads the
// mission through it, and the subscribed flag pairs the subscription with its removal in
// OnDestroy.
void BeforeGameInfoHud::Start() {
    LevelsMngr = FindManager<LevelsManager>();
    if (LanguageManager::Instance && !subscribed) {
        LanguageManager::Instance->LanguageChanged.Subscribe(this, &BeforeGameInfoHud::UpdateText);
        subscribed = true;
    }
    UpdateText();
}

void BeforeGameInfoHud::OnDestroy() {
    // The manager may already be gone at teardown, so the instance is tested again before
    // unsubscribing.
    if (subscribed && LanguageManager::Instance)
        LanguageManager::Instance->LanguageChanged.Unsubscribe(this, &BeforeGameInfoHud::UpdateText);
    subscribed = false;
}

void BeforeGameInfoHud::UpdateText() {
    MissionPtr mission = LevelsMngr ? LevelsMngr->ActiveMission() : nullptr;
    // Without a levels manager or an active mission the labels keep the text they had.
    if (!mission) return;
    if (SumText) SumText->text = mission->Goal;
    if (DescriptionText) DescriptionText->text = mission->Description;
    if (MainHeader) MainHeader->text = mission->Name;
}

void BeforeGameInfoHud::Register(engine::TypeBuilder<BeforeGameInfoHud>& t) {
    t.Field("SumText", &BeforeGameInfoHud::SumText);
    t.Field("DescriptionText", &BeforeGameInfoHud::DescriptionText);
    t.Field("MainHeader", &BeforeGameInfoHud::MainHeader);
    t.Method("UpdateText", &BeforeGameInfoHud::UpdateText);
}

}  // namespace game
