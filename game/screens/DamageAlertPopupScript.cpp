// The weak-rifle popup's two buttons.
#include "game/screens/DamageAlertPopupScript.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeBuilder.h"

namespace game {

// Answers the popup's two buttons: one switches to the weapon screen, the other destroys the
// popup. Register publishes both under the names that calls by name must use.
void DamageAlertPopupScript::GoToArsenal() {
    if (leaving) return engine::Log::Debug("DamageAlertPopupScript: already going to the weapon screen");
    leaving = true;
    engine::SceneManager::LoadScene("WeaponScreen");
}

// This component goes together with the object it sits on.
void DamageAlertPopupScript::DisposePopup() { engine::Object::Destroy(&gameObject()); }

void DamageAlertPopupScript::Register(engine::TypeBuilder<DamageAlertPopupScript>& t) {
    t.Method("GoToArsenal", &DamageAlertPopupScript::GoToArsenal);
    t.Method("DisposePopup", &DamageAlertPopupScript::DisposePopup);
}

}  // namespace game
