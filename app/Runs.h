// The two ways the game runs: headless (virtual time, as fast as it goes) and in a window.
#pragma once
#include <functional>

#include "app/Options.h"

namespace app {

/// Exit status: 0, or 1 when the script failed or the first scene could not be loaded.
int RunHeadless(const Options& options);
int RunWindowed(const Options& options);

/// Runs `run` and returns its status; an exception escaping it is logged with its message and gives status 3.
/// What the run owns is destroyed on the way out, so the managers save as they do at a normal end.
int RunGuarded(const std::function<int()>& run);

}  // namespace app
