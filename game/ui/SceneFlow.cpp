// Launch and scene flow.
#include "game/ui/SceneFlow.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Culture.h"
#include "engine/reflect/FieldCodec.h"
#include "game/ui/PanelAnimation.h"

namespace game {

// GoToMainMenu is a coroutine, so it runs through StartCoroutine; Start returns at once while the
// splash stays up for 3 seconds.
void SplashController::Start() { StartCoroutine(GoToMainMenu(3.0f)); }

engine::Routine SplashController::GoToMainMenu(float time) {
    co_await engine::WaitForSeconds{time};
    engine::SceneManager::LoadScene("MainMenu");
}

// Keeping the whole object carries its other components across scene changes too, such as the
// ScreenManager. 60 frames a second leave about 16.7 ms for a frame.
void MainScriptsController::Start() {
    gameObject().DontDestroyOnLoad();
    engine::Application::targetFrameRate = 60;
}

// Overwrites any value the registered field was given before Start.
void ScreenManager::Start() { ActiveScreen = Enums::Screen::Splash; }

void ScreenManager::Register(engine::TypeBuilder<ScreenManager>& t) { t.Field("ActiveScreen", &ScreenManager::ActiveScreen); }

void ProgressSceneLoader::LoadScene(std::string sceneName) { StartCoroutine(BeginLoad(std::move(sceneName))); }

// The name is taken by value because the coroutine outlives the call; a reference could dangle
// after the first wait. A non-null operation marks a load in progress, so both ways out of the
// loop clear it; otherwise later loads would be refused.
engine::Routine ProgressSceneLoader::BeginLoad(std::string sceneName) {
    if (operation) {
        // A second tap while loading: a second load would replace the new scene again once it has arrived.
        engine::Log::Debug("already loading \"" + operation->sceneName() + "\"; \"" + sceneName + "\" is not loaded");
        co_return;
    }
    operation = engine::SceneManager::LoadSceneAsync(sceneName);
    // The routine follows its own load even if the public field is cleared meanwhile.
    std::shared_ptr<engine::AsyncOperation> load = operation;
    while (true) {
        // Read before the progress: a load that finishes between the two reads goes round once
        // more, so the bar's last update comes from a finished load.
        bool done = load->isDone();
        UpdateProgressUI(load->progress());
        if (done) {
            operation.reset();
            co_return;
        }
        if (load->failed()) {
            // The scene could not be read: the platform has logged why. Stay on this screen.
            operation.reset();
            // The operation is already cleared here, so a new request is accepted after a failure.
            gameObject().SetActive(false);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

// The progress is a fraction: 0.25 fills a quarter of the bar and is written as 25 with a percent
// sign. Either widget may be unset.
void ProgressSceneLoader::UpdateProgressUI(float progress) {
    if (engine::ui::Image* bar = loading.Get()) bar->SetFillAmount(progress);
    if (engine::ui::Text* text = progressText.Get())
        text->text = engine::Culture::Device().FormatNumber(progress * 100.0f) + " %";
}

void ProgressSceneLoader::Register(engine::TypeBuilder<ProgressSceneLoader>& t) {
    t.Field("progressText", &ProgressSceneLoader::progressText);
    t.Field("loading", &ProgressSceneLoader::loading);
    t.Method("LoadScene", &ProgressSceneLoader::LoadScene);
    t.Method("UpdateProgressUI", &ProgressSceneLoader::UpdateProgressUI);
}

void LoadingScene::LoadScene() { gameObject().SetActive(false); }

void LoadingScene::Register(engine::TypeBuilder<LoadingScene>& t) { t.Method("LoadScene", &LoadingScene::LoadScene); }

bool LoadSceneWithProgress(const engine::Ref<engine::GameObject>& overlay, const std::string& sceneName) {
    engine::GameObject* object = overlay.Get();
    if (!object) {
        engine::Log::Error("no loading overlay to load \"" + sceneName + "\"");
        return false;
    }
    auto* loader = object->GetComponent<ProgressSceneLoader>();
    if (!loader) {
        // Not shown: an overlay with nothing loading behind it would cover the screen for good.
        engine::Log::Error(object->Path() + " has no ProgressSceneLoader");
        return false;
    }
    object->SetActive(true);
    loader->StartCoroutine(loader->BeginLoad(sceneName));
    // True means the request was handed over, not that the scene arrived: BeginLoad may still
    // refuse it or fail.
    return true;
}

void RegisterSceneFlowTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<SplashController>("SplashController");
    TypeRegistry::Register<MainScriptsController>("MainScriptsController");
    TypeRegistry::Register<ScreenManager>("ScreenManager");
    TypeRegistry::Register<ProgressSceneLoader>("ProgressSceneLoader");
    TypeRegistry::Register<LoadingScene>("LoadingScene");
    RegisterPanelAnimationTypes();
}

}  // namespace game
