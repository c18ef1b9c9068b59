// A button's handler that opens the settings popup with the play options over the screen it sits on, and the
// popup's own close.
#pragma once
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class SettingsOptionsOpener : public engine::Component {
public:
    engine::TemplateRef Popup;  ///< The popup template ("Popups/SettingsPopup").

    /// Shows the popup under this object's root canvas; a second press while it is open does nothing.
    void Open();
    engine::GameObject* Opened() const { return opened.Get(); }

    static void Register(engine::TypeBuilder<SettingsOptionsOpener>& t);

private:
    engine::Ref<engine::GameObject> opened;
};

}  // namespace game
