// The keys and pads call the play screen's own handlers by name, so they obey the same rules as its buttons
// (no shot while paused, no pause during the bullet camera).
#include "game/gameplay/DesktopControls.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Devices.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/PlayerLook.h"
#include "game/gameplay/PlayerShooting.h"
#include "game/gameplay/LookOptions.h"

namespace game {

using engine::Gamepad;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::Mouse;
using engine::MouseButton;

// Turns keyboard, mouse and gamepad input into play screen actions and runs the tabbed help panel.
// Start fills in references the scene left unset. Update then polls the devices, handling the help
// and menu keys first and the fire, reload and zoom keys only while a game is running. Pause,
// start and fire go through the type registry by method name, while reload and zoom act directly
// on the rifle and the slider. Mouse capture is shared with the whole program, so it is released
// when play stops or the component is disabled.
void DesktopControls::Start() {
    if (!PlayScreenCtrl)
        if (engine::GameObject* screen = engine::GameObject::FindGameObjectWithTag("PlayScreenController"))
            PlayScreenCtrl = screen->GetComponent<PlayScreenController>();
    if (!ZoomSlider) ZoomSlider = PlayerLook::FindZoomSlider();
    if (!Shooting) {
        auto all = engine::FindObjectsOfType<PlayerShooting>(true);
        if (!all.empty()) Shooting = all.front();
    }
}

// A screen that was not found counts as not playing, so code past this check may use
// PlayScreenCtrl without a null test, as Reload does.
bool DesktopControls::Playing() const {
    const PlayScreenController* screen = PlayScreenCtrl.Get();
    return screen && screen->IsGameStarted;
}

void DesktopControls::CallScreen(const char* method) {
    PlayScreenController* screen = PlayScreenCtrl.Get();
    if (!screen) return;
    // Only methods the screen's Register has named can be reached; an unknown name does nothing,
    // so renaming one there silently disables its key here.
    if (const engine::TypeInfo* type = engine::TypeRegistry::Find(typeid(PlayScreenController)))
        if (type->FindMethod(method)) type->Call(*screen, method);
}

void DesktopControls::StepZoom(int steps) {
    engine::ui::Slider* slider = ZoomSlider.Get();
    if (!slider || steps == 0 || !Playing()) return;
    constexpr int kCount = static_cast<int>(std::size(kZoomSteps));
    // Step 0 is the slider's own minimum, not the table's 0.0, so the naked eye is reached
    // whatever range the slider has.
    auto stepValue = [&](int i) { return i == 0 ? slider->minValue : kZoomSteps[i]; };
    // The step at or below the value, so a finger-set value in between goes to its neighbours.
    int at = 0;
    for (int i = 0; i < kCount; ++i)
        if (slider->value() >= stepValue(i) - 1e-4f) at = i;
    // With the value at 0.5, `at` is 2 (0.4) and `between` is true: one step up gives index 3
    // (0.6), while one step down gets the extra 1 and lands on index 2 (0.4) instead of skipping
    // it. The tolerance keeps a rounded 0.4 from counting as in between.
    const bool between = std::abs(slider->value() - stepValue(at)) > 1e-4f;
    int next = at + steps + (between && steps < 0 ? 1 : 0);
    next = std::clamp(next, 0, kCount - 1);
    slider->SetValue(stepValue(next));
}

void DesktopControls::Fire() {
    if (!Playing()) return;
    PlayScreenController* screen = PlayScreenCtrl.Get();
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeid(PlayScreenController));
    // The screen's own handler comes first, as it holds the rules for a shot; the rifle is called
    // directly only when that handler cannot be found.
    if (screen && type && type->FindMethod("AttemptShoot")) type->Call(*screen, "AttemptShoot");
    else if (PlayerShooting* shooting = Shooting.Get()) shooting->Shoot();
}

void DesktopControls::Reload() {
    PlayerShooting* shooting = Shooting.Get();
    if (!shooting || !Playing()) return;
    const PlayScreenController* screen = PlayScreenCtrl.Get();
    if (screen->IsReloading || screen->isSlowMotionActivated || shooting->IsRefilling()) return;
    // An empty clip reloads by itself the moment it empties, so the key only matters for a partial one.
    if (shooting->BulletCount() < shooting->ClipCapacity()) shooting->SetBulletCount(0);
}

// Capture can be switched on only during play, but switched off at any time.
void DesktopControls::TogglePointerCapture() { Mouse::SetCaptured(!Mouse::Captured() && Playing()); }

