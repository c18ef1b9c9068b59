// The waits a routine can await, measured against the world's clocks.
#include "engine/core/Coroutine.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace detail {

void SetWait(WaitState& wait, const WaitForSeconds& w) {
    World& world = World::Current();
    wait = {WaitKind::GameTime, world.gameTime + static_cast<double>(w.seconds), world.frameCount, 0};
}
void SetWait(WaitState& wait, const WaitForSecondsRealtime& w) {
    World& world = World::Current();
    wait = {WaitKind::RealTime, world.realTime + static_cast<double>(w.seconds), world.frameCount, 0};
}
void SetWait(WaitState& wait, const NextFrame&) { wait = {WaitKind::Frame, 0, World::Current().frameCount, 0}; }
void SetWait(WaitState& wait, const Coroutine& w) {
    wait = {WaitKind::Routine, 0, World::Current().frameCount, w.id};
}

}  // namespace detail

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to learn its type. Neither handler lets it escape, so
        // the coroutine goes on to its final suspend.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("a routine stopped with an exception: ") + e.what());
    } catch (...) {
        Log::Error("a routine stopped with an exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(Routine&& nested) {
    std::uint64_t child = 0;
    if (owner) {
        // Gives up ownership, or the nested Routine's destructor would destroy the frame the world
        // now runs.
        auto handle = nested.Release();
        if (handle) child = World::Current().StartRoutineHandle(*owner, handle);
    }
    wait = {detail::WaitKind::Routine, 0, World::Current().frameCount, child};
    return {};
}

}  // namespace engine
