// The two clocks of a frame: game time (scaled by the time scale) and real time (unscaled).
#pragma once
#include <cstdint>

namespace engine {

class Time {
public:
    /// Seconds of game time since the world started; stands still while the time scale is 0.
    static float GameTime();
    /// Seconds of real time since the world started (virtual real time in headless runs).
    static float RealTime();
    /// Game seconds of this frame: the real delta (capped at kMaxDeltaTime) times the time scale.
    static float DeltaTime();
    /// Real seconds of this frame, capped at kMaxDeltaTime.
    static float UnscaledDeltaTime();
    /// DeltaTime smoothed over recent frames.
    static float SmoothDeltaTime();
    static float FixedDeltaTime();
    /// Number of the frame being run: 1 during the first frame.
    static std::int64_t FrameCount();
    static float TimeScale();
    /// [Limit: >= 0] Negative values are taken as 0.
    static void SetTimeScale(float scale);

    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
    static constexpr float kFixedDeltaTime = 0.02f;
};

}  // namespace engine
