// The changes of the active scene, for what keeps things on the scenes' behalf (the caches of their content)
// and follows their comings and goings rather than being told.
#pragma once
#include "engine/core/Event.h"

namespace engine {

/// Raised each time a world has replaced its active scene: the old scene's objects destroyed, the new one's
/// activated (their Awake and OnEnable run).
Event<>& ActiveSceneChanged();

}  // namespace engine
