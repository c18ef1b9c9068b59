// The benchmarks' GLES 3.0 context: a 2340x1080 window on SDL's offscreen driver (the largest picture a benchmark
// draws; a smaller one is drawn in its corner), opened once per program.
#pragma once
#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/platform/SdlWindow.h"

namespace bench {

struct OffscreenGl {
    engine::SdlWindow window;
    bool ok = false;
    /// With `oneThread`, Mesa's software renderer draws on the calling thread: its work then shows as this thread's
    /// CPU time, which other loads on the machine do not inflate as they do wall time.
    explicit OffscreenGl(bool oneThread) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (oneThread) setenv("LP_NUM_THREADS", "0", 0);
        ok = window.Open("Longshot bench", 2340, 1080);
        engine::Input::SetScreenSize({1280, 720});
    }
};

}  // namespace bench