void DesktopControls::Update() {
    // A paused or finished mission gives the pointer back for the menus.
    if (!Playing() && Mouse::Captured()) Mouse::SetCaptured(false);

    OptionsHelpPanel* help = HelpPanel.Get();
    if (Input::GetKeyDown(KeyCode::F1) && help) help->Toggle();
    const bool back = Input::GetKeyDown(KeyCode::Escape) || Gamepad::GetButtonDown(GamepadButton::Start);
    // An open help panel swallows the key, so the press that closes it does not also pause or
    // start the game.
    if (back && help && help->IsOpen()) {
        help->Close();
    } else if (Input::GetKeyDown(KeyCode::Escape)) {
        if (Playing()) CallScreen("PauseMenu");
    } else if (Gamepad::GetButtonDown(GamepadButton::Start)) {
        // Start has two roles, pausing during play and starting the game otherwise; Escape only
        // pauses.
        CallScreen(Playing() ? "PauseMenu" : "StartGame");
    }
    // Asked again after the menu keys, because a call made above may have changed whether the game
    // is running.
    if (!Playing()) return;

    if (Input::GetKeyDown(KeyCode::C)) TogglePointerCapture();
    // A click on a button or the slider must not fire as well, hence the test for UI under the
    // pointer.
    const bool clickFires = look::MouseLooks() && Mouse::GetButtonDown(MouseButton::Left) &&
                            !engine::ui::EventSystem::IsPointerOverUI(0);
    if (Input::GetKeyDown(KeyCode::Space) || clickFires || Gamepad::GetTriggerDown(GamepadAxis::RightTrigger)) Fire();
    if (Input::GetKeyDown(KeyCode::R) || Gamepad::GetButtonDown(GamepadButton::West)) Reload();

    const float wheel = Mouse::ScrollDelta();
    // Only the wheel's direction counts: a fast scroll within one frame is still a single step.
    if (wheel != 0.0f) StepZoom(wheel > 0.0f ? 1 : -1);
    if (Gamepad::GetTriggerDown(GamepadAxis::LeftTrigger) || Gamepad::GetButtonDown(GamepadButton::RightShoulder)) StepZoom(1);
    if (Gamepad::GetButtonDown(GamepadButton::LeftShoulder)) StepZoom(-1);
}

void DesktopControls::OnDisable() {
    // Update no longer runs once the component is disabled, so the pointer has to be given back
    // here.
    if (Mouse::Captured()) Mouse::SetCaptured(false);
}

void DesktopControls::Register(engine::TypeBuilder<DesktopControls>& t) {
    t.Field("PlayScreenCtrl", &DesktopControls::PlayScreenCtrl);
    t.Field("ZoomSlider", &DesktopControls::ZoomSlider);
    t.Field("Shooting", &DesktopControls::Shooting);
    t.Field("HelpPanel", &DesktopControls::HelpPanel);
    t.Method("Fire", &DesktopControls::Fire);
    t.Method("Reload", &DesktopControls::Reload);
    t.Method("StepZoom", &DesktopControls::StepZoom);
    t.Method("TogglePointerCapture", &DesktopControls::TogglePointerCapture);
}

void OptionsHelpPanel::Open() {
    // The page is chosen before the panel is shown, so it does not appear with the page left from
    // last time.
    ShowPage(0);
    gameObject().SetActive(true);
}

void OptionsHelpPanel::ShowPage(int shown) {
    // The index is checked before use; for page 1 the loop turns on mousePage and mouseTab and
    // turns off the other two pairs. Unset references are skipped.
    page = shown >= 0 && shown <= 2 ? shown : 0;
    const engine::Ref<engine::GameObject>* pages[] = {&touchPage, &mousePage, &padPage};
    const engine::Ref<engine::GameObject>* tabs[] = {&touchTab, &mouseTab, &padTab};
    for (int i = 0; i < 3; ++i) {
        if (engine::GameObject* o = pages[i]->Get()) o->SetActive(i == page);
        if (engine::GameObject* o = tabs[i]->Get()) o->SetActive(i == page);
    }
}
void OptionsHelpPanel::Close() { gameObject().SetActive(false); }
void OptionsHelpPanel::Toggle() {
    if (gameObject().activeSelf()) Close();
    else Open();
}
// Parents count here, unlike in Toggle: a panel switched on under a hidden parent is not open, and
// Escape then goes to the pause menu.
bool OptionsHelpPanel::IsOpen() const { return gameObject().activeInHierarchy(); }

void OptionsHelpPanel::Register(engine::TypeBuilder<OptionsHelpPanel>& t) {
    t.Field("touchPage", &OptionsHelpPanel::touchPage);
    t.Field("mousePage", &OptionsHelpPanel::mousePage);
    t.Field("padPage", &OptionsHelpPanel::padPage);
    t.Field("touchTab", &OptionsHelpPanel::touchTab);
    t.Field("mouseTab", &OptionsHelpPanel::mouseTab);
    t.Field("padTab", &OptionsHelpPanel::padTab);
    t.Method("Open", &OptionsHelpPanel::Open);
    t.Method("ShowPage", &OptionsHelpPanel::ShowPage);
    t.Method("Close", &OptionsHelpPanel::Close);
    t.Method("Toggle", &OptionsHelpPanel::Toggle);
}

}  // namespace game
