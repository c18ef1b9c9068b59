// Start-up and the per-frame drive of the game.
#include "app/GameApp.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Application.h"
#include "engine/platform/AssetsFolder.h"
#include "engine/platform/ShippedFiles.h"
#include "engine/platform/Culture.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Memory.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/data/MainScripts.h"
#include "game/ui/SceneFlow.h"

namespace app {

// Brings up the process-wide engine state, builds one World on top of it and advances that world
// frame by frame until a quit request or Shutdown ends it. The constructor settles file access,
// culture, clock, preferences and component types before the world exists, then Start loads the
// first scene and Frame steps it. Much of this state is static and outlives a GameApp, so the
// constructor resets it for the next one. After Shutdown, Frame and SetPaused do nothing.
void RegisterAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ui::RegisterUiTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    engine::RegisterAnimTypes();
    engine::render::RegisterRenderTypes();
    game::RegisterGameTypes();
}

GameApp::GameApp(const Options& options, std::filesystem::path assetsRoot) : opts(options) {
    engine::platform::InstallShippedFileReader();  // every shipped file is read through SDL from here on
    if (assetsRoot.empty()) assetsRoot = engine::platform::FindAssetsFolder(opts.assets);
    engine::Resources::SetAssetsRoot(assetsRoot);

    engine::Application::SetHeadless(opts.headless);
    engine::AudioMixer::Get().SetPaused(false);  // an earlier run in this process may have ended away
    engine::Application::ResetQuit();
    if (!opts.culture.empty()) engine::Culture::SetDevice(opts.culture);
    else engine::Culture::ResetDevice();

    // Headless runs repeat unless told otherwise; a player's window stays unpredictable.
    engine::Random::UseSeed(opts.seed ? opts.seed
                            : opts.headless ? std::optional<std::uint64_t>(engine::Random::kDefaultSeed)
                                            : std::nullopt);
    engine::WallClock::Reset();  // no offset left over from an earlier run in this process
    if (opts.headless) {
        auto start = opts.clock.empty() ? std::optional(engine::WallClock::Now()) : engine::DateTime::ParseIso(opts.clock);
        if (!start) {
            engine::Log::Error("--clock \"" + opts.clock + "\" is not YYYY-MM-DD HH:MM:SS; starting from now");
            start = engine::WallClock::Now();
        }
        engine::WallClock::UseVirtualClock(*start);
    } else {
        engine::WallClock::UseSystemClock();
    }

    std::filesystem::path folder = engine::DefaultDataFolder(opts.dataDir);
    engine::PlayerPrefs::Use(engine::PrefStore::Open(folder / engine::kPrefsFileName));

    RegisterAllTypes();
    world = std::make_unique<engine::World>(opts.firstScene);
    engine::Input::Reset();
    engine::Input::SetScreenSize({static_cast<float>(opts.width), static_cast<float>(opts.height)});
    engine::ui::EventSystem::Install(*world);  // input first, then the widgets' pointer events
    engine::Resources::Follow(*world);
    // What a scene held is let go of over its successor's first frames (the renderer's scenery when it first
    // draws the new scene, the rest within a fraction of a second); the heap gives those pages back then, so the
    // memory of a mission does not depend on the larger cities played before it.
    world->AddFrameHook(engine::FramePhase::SceneSwitched,
                        [this] { returnMemoryAt = world->realTime + kSettleSeconds; });
}

GameApp::~GameApp() { Shutdown(); }

bool GameApp::Start() { return world->LoadFirstScene(opts.firstScene); }

void GameApp::Frame(double seconds) {
    if (shutDown) return;
    if (opts.headless) engine::WallClock::Advance(seconds);
    if (world->IsPaused()) return;
    world->Step(seconds);
    if (returnMemoryAt && world->realTime >= *returnMemoryAt) {
        returnMemoryAt.reset();
        engine::platform::ReturnFreedMemory();
    }
    if (engine::Application::IsQuitRequested()) Shutdown();
}

void GameApp::SetPaused(bool paused) {
    if (shutDown || paused == world->IsPaused()) return;
    // Silence first, so nothing is heard while the components are told; on resume they are told first.
    if (paused) engine::AudioMixer::Get().SetPaused(true);
    world->SetPaused(paused);
    if (paused) engine::PlayerPrefs::WaitUntilDurable();  // after the managers' own writes on pausing
    if (!paused) engine::AudioMixer::Get().SetPaused(false);
}

bool GameApp::IsPaused() const { return world->IsPaused(); }

void GameApp::Shutdown() {
    if (shutDown) return;
    shutDown = true;
    world->Shutdown();
    engine::PlayerPrefs::WaitUntilDurable();
}

nlohmann::json GameApp::State() {
    nlohmann::json state;
    state["scene"] = world->ActiveScene().Name();
    state["timeScale"] = world->timeScale;
    state["frame"] = world->frameCount;
    state["gameTime"] = world->gameTime;
    state["realTime"] = world->realTime;
    if (auto seed = engine::Random::Seed()) state["seed"] = *seed;
    else state["seed"] = nullptr;
    state["screen"] = nullptr;
    if (auto* screens = game::FindManager<game::ScreenManager>())
        state["screen"] = game::Enums::ToString(screens->ActiveScreen);
    game::AddGameState(state);
    return state;
}

}  // namespace app
