// Time reads the current world's clocks.
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

// Forwards each query to the current world, so a world must exist, except for the constant fixed
// step. World::Step advances the clocks once per frame, and a new time scale shows in the deltas
// from the next Step on.
float Time::GameTime() { return static_cast<float>(World::Current().gameTime); }
float Time::RealTime() { return static_cast<float>(World::Current().realTime); }
float Time::DeltaTime() { return World::Current().deltaTime; }
float Time::UnscaledDeltaTime() { return World::Current().unscaledDeltaTime; }
float Time::SmoothDeltaTime() { return World::Current().smoothDeltaTime; }
float Time::FixedDeltaTime() { return kFixedDeltaTime; }
std::int64_t Time::FrameCount() { return World::Current().frameCount; }
float Time::TimeScale() { return World::Current().timeScale; }
void Time::SetTimeScale(float scale) { World::Current().timeScale = scale > 0.0f ? scale : 0.0f; }

}  // namespace engine
