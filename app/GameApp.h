// The game as a process: assets, the player's data, culture and clock, the world with its first scene.
// Headless runs, windowed runs and the scenario tests all drive it one frame at a time.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "engine/core/World.h"

namespace app {

class GameApp {
public:
    /// `assetsRoot` empty: found next to the running binary.
    GameApp(const Options& options, std::filesystem::path assetsRoot = {});
    ~GameApp();

    /// False when the first scene could not be loaded.
    bool Start();
    /// One frame of `seconds` real time; the wall clock moves with it in headless runs.
    void Frame(double seconds);
    /// While paused no frames run (as on a phone); the wall clock still moves. Pausing returns once what the
    /// player owns is on the disk: out of sight the system may end the process, or the phone lose power.
    void SetPaused(bool paused);
    bool IsPaused() const;
    /// Ends the run: every object is destroyed, so the managers save, and it returns once that is on the disk.
    void Shutdown();
    bool IsShutDown() const { return shutDown; }

    engine::World& World() { return *world; }
    const Options& options() const { return opts; }
    /// The state line of `print state`.
    nlohmann::json State();

    static constexpr double kHeadlessFrame = 1.0 / 60.0;

private:
    Options opts;
    std::unique_ptr<engine::World> world;
    bool shutDown = false;
    /// When (real time) the memory the last scene freed goes back to the system; none while none is due.
    std::optional<double> returnMemoryAt;
    /// Real seconds after a switch of scene by which the old scene's content has been let go of. [Limit: > 0]
    static constexpr double kSettleSeconds = 1.0;
};

/// Registers every engine and game component type (once per process).
void RegisterAllTypes();

}  // namespace app
