// The play screen's mouse, keyboard and gamepad controls, beside the touch ones: fire, zoom in the five
// steps, reload, pause, pointer capture and the help panel.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Slider;
}

namespace game {

class PlayScreenController;
class PlayerShooting;
class OptionsHelpPanel;

class DesktopControls : public engine::Component {
public:
    /// The zoom steps: the naked eye (the slider's minimum), then 1X to 5X.
    static constexpr float kZoomSteps[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};

    engine::Ref<PlayScreenController> PlayScreenCtrl;  ///< Found by tag when not set.
    engine::Ref<engine::ui::Slider> ZoomSlider;        ///< Found as the look finds it when not set.
    engine::Ref<PlayerShooting> Shooting;              ///< Found in the scene when not set.
    engine::Ref<OptionsHelpPanel> HelpPanel;           ///< Optional: F1 toggles it, Escape closes it.

    /// One zoom step up (positive) or down (negative) from the slider's value.
    void StepZoom(int steps);
    /// Fires as the fire button does.
    void Fire();
    /// Reloads a clip that is not full: the spent clip is dropped (the count goes to 0, which is what starts a
    /// reload) and refills over the rifle's reload time. A full clip, a reload under way and the bullet camera
    /// are left alone.
    void Reload();
    void TogglePointerCapture();

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Register(engine::TypeBuilder<DesktopControls>& t);

private:
    bool Playing() const;
    void CallScreen(const char* method);
};

/// The controls help, one page at a time behind its tabs: touch first (what a phone's player has), then mouse
/// and keyboard, then gamepad. Opened from the pause menu (and F1), closed by its own button.
class OptionsHelpPanel : public engine::Component {
public:
    /// The pages in tab order, and each tab's highlight, shown while its page is.
    engine::Ref<engine::GameObject> touchPage, mousePage, padPage;
    engine::Ref<engine::GameObject> touchTab, mouseTab, padTab;

    /// Opens on the touch page.
    void Open();
    /// 0 touch, 1 mouse and keyboard, 2 gamepad; other values show the touch page.
    void ShowPage(int page);
    int Page() const { return page; }
    void Close();
    void Toggle();
    bool IsOpen() const;

    static void Register(engine::TypeBuilder<OptionsHelpPanel>& t);

private:
    int page = 0;
};

}  // namespace game
