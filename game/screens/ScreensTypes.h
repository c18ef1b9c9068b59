// Registration of the screen flow's component types.
#pragma once

namespace game {
void RegisterScreensTypes();
}
