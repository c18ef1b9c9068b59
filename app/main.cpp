// The game binary: reads the command line and starts a headless or a windowed run.
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runs.h"

#ifdef __ANDROID__
#include <SDL_main.h>  // renames main to SDL_main, which SDL's activity calls
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::cerr << "longshot: " << error << "\n" << app::UsageText();
        return 2;
    }
    if (options->help) {
        std::cout << app::UsageText();
        return 0;
    }
    return app::RunGuarded([&] { return options->headless ? app::RunHeadless(*options) : app::RunWindowed(*options); });
}
