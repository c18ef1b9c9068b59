// The headless run: no window, no audio device, 1/60 s of virtual real time per frame.
#include <fstream>
#include <iostream>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/Runs.h"
#include "engine/core/Log.h"

namespace app {

int RunHeadless(const Options& options) {
    GameApp game(options);
    if (!game.Start()) return 1;
    if (options.script.empty()) {
        // Nothing drives the game: it runs until something asks it to quit.
        while (!game.IsShutDown()) game.Frame(GameApp::kHeadlessFrame);
        return 0;
    }
    Driver driver(game, std::cout);
    std::string error;
    bool ok;
    if (options.script == "-") {
        ok = driver.Run(std::cin, "stdin", error);
    } else {
        std::ifstream file(options.script);
        if (!file) {
            engine::Log::Error("cannot read the script " + options.script);
            return 1;
        }
        ok = driver.Run(file, options.script, error);
    }
    game.Shutdown();
    if (!ok) {
        std::cerr << error << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace app
