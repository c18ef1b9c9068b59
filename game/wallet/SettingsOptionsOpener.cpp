// The popup is made afresh each time, so it starts from the stored options as the settings window does.
#include "game/wallet/SettingsOptionsOpener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"

namespace game {

void SettingsOptionsOpener::Open() {
    if (opened) return;
    if (!Popup) return engine::Log::Error("SettingsOptionsOpener on " + gameObject().Path() + ": no popup template set");
    engine::GameObject* root = &gameObject();
    for (engine::GameObject* o = root; o; o = o->parent())
        if (o->GetComponent<engine::ui::Canvas>()) root = o;
    opened = engine::Instantiate(*Popup, root);
}

void SettingsOptionsOpener::Register(engine::TypeBuilder<SettingsOptionsOpener>& t) {
    t.Field("Popup", &SettingsOptionsOpener::Popup);
    t.Method("Open", &SettingsOptionsOpener::Open);
}

}  // namespace game
