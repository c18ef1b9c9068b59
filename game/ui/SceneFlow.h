// Launch and scene flow: the splash, the persistent object's controller, the shared screen state and the
// loading overlay that switches scenes while it shows the progress.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "game/data/Enums.h"

namespace game {

/// Shows the splash for a while, then opens the main menu.
class SplashController : public engine::Component {
public:
    void Start() override;
    engine::Routine GoToMainMenu(float time);
};

/// On the persistent object: keeps it across scene changes and sets the frame rate.
class MainScriptsController : public engine::Component {
public:
    void Start() override;
};

/// Which screen is active; lives on the persistent object, so it survives scene changes.
class ScreenManager : public engine::Component {
public:
    Enums::Screen ActiveScreen = Enums::Screen::Splash;
    void Start() override;
    static void Register(engine::TypeBuilder<ScreenManager>& t);
};

/// The loading overlay: loads a scene asynchronously and shows its progress as a bar and a percentage.
class ProgressSceneLoader : public engine::Component {
public:
    engine::Ref<engine::ui::Text> progressText;
    engine::Ref<engine::ui::Image> loading;
    std::shared_ptr<engine::AsyncOperation> operation;

    void LoadScene(std::string sceneName);
    engine::Routine BeginLoad(std::string sceneName);
    void UpdateProgressUI(float progress);
    static void Register(engine::TypeBuilder<ProgressSceneLoader>& t);
};

/// Hides the object it is on; for widgets or animation events that end a loading picture.
class LoadingScene : public engine::Component {
public:
    void LoadScene();
    static void Register(engine::TypeBuilder<LoadingScene>& t);
};

/// Starts a switch with progress from a screen: shows the overlay and runs the load on its loader.
/// Returns false (and logs) when the overlay or its loader is missing.
bool LoadSceneWithProgress(const engine::Ref<engine::GameObject>& overlay, const std::string& sceneName);

/// Registers the scene flow's components and the panel animations (game/ui) under their names.
void RegisterSceneFlowTypes();

}  // namespace game
