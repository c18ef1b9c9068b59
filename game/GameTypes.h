// Registers every component type of the game, so scene files and handlers can name them.
#pragma once

namespace game {
void RegisterGameTypes();
}
