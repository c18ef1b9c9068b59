// The SDL side of Devices: mouse buttons and wheel, pointer capture and SDL game controllers.
#pragma once

union SDL_Event;

namespace engine::sdl {

/// Once per frame before events are polled: opens the game controller subsystem on first use and makes the
/// window's pointer capture follow Mouse::Captured().
void PrepareDevices();
/// Feeds one event to Devices when it is one of theirs; other events are left alone.
void HandleDeviceEvent(const SDL_Event& event);

}  // namespace engine::sdl
