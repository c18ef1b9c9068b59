// The two ways the game runs: headless (virtual time, as fast as it goes) and in a window.
#pragma once
#include "app/Options.h"

namespace app {

/// Exit status: 0, or 1 when the script failed or the first scene could not be loaded.
int RunHeadless(const Options& options);
int RunWindowed(const Options& options);

}  // namespace app
