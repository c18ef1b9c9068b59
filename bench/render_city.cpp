// What a frame of the street costs on a GLES 3.0 context (Mesa's software renderer under SDL's offscreen driver,
// on one thread, glFinish included; CPU time is the figure to read): the main menu left idle, the crowd scene in each
// city with 50 and 200 people from its rooftop and through a 7 degree scope view on a person about 150 units away, and
// the draw calls of each; the first mission of each city as it is played, through the scope and behind the kill
// shot; the first frame of a mission and a redraw of the mission screen, the main menu and the weapon screen. Where an argument says so, at 1280x720 or
// 2340x1080 and at each graphics quality (Low, High).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "bench/OffscreenGl.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "tests/render/ScopeTarget.h"
#include "engine/render/Gl.h"
#if __has_include("engine/render/Graphics.h")
#include "engine/render/Graphics.h"
#define LONGSHOT_HAS_GRAPHICS 1
#endif
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/ScenePass.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Graphic.h"
#include "game/data/LevelsManager.h"
#include "game/sandbox/CrowdTestController.h"

namespace {

bench::OffscreenGl& Gl() {
    static bench::OffscreenGl gl(true);
    return gl;
}

/// The game with a renderer that is not on the frame hook: frames step the world, the benchmark draws.
struct Game {
    std::filesystem::path data;
    std::unique_ptr<app::GameApp> app;
    std::unique_ptr<engine::render::Renderer> renderer;
    std::ostringstream out;
    std::unique_ptr<app::Driver> driver;
    bool ok = false;
    Game() {
        data = std::filesystem::temp_directory_path() / ("longshot-bench-render-" + std::to_string(getpid()));
        std::filesystem::remove_all(data);
        app::Options options;
        options.headless = true;
        options.dataDir = data.string();
        app = std::make_unique<app::GameApp>(options, std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        renderer = std::make_unique<engine::render::Renderer>();
        ok = renderer->Ready() && app->Start();
        driver = std::make_unique<app::Driver>(*app, out);
    }
    bool Run(std::vector<std::string> words) {
        std::string error;
        return driver->Execute(words, error);
    }
    ~Game() {
        driver.reset();
        app->Shutdown();
        renderer.reset();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

/// This thread's CPU time in milliseconds: the software renderer draws on it, and other load on the machine does not
/// count.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// The picture's size by a benchmark argument: 0 1280x720, 1 2340x1080 (a tall phone).
glm::vec2 Screen(std::int64_t size) { return size ? glm::vec2(2340, 1080) : glm::vec2(1280, 720); }

/// Puts graphics quality `quality` (0 Low, 1 High) in force where the build has one; a build without the choice
/// draws its one look whatever is asked. Called once the game has started: its settings put the device's choice in
/// force as they load.
void UseQuality(std::int64_t quality) {
#ifdef LONGSHOT_HAS_GRAPHICS
    engine::render::Graphics::SetQuality(quality ? engine::render::GraphicsQuality::High : engine::render::GraphicsQuality::Low);
#else
    (void)quality;
#endif
}

void Count(benchmark::State& state, Game& game) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = game.renderer->DrawCalls();
    // The share of pictures that showed the UI's still part from its texture.
    state.counters["kept"] = game.renderer->Ui().StillLayerShows() / std::max(1.0, static_cast<double>(state.iterations()));
}

/// The main menu after its opening animations have run, with nothing moving, drawn every frame (the renderer
/// would otherwise skip the unchanged picture): its UI comes from the still layer's texture, as a forced redraw's
/// does (BM_MissionScreenRedraw/screen:1/change:2 draws every widget of it).
void BM_IdleMenuFrame(benchmark::State& state) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    Game game;
    if (!game.ok || !game.Run({"load", "MainMenu"})) return state.SkipWithError("the main menu did not load");
    game.driver->Frames(300);
    game.renderer->DrawFrame({1280, 720});
    for (auto _ : state) {
        game.app->Frame(app::GameApp::kHeadlessFrame);
        game.renderer->Invalidate();
        game.renderer->DrawFrame({1280, 720});
        glFinish();
    }
    Count(state, game);
}
BENCHMARK(BM_IdleMenuFrame)->Unit(benchmark::kMillisecond);

const char* const kCities[] = {"Environments/PortCalder", "Environments/Castelmora", "Environments/Meridian"};

/// The crowd scene as the crowd benchmarks set it up: city `range(0)` with `range(1)` people kept within 40 units of
/// the city's centre (so most are in view), seen from the first rooftop after two seconds of walking, or with
/// `range(2)` through a 7 degree view on the person nearest to 150 units away. Empty when it did not load.
struct CrowdView {
    game::CrowdTestController* crowd = nullptr;
    engine::render::Camera* camera = nullptr;
    engine::GameObject* target = nullptr;  ///< The person the scope looks at.
    explicit operator bool() const { return crowd && camera; }
};
CrowdView OpenCrowd(Game& game, const benchmark::State& state) {
    if (!game.ok || !game.Run({"load", "CrowdTest"}) ||
        !game.Run({"call", "CrowdTest", "CrowdTestController.SetRadius", "40"}) ||
        !game.Run({"call", "CrowdTest", "CrowdTestController.SetEnvironment", kCities[state.range(0)]}) ||
        !game.Run({"call", "CrowdTest", "CrowdTestController.SetPeople", std::to_string(state.range(1))}) ||
        !game.Run({"call", "CrowdTest", "CrowdTestController.UseVantage", "0"}))
        return {};
    game.driver->Frames(120);
    CrowdView view{engine::FindObjectOfType<game::CrowdTestController>(), engine::FindObjectOfType<engine::render::Camera>()};
    if (view && state.range(2)) {
        view.target = render_testing::ScopeTarget(*view.crowd, view.camera->transform().position(), 150.0f);
        view.camera->fieldOfView = 7.0f;
    }
    return view;
}

/// The crowd scene: city `range(0)` with `range(1)` people kept within 40 units of the city's centre (so most are
/// in view), from the first rooftop, or with `range(2)` through a 7 degree view on the person nearest to 150 units
/// away. The crowd walks between frames. With `range(3)` 1 the bare scenery: the same view without people or shadows;
/// 2: without shadows; 3: without people, with shadows (what the people cost is a frame less the same frame without
/// them, with shadows on or off alike).
void BM_CrowdFrame(benchmark::State& state) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    Game game;
    CrowdView view = OpenCrowd(game, state);
    if (!view) return state.SkipWithError("the crowd scene did not load");
    auto* crowd = view.crowd;
    auto* camera = view.camera;
    engine::GameObject* target = view.target;
    if (state.range(3) == 1 || state.range(3) == 2) {
        if (auto* settings = engine::FindObjectOfType<engine::render::RenderSettings>()) settings->shadows = false;
    }
    if (state.range(3) == 1 || state.range(3) == 3) {
        for (const auto& ref : crowd->crowd())
            if (engine::GameObject* p = ref.Get(); p && p != target) p->SetActive(false);
        if (target) target->SetActive(false);
    }
    const int shadowDraws = game.renderer->Scene().Shadow().StaticDraws();
    for (auto _ : state) {
        state.PauseTiming();
        game.app->Frame(app::GameApp::kHeadlessFrame);
        if (target) camera->transform().LookAt(target->transform().position() + glm::vec3(0, 1.0f, 0));
        game.renderer->Invalidate();  // the picture is drawn even when nothing moved (the bare scenery)
        state.ResumeTiming();
        game.renderer->DrawFrame({1280, 720});
        glFinish();
    }
    Count(state, game);
    // Times the scenery's shadow depth was drawn again while measuring: the rest of the frames reused it.
    state.counters["shadowRedraws"] = game.renderer->Scene().Shadow().StaticDraws() - shadowDraws;
    int inView = 0;
    glm::mat4 clip = camera->ProjectionMatrix(1280.0f / 720.0f) * camera->ViewMatrix();
    for (const auto& ref : crowd->crowd())
        if (engine::GameObject* p = ref.Get(); p && p->activeInHierarchy()) {
            glm::vec4 c = clip * glm::vec4(p->transform().position() + glm::vec3(0, 0.9f, 0), 1.0f);
            inView += c.w > 0 && std::abs(c.x) < c.w && std::abs(c.y) < c.w;
        }
    state.counters["inView"] = inView;
}
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"city", "people", "scope", "bare"})
    ->ArgsProduct({{0, 1, 2}, {50, 200}, {0, 1}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_CrowdFrame)
    ->ArgNames({"city", "people", "scope", "bare"})
    ->ArgsProduct({{0, 1, 2}, {50, 200}, {0}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

/// The crowd scene as BM_CrowdFrame sets it up (city `range(0)`, `range(1)` people, `range(2)` 1 through the scope),
/// drawn four ways on every step of the same world: the full picture, the same without shadows, bare (no shadows, no
/// people) and with shadows but no people (peopleMs: what the people cost with shadows on). Taking turns within one
/// run keeps the load of a shared machine out of the comparison; the counters are thread CPU ms per picture and the
/// full picture over the others.
void BM_ShadowShare(benchmark::State& state) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    const glm::vec2 screen = Screen(state.range(3));
    Game game;
    UseQuality(state.range(4));
    CrowdView view = OpenCrowd(game, state);
    auto* settings = engine::FindObjectOfType<engine::render::RenderSettings>();
    if (!view || !settings) return state.SkipWithError("the crowd scene did not load with its render settings");
    auto* camera = view.camera;
    engine::GameObject* target = view.target;
    engine::Input::SetScreenSize(screen);
    auto draw = [&] {
        double start = ThreadMs();
        game.renderer->Invalidate();
        game.renderer->DrawFrame(screen);
        glFinish();
        return ThreadMs() - start;
    };
    auto people = [&](bool on) {
        for (auto* r : engine::FindObjectsOfType<engine::render::SkinnedMeshRenderer>(true)) r->SetEnabled(on);
    };
    const bool shadows = settings->shadows;
    double full = 0, noShadow = 0, bare = 0, noPeople = 0;
    for (auto _ : state) {
        game.app->Frame(app::GameApp::kHeadlessFrame);
        if (target) camera->transform().LookAt(target->transform().position() + glm::vec3(0, 1.0f, 0));
        full += draw();
        settings->shadows = false;
        noShadow += draw();
        people(false);
        bare += draw();
        settings->shadows = shadows;
        noPeople += draw();
        people(true);
    }
    double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["fullMs"] = full / n;
    state.counters["noShadowMs"] = noShadow / n;
    state.counters["bareMs"] = bare / n;
    state.counters["noPeopleMs"] = noPeople / n;
    state.counters["peopleMs"] = (full - noPeople) / n;
    state.counters["overNoShadow"] = full / std::max(noShadow, 1e-9);
    state.counters["overBare"] = full / std::max(bare, 1e-9);
}
BENCHMARK(BM_ShadowShare)
    ->ArgNames({"city", "people", "scope", "size", "high"})
    ->ArgsProduct({{0, 1, 2}, {50, 200}, {0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

/// The play scene of the first mission of city `index` (0 Port Calder, 1 Castelmora, 2 Meridian) after its briefing,
/// with play started; false when it did not open.
bool OpenMission(Game& game, std::int64_t index, std::string& why) {
    auto* levels = game::LevelsManager::Instance;
    if (!game.ok || !levels) return why = "the game did not start", false;
    const int ids[] = {0, 2, 3};  // Ironridge (1) is still coming
    game::CityPtr city = levels->GetCityWithId(ids[index]);
    if (!city || city->MissionGroups.empty() || city->MissionGroups.front()->Missions.empty())
        return why = "the city has no mission", false;
    levels->SetActiveCity(city);
    levels->SetActiveMissionGroup(city->MissionGroups.front());
    levels->SetActiveMission(city->MissionGroups.front()->Missions.front());
    if (!game.Run({"load", "PlayScene"})) return why = "the play scene did not load", false;
    game.driver->Frames(90);
    if (!game.Run({"tap", "Canvas/InfoPanel/Panel/PlayButton"})) return why = "no play button", false;
    game.driver->Frames(30);
    return true;
}

/// A mission as it is played: the first mission of city `range(0)` in the play scene, after its briefing, with the
/// target camera's picture, the hud and the crowd walking; `range(1)` 0 unzoomed, 1 at full zoom, 2 behind the kill
/// shot (the bullet camera on, over the zoom and target cameras, 20 units out along the aim); at size `range(2)` and
/// quality `range(3)`. Thread CPU ms per picture of the whole screen.
void BM_MissionFrame(benchmark::State& state) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    const glm::vec2 screen = Screen(state.range(2));
    Game game;
    UseQuality(state.range(3));
    engine::Input::SetScreenSize(screen);
    std::string why;
    if (!OpenMission(game, state.range(0), why)) return state.SkipWithError(why.c_str());
    if (state.range(1) >= 1 && !game.Run({"slider", "Canvas/Hud/ZoomStrip/Slider", "1"}))
        return state.SkipWithError("no zoom strip");
    game.driver->Frames(60);
    if (state.range(1) == 2) {
        engine::GameObject* bullet = engine::GameObject::FindGameObjectWithTag("BulletCam");
        engine::GameObject* aim = engine::GameObject::FindGameObjectWithTag("ZoomCam");
        auto* camera = bullet ? bullet->GetComponent<engine::render::Camera>() : nullptr;
        if (!camera || !aim) return state.SkipWithError("no bullet camera");
        camera->SetEnabled(true);
        const engine::Transform& from = aim->transform();
        bullet->transform().SetPosition(from.position() + from.forward() * 20.0f);
        bullet->transform().SetRotation(from.rotation());
    }
    double cpu = 0;
    for (auto _ : state) {
        game.app->Frame(app::GameApp::kHeadlessFrame);
        double start = ThreadMs();
        game.renderer->Invalidate();
        game.renderer->DrawFrame(screen);
        glFinish();
        cpu += ThreadMs() - start;
    }
    state.counters["cpuMs"] = cpu / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    Count(state, game);
}
BENCHMARK(BM_MissionFrame)
    ->ArgNames({"city", "view", "size", "high"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

/// Opening a mission as the player does: the mission screen's start, the loading frames behind its progress overlay,
/// then the play scene, the renderer on the world's frames as in a windowed run (it warms up for the play scene at the
/// end of the last loading frame). Thread CPU ms of the first frame the play scene is drawn in (its world step and its
/// picture), of a frame a second later (and of its picture drawn again with every widget, as the first frame's is: the
/// UI's still layer is not kept yet) and of the last loading frame; city `range(0)`, quality `range(1)`, size `range(2)`.
void BM_FirstPlayFrame(benchmark::State& state) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    const glm::vec2 screen = Screen(state.range(2));
    double first = 0, later = 0, laterEveryWidget = 0, lastLoading = 0;
    for (auto _ : state) {
        Game game;
        UseQuality(state.range(1));
        engine::Input::SetScreenSize(screen);  // the installed renderer draws at the input's screen size
        game.renderer->Install(game.app->World());
        if (!game.Run({"load", "MissionScreen"})) return state.SkipWithError("the mission screen did not load");
        game.driver->Frames(30);
        auto* levels = game::LevelsManager::Instance;
        const int ids[] = {0, 2, 3};
        game::CityPtr city = levels ? levels->GetCityWithId(ids[state.range(0)]) : nullptr;
        if (!city || city->MissionGroups.empty()) return state.SkipWithError("the city has no mission");
        levels->SetActiveCity(city);
        levels->SetActiveMissionGroup(city->MissionGroups.front());
        levels->SetActiveMission(city->MissionGroups.front()->Missions.front());
        game.driver->Frames(10);
        if (!game.Run({"call", "Canvas", "MissionScreenController.StartGame"})) return state.SkipWithError("no start");
        auto frame = [&] {
            double start = ThreadMs();
            game.app->Frame(app::GameApp::kHeadlessFrame);
            glFinish();
            return ThreadMs() - start;
        };
        double loading = 0;
        for (int i = 0; i < 1200 && game.app->World().ActiveScene().Name() != "PlayScene"; ++i) loading = frame();
        if (game.app->World().ActiveScene().Name() != "PlayScene") return state.SkipWithError("the play scene did not open");
        lastLoading += loading;
        first += frame();
        game.driver->Frames(60);
        game.renderer->Invalidate();
        later += frame();
        // The same picture with every widget drawn: the first frame has no still layer of the UI to show yet.
        game.renderer->Ui().KeepStillLayer(false);
        game.renderer->Invalidate();
        double start = ThreadMs();
        game.renderer->DrawFrame(screen);
        glFinish();
        laterEveryWidget += ThreadMs() - start;
    }
    const double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["firstMs"] = first / n;
    state.counters["laterMs"] = later / n;
    state.counters["lastLoadingMs"] = lastLoading / n;
    state.counters["laterEveryWidgetMs"] = laterEveryWidget / n;
    state.counters["firstOverLater"] = first / std::max(later, 1e-9);
}
BENCHMARK(BM_FirstPlayFrame)
    ->ArgNames({"city", "high", "size"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

/// A menu screen drawn again, thread CPU ms per picture: `range(0)` 0 the mission screen, 1 the main menu, 2 the
/// weapon screen, after its opening animations, at size `range(1)`. With `range(2)` 0 nothing changed (a forced
/// redraw, as after the app returns); 1 one small text changes every frame (the coins in the top bar, or the main
/// menu's energy), as a ticking counter would; 2 nothing changed, with no still layer kept in a texture (every widget
/// drawn, as before there was one).
void BM_MissionScreenRedraw(benchmark::State& state) {
    if (!Gl().ok) return state.SkipWithError("no GLES 3.0 context");
    const char* const scenes[] = {"MissionScreen", "MainMenu", "WeaponScreen"};
    const char* const ticking[] = {"Canvas/TopBar/Coins/Value", "Canvas/Energy/Value", "Canvas/TopBarSlot/TopBar/Coins/Value"};
    const glm::vec2 screen = Screen(state.range(1));
    Game game;
    engine::Input::SetScreenSize(screen);
    if (!game.ok || !game.Run({"load", scenes[state.range(0)]})) return state.SkipWithError("the screen did not load");
    game.driver->Frames(120);
    engine::ui::Text* counter = nullptr;
    if (state.range(2) == 2) game.renderer->Ui().KeepStillLayer(false);
    if (state.range(2) == 1) {
        engine::GameObject* object = engine::GameObject::FindPath(ticking[state.range(0)]);
        counter = object ? object->GetComponent<engine::ui::Text>() : nullptr;
        if (!counter) return state.SkipWithError("no text to change");
    }
    double cpu = 0;
    int tick = 0;
    for (auto _ : state) {
        game.app->Frame(app::GameApp::kHeadlessFrame);
        if (counter) counter->text = std::to_string(1000 + ++tick % 2);
        double start = ThreadMs();
        game.renderer->Invalidate();
        game.renderer->DrawFrame(screen);
        glFinish();
        cpu += ThreadMs() - start;
    }
    state.counters["cpuMs"] = cpu / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    Count(state, game);
}
BENCHMARK(BM_MissionScreenRedraw)
    ->ArgNames({"screen", "size", "change"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
