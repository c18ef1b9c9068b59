// Timed routines as C++20 coroutines, owned by a component and resumed once per frame.
#pragma once
#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

/// Wait this many seconds of game time (stops while the time scale is 0).
struct WaitForSeconds {
    float seconds;  ///< [Limit: >= 0] 0 still waits one frame.
};
/// Wait this many seconds of real time (goes on while the time scale is 0).
struct WaitForSecondsRealtime {
    float seconds;  ///< [Limit: >= 0]
};
/// Wait until the next frame.
struct NextFrame {};

/// The handle of a started routine; {0} means none.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

class Routine;

namespace detail {
enum class WaitKind { None, Frame, GameTime, RealTime, Routine };
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;            ///< Game or real time at which the wait ends.
    std::int64_t afterFrame = 0;  ///< Never resumes in the frame that began the wait.
    std::uint64_t routine = 0;   ///< For WaitKind::Routine: the routine being waited for.
};
void SetWait(WaitState& wait, const WaitForSeconds& w);
void SetWait(WaitState& wait, const WaitForSecondsRealtime& w);
void SetWait(WaitState& wait, const NextFrame& w);
void SetWait(WaitState& wait, const Coroutine& w);
}  // namespace detail

/// The return type of a timed routine: `Routine Splash::GoToMainMenu(float t) { co_await WaitForSeconds{t}; ... }`.
/// A routine does nothing until a component starts it with StartCoroutine, which runs it to its first wait.
class Routine {
public:
    struct promise_type {
        detail::WaitState wait;
        std::uint64_t id = 0;
        class Component* owner = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class W>
        auto await_transform(W w) {
            detail::SetWait(wait, w);
            return std::suspend_always{};
        }
        /// `co_await Other()` starts the routine on the same owner and waits for it to end.
        std::suspend_always await_transform(Routine&& nested);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle(h) {}
    std::coroutine_handle<promise_type> handle;
};

}  // namespace engine
