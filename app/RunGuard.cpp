// The last line of defence around a run: an exception that escapes the game loop is logged with its message
// (on a phone the process would otherwise end inside SDL's entry thread without a word) and the run ends.
#include <exception>
#include <string>

#include "app/Runs.h"
#include "engine/core/Log.h"

namespace app {

int RunGuarded(const std::function<int()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("longshot: the run ended on an unexpected error: ") + e.what());
    } catch (...) {
        engine::Log::Error("longshot: the run ended on an unexpected error of unknown kind");
    }
    return 3;
}

}  // namespace app
