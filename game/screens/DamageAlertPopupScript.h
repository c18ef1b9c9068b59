// The popup the mission screen opens when the equipped rifle is too weak for the mission: on to the weapon
// screen, or close.
#pragma once
#include "engine/core/Component.h"

namespace game {

class DamageAlertPopupScript : public engine::Component {
public:
    /// Loads "WeaponScreen" at once; a second press while the switch is pending is ignored.
    void GoToArsenal();
    void DisposePopup();

    static void Register(engine::TypeBuilder<DamageAlertPopupScript>& t);

private:
    bool leaving = false;
};

}  // namespace game
