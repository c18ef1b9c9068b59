// Text items follow the active language.
#include "game/data/LanguageItem.h"

#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "game/data/LanguageManager.h"

namespace game {

// Shows the word for Id in the text widget on the same object, at start and again whenever the
// manager raises LanguageChanged. The manager subscribed to is remembered, so that OnDestroy
// unsubscribes from that same one.
void LanguageItem::Register(engine::TypeBuilder<LanguageItem>& t) {
    t.Field("Id", &LanguageItem::Id);
    t.Method("ShowWord", &LanguageItem::ShowWord);
}

void LanguageItem::Start() {
    // The event tells only of later changes, so a language activated before this point has to be
    // shown directly.
    ShowWord();
    if (LanguageManager* manager = LanguageManager::Instance) {
        manager->LanguageChanged.Subscribe(this, &LanguageItem::ShowWord);
        subscribedTo = manager;
    }
}

void LanguageItem::OnDestroy() {
    if (LanguageManager* manager = subscribedTo.Get()) manager->LanguageChanged.Unsubscribe(this, &LanguageItem::ShowWord);
    subscribedTo.Reset();
}

void LanguageItem::ShowWord() {
    auto* text = GetComponent<engine::ui::Text>();
    if (!text) {
        engine::Log::Warning("LanguageItem on \"" + gameObject().Path() + "\" has no text widget to show \"" + Id + "\"");
        return;
    }
    if (LanguageManager* manager = LanguageManager::Instance) text->text = manager->GetWord(Id);
}

}  // namespace game
