// The play screen's component types by name: the screen and its displays.
#include "engine/core/TypeBuilder.h"
#include "engine/reflect/FieldCodec.h"
#include "game/gameplay/BeforeGameInfoHud.h"
#include "game/gameplay/FailHud.h"
#include "game/gameplay/FallenTargetView.h"
#include "game/gameplay/GameplayTypes.h"
#include "game/gameplay/PlayScreenController.h"
#include "game/gameplay/ScopeLens.h"
#include "game/gameplay/SuccessHud.h"

namespace game {

// Ties name strings to members of the play screen, so that code holding only a name can reach a
// field or method, and enters the screen and its displays in the type registry. The strings are
// separate from the C++ identifiers: renaming a member leaves its string as it was, and changing a
// string breaks whatever looks the member up by it. Runtime state such as IsGameStarted,
// targetZoom and the camera references is left out, so it cannot be reached by name through this
// table.
void PlayScreenController::Register(engine::TypeBuilder<PlayScreenController>& t) {
    t.Field("SucceedPanel", &PlayScreenController::SucceedPanel);
    t.Field("FailedPanel", &PlayScreenController::FailedPanel);
    t.Field("InfoPanel", &PlayScreenController::InfoPanel);
    t.Field("BackBtn", &PlayScreenController::BackBtn);
    t.Field("Fade", &PlayScreenController::Fade);
    t.Field("ZoomImage", &PlayScreenController::ZoomImage);
    t.Field("AimDot", &PlayScreenController::AimDot);
    t.Field("BulletBaseContainer", &PlayScreenController::BulletBaseContainer);
    t.Field("InfoButton", &PlayScreenController::InfoButton);
    t.Field("StorePopup", &PlayScreenController::StorePopup);
    t.Field("EnergyBuyPopup", &PlayScreenController::EnergyBuyPopup);
    t.Field("loading", &PlayScreenController::loading);
    // With no slider set, UpdateZoom reads 0 and takes the naked-eye branch, unless a reload, the
    // bullet camera or slow motion forces the value to 1.
    t.Field("ZoomSlider", &PlayScreenController::ZoomSlider);
    t.Field("currentZoomValue", &PlayScreenController::currentZoomValue);
    t.Field("InfoPanelPlayButtonText", &PlayScreenController::InfoPanelPlayButtonText);
    t.Field("ZoomControls", &PlayScreenController::ZoomControls);
    t.Field("TargetCamFrame", &PlayScreenController::TargetCamFrame);
    t.Field("PlayControls", &PlayScreenController::PlayControls);
    t.Field("ReloadingLabel", &PlayScreenController::ReloadingLabel);
    t.Field("HeadshotBanner", &PlayScreenController::HeadshotBanner);
    t.Method("SetTimeScaleToZero", &PlayScreenController::SetTimeScaleToZero);
    t.Method("StartGame", &PlayScreenController::StartGame);
    t.Method("PauseMenu", &PlayScreenController::PauseMenu);
    t.Method("AttemptShoot", &PlayScreenController::AttemptShoot);
    t.Method("ReloadStarted", &PlayScreenController::ReloadStarted);
    t.Method("ReloadFinished", &PlayScreenController::ReloadFinished);
    // PlayerLook::FindZoomSlider compares handler names with this exact string to pick out the
    // zoom slider. Under another name that search returns nullptr, and a look without its own
    // slider reference turns at the full-zoom speed.
    t.Method("UpdateZoom", &PlayScreenController::UpdateZoom);
    t.Method("BulletCamActivated", &PlayScreenController::BulletCamActivated);
    t.Method("BulletCamDeactivated", &PlayScreenController::BulletCamDeactivated);
    t.Method("DeactiveZoomImageAfterDelay", &PlayScreenController::DeactiveZoomImageAfterDelay);
    // The one method in this list that takes an argument, so a call by name has to supply a
    // GameOverType.
    t.Method("FailedMission", &PlayScreenController::FailedMission);
    t.Method("SucceedMission", &PlayScreenController::SucceedMission);
    t.Method("GoToWeaponsScreen", &PlayScreenController::GoToWeaponsScreen);
    t.Method("GoToMissionsScreen", &PlayScreenController::GoToMissionsScreen);
    t.Method("RestartMissions", &PlayScreenController::RestartMissions);
    t.Method("OpenStorePopup", &PlayScreenController::OpenStorePopup);
}

// Has to run before any of these six types is looked up by name.
void RegisterPlayScreenTypes() {
    engine::TypeRegistry::Register<PlayScreenController>("PlayScreenController");
    engine::TypeRegistry::Register<SuccessHud>("SuccessHud");
    engine::TypeRegistry::Register<FailHud>("FailHud");
    engine::TypeRegistry::Register<BeforeGameInfoHud>("BeforeGameInfoHud");
    engine::TypeRegistry::Register<ScopeLens>("ScopeLens");
    engine::TypeRegistry::Register<FallenTargetView>("FallenTargetView");
}

}  // namespace game
