// The weapon screen's controller: states and panels, the rifle on its turntable, the camera's flights to a
// part and back, the ways out, and coins for a watched video.
#include "game/screens/WeaponsScreenController.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/tween/Tween.h"
#include "game/ads/AdsManager.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/ui/PanelAnimation.h"
#include "game/screens/UpgradeMenuControler.h"
#include "game/screens/WeaponStatHudController.h"
#include "game/ui/SceneFlow.h"
#include "game/wallet/CoinManager.h"

namespace game {

namespace {

// Holds the screen's state in ScreenManager's ActiveScreen, which the panel methods, the back
// handling and the turntable all read, and animates panels through the UITweener found on each.
// Start resolves the managers and loads the model that Update turns and SetCameraTarget searches
// for parts. A camera move is only a stored start pose, a target and a start time, from which
// Update works out the pose each frame. Leaving sets a flag and loads the scene after a delay, and
// video rewards arrive through handlers that unsubscribe before they pay.
UITweener* TweenerOf(const engine::Ref<engine::GameObject>& panel) {
    engine::GameObject* object = panel.Get();
    return object ? object->GetComponent<UITweener>() : nullptr;
}

// A panel that is unset, or has no UITweener, is passed over silently, so callers need no check of
// their own.
void OpenPanel(const engine::Ref<engine::GameObject>& panel) {
    if (UITweener* t = TweenerOf(panel)) t->OnStartUIAnimation();
}

// Only starts the closing animation; the object stays active, so callers that want it switched off
// start HideWhenClosed as well.
void ClosePanel(const engine::Ref<engine::GameObject>& panel) {
    if (UITweener* t = TweenerOf(panel)) t->OnCloseAnimation();
}

void Hide(const engine::Ref<engine::ui::Button>& button) {
    if (engine::ui::Button* b = button.Get()) b->gameObject().SetActive(false);
}

/// Normalised interpolation of rotations, the shorter way round.
glm::quat Nlerp(glm::quat from, glm::quat to, float t) {
    // q and -q are the same rotation, but blending towards the one with a negative dot product
    // would swing the long way round.
    if (glm::dot(from, to) < 0.0f) to = -to;
    // The weighted sum is shorter than a unit quaternion: halfway between rotations 90 degrees
    // apart its length is about 0.92, so it must be normalised before use as a rotation.
    return glm::normalize(from * (1.0f - t) + to * t);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void WeaponsScreenController::Start() {
    // The managers live on a shared object outside this screen. If it is not found the three refs
    // stay empty, and every later use checks for that.
    if (engine::GameObject* main = MainScripts()) {
        ScreenMngr = main->GetComponent<ScreenManager>();
        WeaponsMngr = main->GetComponent<WeaponsManager>();
        CoinMngr = main->GetComponent<CoinManager>();
    } else {
        engine::Log::Warning("WeaponsScreenController: no object tagged MainScripts; the screen shows no rifle");
    }
    // Must follow the lookup above, since the state is written through ScreenMngr. The manager may
    // still hold another screen's state, which would send the back button down the wrong branch.
    SetActiveScreen(Enums::Screen::Weapon);
    if (WeaponsManager* weapons = WeaponsMngr.Get(); weapons && weapons->SelectedWeapon) {
        // The weapon's name is also its template's name, so a weapon without a template of that
        // name under WeaponScreenWeapons gets no model here.
        if (auto asset = engine::Resources::LoadTemplate("WeaponScreenWeapons/" + weapons->SelectedWeapon->Name)) {
            SelectedWeapon = engine::Instantiate(*asset);
            // The turntable component is added at run time rather than expected in the template;
            // Turntable() relies on finding it on the model's root.
            if (SelectedWeapon) SelectedWeapon->AddComponent<Rotate3DObject>();
        }
    }
    if (engine::GameObject* camera = Camera.Get()) {
        // CamTargetTime is still 0 here, so once game time is past kCameraMoveTime the first
        // Update already has t = 1 and puts the camera straight at kCameraHome.
        StartPos = camera->transform().position();
        StartRot = camera->transform().rotation();
    }
    // An empty template name turns the top bar off. Otherwise it goes under TopBarParent, or under
    // UiRoot when no parent is set.
    if (!TopBarTemplate.empty()) {
        // The top bar is shared with other screens; without it the screen still works, so a missing one only logs.
        if (auto bar = engine::Resources::LoadTemplate(TopBarTemplate)) engine::Instantiate(*bar, TopBarParent ? TopBarParent.Get() : UiRoot.Get());
    }
}

// Drops both video subscriptions with the component, so a video that ends after the screen has
// gone finds no handler here.
void WeaponsScreenController::OnDestroy() { UnsubscribeVideoHandlers(); }

// Looked up on each call rather than stored, because UpdateWeaponObj replaces the model and its
// turntable with it. Null when there is no model.
Rotate3DObject* WeaponsScreenController::Turntable() const {
    engine::GameObject* model = SelectedWeapon.Get();
    return model ? model->GetComponent<Rotate3DObject>() : nullptr;
}

// The back key is handled first, so a state change it makes already counts for the turntable and
// the camera in the same frame.
void WeaponsScreenController::Update() {
    float dt = engine::Time::DeltaTime();
    // The phone's back key does what the screen's back button does.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackClicked();
    // The turntable follows the horizontal axis and swipes; in the upgrade state it holds still and turns back
    // to face front, so the camera finds the parts where it expects them.
    if (Rotate3DObject* turntable = Turntable()) {
        bool front = ActiveScreen() == Enums::Screen::WeaponUpgrade;
        if (front) {
            // Zeroing the target as well keeps the rifle facing front when the turntable is
            // enabled again; otherwise it would swing back to the angle it had before the upgrade
            // state.
            turntable->weaponTargetAngle = 0.0f;
            engine::Transform& t = turntable->transform();
            glm::quat home(1.0f, 0.0f, 0.0f, 0.0f);
            // Covers a share of the remaining turn each frame: at dt = 0.02 that is 6 percent, so
            // the turn slows as it nears the front. The clamp stops a frame longer than a third of
            // a second from overshooting.
            t.SetRotation(Nlerp(t.rotation(), home, std::clamp(dt * 3.0f, 0.0f, 1.0f)));
        }
        // The two flags being equal means the component is in the wrong state for this screen, so
        // SetEnabled runs only on a change and not each frame.
        if (turntable->enabled() == front) turntable->SetEnabled(!front);
        // Kept as a fallback for UpdateWeaponObj, for when there is no old model to read the angle
        // from.
        weaponTargetAngle = turntable->weaponTargetAngle;
    }

    if (engine::GameObject* camera = Camera.Get()) {
        // A move begun at 10.0 s has t = 0.5 at 10.3 s and reaches 1 at 10.6 s, then stays there.
        float t = std::clamp((engine::Time::GameTime() - CamTargetTime) / kCameraMoveTime, 0.0f, 1.0f);
        // TargetRot applies only while a part is in focus; the way home ends at the identity
        // rotation, looking straight ahead.
        glm::quat target = IsThereCameraTarget ? engine::Transform::QuatFromEuler(TargetRot) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        // Blends from the stored start pose, not the current one, so the move ends exactly on
        // target after kCameraMoveTime whatever the frame rate.
        camera->transform().SetRotation(Nlerp(StartRot, target, t));
        // This also runs after the move has ended, so the camera is held at TargetPos and a
        // position set elsewhere lasts only until the next Update. Move it through TargetPos,
        // StartPos and CamTargetTime instead.
        camera->transform().SetPosition(StartPos + (TargetPos - StartPos) * t);
    }
}

// ---------------------------------------------------------------- state

Enums::Screen WeaponsScreenController::ActiveScreen() const {
    // Without a manager the screen counts as being in the Weapon state, so back still leads to the
    // main menu.
    ScreenManager* screens = ScreenMngr.Get();
    return screens ? screens->ActiveScreen : Enums::Screen::Weapon;
}

// With no manager the change is dropped, and ActiveScreen goes on answering Weapon.
void WeaponsScreenController::SetActiveScreen(Enums::Screen screen) {
    if (ScreenManager* screens = ScreenMngr.Get()) screens->ActiveScreen = screen;
}

// ---------------------------------------------------------------- panels

void WeaponsScreenController::OnClickAction(std::string action) {
    // Actions are matched by exact text; an unknown one does nothing and logs nothing.
    if (action == "OpenUpgradePanel") {
        SetActiveScreen(Enums::Screen::WeaponUpgrade);
        if (engine::GameObject* panel = UpgradeGunsPanel.Get()) {
            // HideWhenClosed leaves the panel inactive after an earlier visit, so it must be
            // switched on before its opening animation can show.
            panel->SetActive(true);
            // The equipped rifle may have changed since the part buttons were last checked.
            if (auto* menu = panel->GetComponentInChildren<UpgradeMenuControler>(true)) menu->CheckAvailableUpdates();
        }
        ClosePanel(BottomMenuPanel);
        OpenPanel(UpgradeGunsPanel);
        engine::Log::Debug("Upgrade panel is opened-----------");
    } else if (action == "CloseUpgradePanel") {
        ClosePanel(UpgradeGunsPanel);
        engine::Log::Debug("Upgrade panel is closed-----------");
    } else if (action == "OpenSettingsPanel") {
        OpenPanel(SettingsPanel);
        engine::Log::Debug("setting panel is opened-----------");
    } else if (action == "CloseSettingsPanel") {
        ClosePanel(SettingsPanel);
        engine::Log::Debug("setting panel is closed-----------");
    }
}

void WeaponsScreenController::OpenUpgradeScreen() {
    ClosePanel(BottomMenuPanel);
    if (engine::Animator* animator = UpgradeMenuAC.Get()) animator->SetBool("IsDelayedOpen", true);
    if (engine::ui::RectTransform* rect = UpgradeMenuRect.Get()) {
        // Activated before the menu is refreshed and moved, so that it slides in visibly with its
        // buttons up to date.
        rect->gameObject().SetActive(true);
        if (auto* menu = rect->gameObject().GetComponentInChildren<UpgradeMenuControler>(true)) menu->CheckAvailableUpdates();
        // Anchored positions are two-dimensional, so the z of UpgradeMenuToPosition is dropped.
        engine::Tween::MoveAnchored(*rect, glm::vec2(UpgradeMenuToPosition), 1.0f, {engine::Ease::InBounce});
    }
    SetActiveScreen(Enums::Screen::WeaponUpgrade);
}

void WeaponsScreenController::OpenWeaponBuyScreen() {
    ClosePanel(BottomMenuPanel);
    // As with the upgrade panel, an earlier visit may have left the list inactive.
    if (engine::GameObject* list = WeaponListPanel.Get()) list->SetActive(true);
    OpenPanel(WeaponListPanel);
    SetActiveScreen(Enums::Screen::WeaponBuy);
}

void WeaponsScreenController::OpenSettingsPopup() {
    if (!SettingsPopup) return engine::Log::Warning("WeaponsScreenController: no settings popup template is set");
    // The new popup is not kept in a field, so this class does not track or close it afterwards.
    engine::Instantiate(*SettingsPopup, UiRoot.Get());
}

void WeaponsScreenController::OpenStorePopup() {
    engine::GameObject* popup = StorePopup.Get();
    // The ref is empty both when the scene set no popup and after the popup has destroyed itself.
    // The new one is stored, so later calls reuse it for as long as it lives.
    if (!popup && StorePopupTemplate) StorePopup = popup = engine::Instantiate(*StorePopupTemplate, UiRoot.Get());
    if (!popup) return engine::Log::Warning("WeaponsScreenController: no store popup to open");
    popup->SetActive(true);
    if (auto* lerper = popup->GetComponent<ScaleLerper>()) lerper->ScaleOut();
    // A reused popup may still show the texts of an earlier ShowShortOf; this puts the plain store
    // view back.
    if (auto* store = popup->GetComponent<StorePopupController>()) store->ShowStore();
}

// OpenStorePopup ends by showing the plain store view, so the shortage texts have to be set after
// it.
void WeaponsScreenController::OpenStoreShortOf(Enums::CoinType currency) {
    OpenStorePopup();
    // Read again after the call, because the popup may only just have been made, or may still be
    // missing.
    if (engine::GameObject* popup = StorePopup.Get())
        if (auto* store = popup->GetComponent<StorePopupController>()) store->ShowShortOf(static_cast<int>(currency));
}

// ---------------------------------------------------------------- ways out

void WeaponsScreenController::Leave(const std::string& scene) {
    // One way out per visit: a second press while the menu closes would start a second load.
    if (leaving) return;
    // Set before the wait begins, so presses during the closing animation are already refused.
    leaving = true;
    ClosePanel(BottomMenuPanel);
    StartCoroutine(LeaveAfter(kLeaveDelay, scene));
}

// Takes the scene name by value: the string Leave was given is gone by the time the wait ends, and
// a reference would dangle.
engine::Routine WeaponsScreenController::LeaveAfter(float delay, std::string scene) {
    co_await engine::WaitForSeconds{delay};
    // A load that does not start gives the ways out back; otherwise the flag stays set for the
    // rest of this component's life.
    if (!LoadSceneWithProgress(loading, scene)) leaving = false;
}

// Holds a Ref rather than a pointer, since the panel may be destroyed during the wait.
engine::Routine WeaponsScreenController::HideWhenClosed(engine::Ref<engine::GameObject> panel) {
    co_await engine::WaitForSeconds{kLeaveDelay};
    // Opened again meanwhile: it stays.
    if (ActiveScreen() != Enums::Screen::Weapon) co_return;
    // The panel is switched off only after kLeaveDelay, as doing it at once would cut off its
    // closing animation.
    if (engine::GameObject* object = panel.Get()) object->SetActive(false);
}

void WeaponsScreenController::GoToMissionScreen() { Leave("MissionScreen"); }

void WeaponsScreenController::BackClicked() {
    // Covers the wait before a scene switch: without it, back could still close panels and change
    // the state while the screen is on its way out.
    if (leaving) return;
    switch (ActiveScreen()) {
        case Enums::Screen::Weapon:
            Leave("MainMenu");
            break;
        case Enums::Screen::WeaponUpgrade:
            OpenPanel(BottomMenuPanel);
            ClosePanel(UpgradeGunsPanel);
            StartCoroutine(HideWhenClosed(UpgradeGunsPanel));
            if (WeaponStatHudController* stats = StatController.Get()) stats->ResetWeaponData();
            // HideWhenClosed, started above, checks this state only after its wait, so it finds
            // Weapon and hides the panel unless another state was entered meanwhile.
            SetActiveScreen(Enums::Screen::Weapon);
            Hide(BuyUpgradeBtn);
            // Flies the camera home from wherever it is, even halfway to a part.
            RemoveCameraTarget();
            break;
        case Enums::Screen::WeaponBuy:
            OpenPanel(BottomMenuPanel);
            ClosePanel(WeaponListPanel);
            StartCoroutine(HideWhenClosed(WeaponListPanel));
            if (WeaponStatHudController* stats = StatController.Get()) stats->ResetWeaponData();
            SetActiveScreen(Enums::Screen::Weapon);
            Hide(BuyWeaponBtn);
            Hide(ChangeWeaponBtn);
            // Puts the selected weapon's model and stats back, whichever weapon was on show in the
            // buy state.
            if (WeaponsManager* weapons = WeaponsMngr.Get(); weapons && weapons->SelectedWeapon)
                UpdateWeaponObj(weapons->SelectedWeapon->Name);
            break;
        // Any other state has no way back from here, so the press is ignored.
        default:
            break;
    }
}

// ---------------------------------------------------------------- model and camera

void WeaponsScreenController::UpdateWeaponObj(std::string name) {
    // Loaded before the old model is touched, so a name that fails to load does not leave the
    // turntable empty.
    auto asset = engine::Resources::LoadTemplate("WeaponScreenWeapons/" + name);
    if (!asset) return;  // logged by the loader; the current model stays
    glm::quat kept(1.0f, 0.0f, 0.0f, 0.0f);
    float angle = weaponTargetAngle;
    if (engine::GameObject* old = SelectedWeapon.Get()) {
        // The new model takes over both the present rotation and the target angle, so a swap in
        // mid-turn carries on smoothly instead of jumping to the front.
        kept = old->transform().rotation();
        if (Rotate3DObject* turntable = Turntable()) angle = turntable->weaponTargetAngle;
        engine::Object::Destroy(old);
    }
    engine::GameObject* model = engine::Instantiate(*asset);
    SelectedWeapon = model;
    if (model) {
        model->transform().SetRotation(kept);
        // Set straight after adding, before the turntable's first Update, so the model does not
        // start turning towards another angle.
        model->AddComponent<Rotate3DObject>()->weaponTargetAngle = angle;
    }
    // Reached only when the template has loaded, so a name without one changes neither the model
    // nor the bars.
    if (WeaponStatHudController* stats = StatController.Get()) stats->UpdateWeaponData(name);
}

void WeaponsScreenController::SetCameraTarget(Enums::Upgrade target) {
    engine::GameObject* camera = Camera.Get();
    engine::GameObject* model = SelectedWeapon.Get();
    if (!camera || !model) return;
    // The model's children must be named exactly as Enums::ToString spells the upgrades; that is
    // the only link between an upgrade and its place on the rifle.
    engine::GameObject* part = model->FindChild(Enums::ToString(target));
    if (!part) {
        engine::Log::Warning("WeaponsScreenController: " + model->name + " has no part " + Enums::ToString(target));
        return;
    }
    // Nothing has been changed up to here, so a missing part leaves any running move alone.
    // Starting from the present pose lets a second part be picked in mid-flight without a jump.
    StartPos = camera->transform().position();
    StartRot = camera->transform().rotation();
    // Where the part is once the turntable faces front: a part picked while the rifle is still turning back
    // would otherwise send the camera to a place the part is leaving.
    glm::vec3 at = part->transform().position();
    // Facing front means no rotation, so position plus scaled local offset is enough, but only for
    // a direct child of a model that has no parent. Deeper parts use their current world position.
    if (part->parent() == model && !model->parent())
        at = model->transform().position() + model->transform().lossyScale() * part->transform().localPosition;
    // For a model at the origin with scale 2 and a part at local (10, 5, 0), the part is at (20,
    // 10, 0) and the camera goes to (-20, 120, -200).
    TargetPos = at + kPartViewOffset;
    IsThereCameraTarget = true;
    // Restarts the move's clock; with an old time here, t would already be 1 and the camera would
    // jump.
    CamTargetTime = engine::Time::GameTime();
}

// The counterpart of SetCameraTarget: it needs no model, and clearing the flag makes Update blend
// the rotation back to straight ahead.
void WeaponsScreenController::RemoveCameraTarget() {
    if (engine::GameObject* camera = Camera.Get()) {
        StartPos = camera->transform().position();
        StartRot = camera->transform().rotation();
    }
    IsThereCameraTarget = false;
    TargetPos = kCameraHome;
    CamTargetTime = engine::Time::GameTime();
}

// ---------------------------------------------------------------- rewarded video

void WeaponsScreenController::UnsubscribeVideoHandlers() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return;
    // Unsubscribing removes one subscription; there is never more than one of each.
    ads->onRewardedVedioCallBack.Unsubscribe(this, &WeaponsScreenController::OnRewardedVedioCompletedEnergy);
    // Both events are cleared because nothing records which one the last press subscribed to.
    ads->onRewardedVedioCallBack_Quenda.Unsubscribe(this, &WeaponsScreenController::OnRewardedVedioCompletedQuenda);
}

void WeaponsScreenController::WatchVideoClicked() {
    AdsManager* ads = AdsManager::Instance;
    if (!ads) return;
    // Each press replaces the pending request's handler rather than adding one more, so one video pays once.
    UnsubscribeVideoHandlers();
    // Sources are tried in a fixed order, and the first that reports a video is used. The handler
    // is subscribed before the show call, so a result cannot come before there is anyone to
    // receive it.
    if (ads->hasPelmarRewardedVedioAvailable()) {
        ads->onRewardedVedioCallBack.Subscribe(this, &WeaponsScreenController::OnRewardedVedioCompletedEnergy);
        ads->ShowPelmarAdsRewardedVedio(RewardType::Cash, 100);
    } else if (ads->hasNorvikRewardedVedioAvailable()) {
        ads->onRewardedVedioCallBack.Subscribe(this, &WeaponsScreenController::OnRewardedVedioCompletedEnergy);
        ads->ShowNorvikRewardedVedioAd(RewardType::Cash, 100);
    } else {
        // The last resort is not asked whether it has a video, and it reports through its own
        // event, hence the separate handler.
        ads->onRewardedVedioCallBack_Quenda.Subscribe(this, &WeaponsScreenController::OnRewardedVedioCompletedQuenda);
        ads->ShowRewardedVedioAd_Quenda(RewardType::Cash, 100);
    }
}

void WeaponsScreenController::OnRewardedVedioCompletedEnergy(RewardedVedioResult result, RewardType type, std::int32_t rewardAmount) {
    // A video that was not completed, or a reward other than Cash, pays nothing and leaves the
    // subscription in place until the next press or OnDestroy removes it.
    if (result != RewardedVedioResult::Completed || type != RewardType::Cash) return;
    if (AdsManager* ads = AdsManager::Instance)
        ads->onRewardedVedioCallBack.Unsubscribe(this, &WeaponsScreenController::OnRewardedVedioCompletedEnergy);
    // Pays the amount the callback reports, not the 100 passed to the show call. Unsubscribing
    // comes first, so the event firing again cannot pay twice.
    PayVideoCoins(rewardAmount);
}

void WeaponsScreenController::OnRewardedVedioCompletedQuenda(RewardedVedioResult result, RewardType type, std::int32_t rewardAmount) {
    // Same rules as the other handler, for the other event; a change to one most likely belongs in
    // both.
    if (result != RewardedVedioResult::Completed || type != RewardType::Cash) return;
    if (AdsManager* ads = AdsManager::Instance)
        ads->onRewardedVedioCallBack_Quenda.Unsubscribe(this, &WeaponsScreenController::OnRewardedVedioCompletedQuenda);
    PayVideoCoins(rewardAmount);
}

void WeaponsScreenController::PayVideoCoins(std::int32_t amount) {
    CoinManager* coins = CoinMngr.Get();
    if (!coins) return engine::Log::Warning("WeaponsScreenController: no coin manager; the video's coins cannot be paid");
    coins->AddCoin(amount);
    // Coin() is read after AddCoin, so the log shows the new total.
    engine::Log::Debug("Mission Completed    ::" + std::to_string(coins->Coin()));
}

// ---------------------------------------------------------------- registration

void WeaponsScreenController::Register(engine::TypeBuilder<WeaponsScreenController>& t) {
    // The strings are the names the members are looked up by, so renaming one also means changing
    // the data that uses it. The managers, the model and the camera's move are left out because
    // they are filled at run time.
    t.Field("UpgradeMenuAC", &WeaponsScreenController::UpgradeMenuAC);
    t.Field("UpgradeMenuRect", &WeaponsScreenController::UpgradeMenuRect);
    t.Field("UpgradeMenuToPosition", &WeaponsScreenController::UpgradeMenuToPosition);
    t.Field("SettingsPanel", &WeaponsScreenController::SettingsPanel);
    t.Field("UpgradeGunsPanel", &WeaponsScreenController::UpgradeGunsPanel);
    t.Field("StorePopup", &WeaponsScreenController::StorePopup);
    t.Field("BottomMenuPanel", &WeaponsScreenController::BottomMenuPanel);
    t.Field("WeaponListPanel", &WeaponsScreenController::WeaponListPanel);
    t.Field("Camera", &WeaponsScreenController::Camera);
    t.Field("loading", &WeaponsScreenController::loading);
    t.Field("StatController", &WeaponsScreenController::StatController);
    t.Field("BuyUpgradeBtn", &WeaponsScreenController::BuyUpgradeBtn);
    t.Field("BuyWeaponBtn", &WeaponsScreenController::BuyWeaponBtn);
    t.Field("ChangeWeaponBtn", &WeaponsScreenController::ChangeWeaponBtn);
    t.Field("StorePopupTemplate", &WeaponsScreenController::StorePopupTemplate);
    t.Field("SettingsPopup", &WeaponsScreenController::SettingsPopup);
    t.Field("TopBarTemplate", &WeaponsScreenController::TopBarTemplate);
    t.Field("TopBarParent", &WeaponsScreenController::TopBarParent);
    t.Field("UiRoot", &WeaponsScreenController::UiRoot);
    // A value set from data lasts only until a model is on the turntable; Update then copies the
    // turntable's angle over it.
    t.Field("weaponTargetAngle", &WeaponsScreenController::weaponTargetAngle);
    // Methods listed here can be called by name. The reward handlers are absent because they are
    // subscribed by member pointer.
    t.Method("OnClickAction", &WeaponsScreenController::OnClickAction);
    t.Method("OpenUpgradeScreen", &WeaponsScreenController::OpenUpgradeScreen);
    t.Method("OpenWeaponBuyScreen", &WeaponsScreenController::OpenWeaponBuyScreen);
    t.Method("OpenSettingsPopup", &WeaponsScreenController::OpenSettingsPopup);
    t.Method("OpenStorePopup", &WeaponsScreenController::OpenStorePopup);
    t.Method("GoToMissionScreen", &WeaponsScreenController::GoToMissionScreen);
    t.Method("BackClicked", &WeaponsScreenController::BackClicked);
    t.Method("UpdateWeaponObj", &WeaponsScreenController::UpdateWeaponObj);
    t.Method("SetCameraTarget", &WeaponsScreenController::SetCameraTarget);
    t.Method("RemoveCameraTarget", &WeaponsScreenController::RemoveCameraTarget);
    t.Method("WatchVideoClicked", &WeaponsScreenController::WatchVideoClicked);
}

}  // namespace game
