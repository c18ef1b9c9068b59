// The windowed run. Until the renderer lands it paces frames in real time without drawing.
#include <chrono>
#include <iostream>
#include <thread>

#include "app/GameApp.h"
#include "app/Runs.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace app {

int RunWindowed(const Options& options) {
    engine::Log::Warning("this build has no renderer yet: the game runs without a window");
    GameApp game(options);
    if (!game.Start()) return 1;
    auto last = std::chrono::steady_clock::now();
    while (!game.IsShutDown()) {
        int fps = engine::Application::targetFrameRate > 0 ? engine::Application::targetFrameRate : 60;
        std::this_thread::sleep_until(last + std::chrono::microseconds(1000000 / fps));
        auto now = std::chrono::steady_clock::now();
        game.Frame(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    return 0;
}

}  // namespace app
