// The windowed run: an SDL window with a GLES 3.0 context, the renderer on the world's Render phase, frames paced
// at the application's target rate. With a script the driver runs one command per loop iteration, as headless does,
// and can save the frame with `screenshot FILE.png`.
#include <fstream>
#include <iostream>
#include <memory>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/Runs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/ui/InputField.h"

namespace app {

namespace {

/// The script, read one line at a time so each loop iteration runs one command.
class ScriptReader {
public:
    bool Open(const std::string& name) {
        if (name == "-") return in = &std::cin, true;
        file.open(name);
        in = &file;
        return static_cast<bool>(file);
    }
    std::istream& Stream() { return *in; }

private:
    std::ifstream file;
    std::istream* in = nullptr;
};

}  // namespace

int RunWindowed(const Options& options) {
    engine::SdlWindow window;
    if (!window.Open("Longshot", options.width, options.height)) return 1;
    GameApp game(options);
    engine::Input::SetScreenSize(glm::vec2(window.DrawableSize()));
    engine::render::Renderer renderer;
    if (!renderer.Ready()) return 1;
    renderer.Install(game.World());
    if (!game.Start()) return 1;

    // Out of sight the game is paused exactly as the driver's pause does: the managers are told (the energy
    // refill credits the time away on return), the music stops, and the handler returns only once every
    // preference is on the disk, so nothing the player owns is lost if the system then ends the process or the
    // phone loses power.
    window.onAppEvent = [&game](engine::AppEvent event) {
        switch (event) {
            case engine::AppEvent::Background: game.SetPaused(true); break;
            case engine::AppEvent::Foreground: game.SetPaused(false); break;
            case engine::AppEvent::Terminating:
                game.SetPaused(true);
                game.Shutdown();
                break;
        }
    };

    // A phone may take the GL context away while the app is out of sight; back, everything is built again.
    window.onGraphicsReset = [&renderer] { renderer.Rebuild(); };

    std::unique_ptr<Driver> driver;
    ScriptReader script;
    std::string scriptName = options.script == "-" ? "stdin" : options.script;
    if (!options.script.empty()) {
        if (!script.Open(options.script)) {
            engine::Log::Error("cannot read the script " + options.script);
            return 1;
        }
        driver = std::make_unique<Driver>(game, std::cout);
        driver->AddCommand("screenshot", [&](const std::vector<std::string>& args, std::string& error) {
            if (args.size() != 1) return error = "usage: screenshot FILE.png", false;
            // Draw the current state again: after a swap the back buffer holds nothing we can trust.
            glm::ivec2 size = window.DrawableSize();
            renderer.Invalidate();
            renderer.DrawFrame(glm::vec2(size));
            if (!engine::render::Renderer::SaveScreenshot(args[0], size)) return error = "cannot save " + args[0], false;
            return true;
        });
        // The system's events about the app, sent through SDL's queue as a phone or a window manager sends them.
        driver->AddCommand("app", [&](const std::vector<std::string>& args, std::string& error) {
            const char* usage = "usage: app background|foreground|terminate|minimise|restore";
            if (args.size() != 1) return error = usage, false;
            const std::string& what = args[0];
            bool posted = what == "background"  ? engine::SdlWindow::PostAppEvent(engine::AppEvent::Background)
                          : what == "foreground" ? engine::SdlWindow::PostAppEvent(engine::AppEvent::Foreground)
                          : what == "terminate"  ? engine::SdlWindow::PostAppEvent(engine::AppEvent::Terminating)
                          : what == "minimise"   ? window.PostMinimised(true)
                          : what == "restore"    ? window.PostMinimised(false)
                                                 : (error = usage, false);
            if (!posted && error.empty()) error = "cannot post the " + what + " event";
            return posted;
        });
    }

    int status = 0;
    int lineNumber = 0;
    while (!game.IsShutDown()) {
        if (!window.PollEvents()) break;
        if (driver) {
            std::string error;
            Driver::Step step = driver->RunNext(script.Stream(), scriptName, lineNumber, error);
            if (step == Driver::Step::Ended) break;  // the script is over: so is the run, as in headless
            if (step == Driver::Step::Failed) {
                std::cerr << error << std::endl;
                status = 1;
                break;
            }
        } else if (window.IsInBackground()) {
            window.WaitForEvents(100);  // nothing to draw while away: sleep until the system speaks
            continue;
        } else {
            window.PaceFrame();
            game.Frame(window.FrameSeconds());
        }
        if (renderer.TakeNewPicture()) window.Present();  // an unchanged picture stays on screen as it is
        bool typing = false;
        for (auto* field : engine::FindObjectsOfType<engine::ui::InputField>()) typing |= field->keyboardRequested();
        window.SetTextInput(typing);
    }
    game.Shutdown();
    return status;
}

}  // namespace app
