// The play options' component types by name: the left-handed layout, the desktop controls and the help panel.
#include "engine/core/TypeBuilder.h"
#include "game/gameplay/DesktopControls.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/PlayLayoutOptions.h"

namespace game {

void RegisterOptionsTypes() {
    engine::TypeRegistry::Register<PlayLayoutOptions>("PlayLayoutOptions");
    engine::TypeRegistry::Register<DesktopControls>("DesktopControls");
    engine::TypeRegistry::Register<OptionsHelpPanel>("OptionsHelpPanel");
}

}  // namespace game
