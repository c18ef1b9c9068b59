// The mission's phases on the clock: the briefing's freeze, play and pause, the zoom and its captions, reloads
// and the kill shot's frozen world.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/data/LanguageItem.h"
#include "game/data/LanguageManager.h"
#include "game/data/LevelsManager.h"
#include "game/data/WeaponsManager.h"
#include "game/gameplay/Citizen.h"
#include "game/gameplay/CreateBullet.h"
#include "game/gameplay/PlayerAnimations.h"
#include "game/gameplay/PlayerLook.h"
#include "game/gameplay/PlayerLookLimit.h"
#include "game/gameplay/PlayerShooting.h"
#include "game/gameplay/WeaponStability.h"
#include "tests/playscreen/PlayScreenFixture.h"

namespace playscreen_testing {
namespace {

using Flow = PlayScreenTest;

// The waits bracket the 2.5 s mark: at 2.3 s the clock still runs and at 2.7 s it stands. Pressing
// play restarts it, and the pause button stops it again through the same panel.
TEST_F(Flow, BriefingFreezesAfterTwoAndAHalfSecondsUnlessPlayComesFirst) {
    Enter();
    EXPECT_TRUE(Shown("Canvas/InfoPanel"));
    EXPECT_FALSE(Shown("Canvas/SuccessPanel"));
    EXPECT_FALSE(Shown("Canvas/FailedPanel"));
    EXPECT_FALSE(Shown("Canvas/Hud/ZoomStrip"));
    EXPECT_TRUE(Shown("Canvas/Fade"));
    EXPECT_EQ(TextAt("Canvas/InfoPanel/Panel/PlayButton/Label"), "Play");
    Run("wait 2.3");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    Run("wait 0.4");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "frozen behind the briefing";
    // Waits go on while the time scale is zero, so this shows that the freeze does not wear off by
    // itself.
    Run("wait 5");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    Run("tap Canvas/InfoPanel/Panel/PlayButton");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(play->IsGameStarted);
    EXPECT_FALSE(Shown("Canvas/InfoPanel"));
    EXPECT_FALSE(Shown("Canvas/Fade"));
    EXPECT_TRUE(Shown("Canvas/Hud/ZoomStrip"));
    EXPECT_TRUE(Shown("Canvas/Hud/BulletBaseContainer"));
    EXPECT_TRUE(Shown("Canvas/Hud/PlayControls/FireButton"));

    // Pause: the briefing again, now reading "Resume", and the clock stopped until play.
    Run("tap Canvas/Hud/PlayControls/PauseButton");
    EXPECT_FALSE(play->IsGameStarted);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Shown("Canvas/InfoPanel"));
    EXPECT_FALSE(Shown("Canvas/Hud/ZoomStrip"));
    EXPECT_EQ(TextAt("Canvas/InfoPanel/Panel/PlayButton/Label"), "Resume");
    Run("tap Canvas/InfoPanel/Panel/PlayButton");
    EXPECT_TRUE(play->IsGameStarted);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(Flow, ALanguageChangeRewritesTheBriefingAndTheCaptions) {
    Enter();
    EXPECT_EQ(TextAt("Canvas/InfoPanel/Panel/Title"), "First Light");
    game::LanguageManager::Instance->ChangeLanguage(1);
    Run("frames 1");
    // Fetched after the language change, so its texts are the new language's and can serve as the
    // expected values below.
    game::MissionPtr mission = game::LevelsManager::Instance->ActiveMission();
    EXPECT_EQ(mission->Name, "Primera luz");
    EXPECT_EQ(TextAt("Canvas/InfoPanel/Panel/Title"), mission->Name);
    EXPECT_EQ(TextAt("Canvas/InfoPanel/Panel/Story"), mission->Description);
    EXPECT_EQ(TextAt("Canvas/InfoPanel/Panel/GoalBox/Goal"), mission->Goal);
    EXPECT_EQ(TextAt("Canvas/InfoPanel/Panel/MissionsButton/Label"), "Misiones");
    // The result panels are still hidden at this point, yet their messages must already be
    // rewritten.
    EXPECT_EQ(TextAt("Canvas/FailedPanel/Panel/Message"), mission->FailMessage);
    EXPECT_EQ(TextAt("Canvas/SuccessPanel/Panel/Message"), mission->SuccessMessage);
    // Reason 2 is the death of a civilian. The wait gives the failure panel time to open before
    // its text is read.
    Run("tap Canvas/InfoPanel/Panel/PlayButton\ncall Canvas PlayScreenController.FailedMission 2\nwait 3.2");
    EXPECT_EQ(TextAt("Canvas/FailedPanel/Panel/ReasonBox/Reason"), "Has matado a un civil.");
}

TEST_F(Flow, TheDisplaysLeaveTheLanguageEventWhenTheSceneGoes) {
    Launch();
    Run("wait-scene MainMenu 5");
    auto& changed = game::LanguageManager::Instance->LanguageChanged;
    // The baseline covers the subscribers that outlive scenes and those of the menu itself, so
    // every return to the menu must give exactly this number.
    const std::size_t inMenu = changed.Count();
    Run("load PlayScene\nframes 2");
    // The three displays and every live word item of the scene, on top of what outlives scenes.
    const std::size_t inPlay = changed.Count();
    const std::size_t items = engine::FindObjectsOfType<game::LanguageItem>().size();
    EXPECT_GE(inPlay, items + 3);
    Run("load MainMenu\nframes 1");
    EXPECT_EQ(changed.Count(), inMenu);
    // A second visit finds nothing of the first one left subscribed.
    Run("load PlayScene\nframes 2");
    // Equality matters here: one handler left over from the first visit would make the count one
    // too high.
    EXPECT_EQ(changed.Count(), inPlay);
    Run("load MainMenu\nframes 1");
    EXPECT_EQ(changed.Count(), inMenu);
    game::LanguageManager::Instance->ChangeLanguage(2);  // would reach destroyed displays otherwise
    Run("frames 1");
}

TEST_F(Flow, TheRigSwaysAsOneAndEveryPieceFindsItsPartners) {
    Enter();
    engine::GameObject* player = engine::GameObject::FindGameObjectWithTag("Player");
    ASSERT_NE(player, nullptr);
    // One sway turns the view, the scope, the rifle and the line of fire together, so the cross hairs stay true.
    auto* sway = player->GetComponentInChildren<game::WeaponStability>();
    ASSERT_NE(sway, nullptr);
    EXPECT_NE(&sway->gameObject(), player) << "the look turns the player; the sway sits beneath it";
    // All three hang directly under the swaying object, so none of them can turn without the
    // others.
    for (const char* tag : {"MainCamera", "ZoomCam", "WeaponBarrel"})
        EXPECT_EQ(engine::GameObject::FindGameObjectWithTag(tag)->parent(), &sway->gameObject()) << tag;
    // Both cameras share one position, so switching to the scope changes the magnification but not
    // the point of view.
    EXPECT_EQ(play->MainCam->gameObject().transform().position(), play->ZoomCam->gameObject().transform().position());

    auto* look = player->GetComponent<game::PlayerLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->PlayScreenCtrl.Get(), play);
    ASSERT_NE(look->ZoomSlider.Get(), nullptr);
    // Look and screen must hold the same slider object, or the aim and the picture would follow
    // different zoom values.
    EXPECT_EQ(look->ZoomSlider.Get(), play->ZoomSlider.Get());
    EXPECT_FLOAT_EQ(look->ZoomSlider->minValue, game::PlayerLook::kMinZoomValue);
    EXPECT_FLOAT_EQ(look->ZoomSlider->maxValue, 1.0f);
    ASSERT_NE(look->PlayerLimit.Get(), nullptr) << "the level's vantage carries the look limits";

    auto* barrel = engine::GameObject::FindGameObjectWithTag("WeaponBarrel")->GetComponent<game::PlayerShooting>();
    ASSERT_NE(barrel, nullptr);
    // The link is checked from both ends, since the barrel reports reloads to the screen and the
    // screen reads the barrel.
    EXPECT_EQ(barrel->PlayScreenCtrl.Get(), play);
    EXPECT_EQ(play->PlyrShooting.Get(), barrel);
    ASSERT_NE(barrel->PlayerAnimController.Get(), nullptr);
    EXPECT_EQ(barrel->PlayerAnimController->gameObject().name, "WeaponHolder");
    EXPECT_EQ(barrel->BulletHolder->parent(), play->BulletBaseContainer.Get()) << "the icons sit in the ammunition row";
    // One icon for each cartridge of the clip, which the count shown in the row relies on.
    EXPECT_EQ(static_cast<int>(barrel->BulletHolder->children().size()), barrel->ClipCapacity());
    EXPECT_TRUE(barrel->Blood);

    // The kill shot's rig from its template: drawn over everything, off until the shot.
    engine::GameObject* rig = engine::GameObject::FindGameObjectWithTag("BulletScript");
    ASSERT_NE(rig, nullptr);
    auto* flight = rig->GetComponent<game::CreateBullet>();
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->PlayScreenCtrl.Get(), play);
    EXPECT_EQ(play->BulletCam->depth, 20);
    EXPECT_FALSE(play->BulletCam->enabled());

    // The play button starts and the fire button shoots, through the real barrel.
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nwait 0.5\ntap Canvas/Hud/PlayControls/FireButton\nframes 2");
    EXPECT_TRUE(play->IsGameStarted);
    // One tap must give exactly one shot, even though the button is held across frames.
    EXPECT_EQ(barrel->ShotsFired(), 1);
}

TEST_F(Flow, TheSelectedRifleIsInTheHandsTaggedForTheReloadMotion) {
    Enter();
    // The model object carries the weapon's name, so the name doubles as the last part of its
    // path.
    const std::string name = game::WeaponsManager::Instance->SelectedWeapon->Name;
    engine::GameObject* model = engine::GameObject::FindPath("Player/Aim/WeaponHolder/" + name);
    ASSERT_NE(model, nullptr) << name;
    EXPECT_TRUE(model->activeInHierarchy());
    EXPECT_EQ(model->tag, "Weapon");
    auto* motion = engine::GameObject::FindPath("Player/Aim/WeaponHolder")->GetComponent<game::PlayerAnimations>();
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->Weapon.Get(), model);
    // The line of fire is the barrel's own, not the rifle model's: the model sways and recoils on its own.
    engine::GameObject* barrel = engine::GameObject::FindGameObjectWithTag("WeaponBarrel");
    ASSERT_NE(barrel, nullptr);
    // Walks from the barrel up to the root; the rifle model must not be the barrel itself or any
    // of its ancestors.
    for (engine::GameObject* o = barrel; o; o = o->parent()) EXPECT_NE(o, model);
    // Every piece of the rifle is on its own layer, which the eye's camera and the bullet's draw and the scope's
    // leaves out: through the scope at low zoom the barrel would stand in the middle of the picture.
    std::vector<engine::GameObject*> pieces{model};
    // The list grows while it is walked, which gathers children of every depth. The loop uses an
    // index because push_back may invalidate iterators.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (const auto& child : pieces[i]->children()) pieces.push_back(child.get());
    EXPECT_GT(pieces.size(), 1u);
    for (engine::GameObject* piece : pieces) EXPECT_EQ(piece->layer, engine::Layers::kWeapon) << piece->Path();
    // A layer is one bit in a culling mask, so layer n is 1 shifted left by n.
    const int rifle = 1 << engine::Layers::kWeapon;
    for (const char* tag : {"MainCamera", "BulletCam"}) {
        auto* camera = engine::GameObject::FindGameObjectWithTag(tag)->GetComponent<engine::render::Camera>();
        EXPECT_TRUE(camera->cullingMask & rifle) << tag;
    }
    auto* zoom = engine::GameObject::FindGameObjectWithTag("ZoomCam")->GetComponent<engine::render::Camera>();
    // The whole mask is compared, not just the rifle's bit, so the scope may leave out nothing
    // else.
    EXPECT_EQ(zoom->cullingMask, engine::LayerMask::kEverything & ~rifle) << "everything else";
}

/// A selected rifle whose model the game does not ship.
class MissingRifle : public PlayScreenTest {
protected:
    void BeforePlayScene() override {
        // A reference to the manager's own pointer, so that the assignment below changes the
        // selection itself.
        auto& selected = game::WeaponsManager::Instance->SelectedWeapon;
        // A copy, so the prototype keeps working values in all its other fields and the original
        // weapon keeps its name.
        auto prototype = std::make_shared<game::Weapon>(*selected);
        prototype->Name = "Prototype X1";
        selected = prototype;
    }
};

TEST_F(MissingRifle, AMissingRifleModelIsLoggedAndTheMissionPlaysOn) {
    engine::LogCapture log;
    Enter();
    // Exactly one message: the missing model is reported once and not again on later frames.
    EXPECT_EQ(Count(log, "no rifle model \"Weapons/Prototype X1\""), 1);
    engine::GameObject* holder = engine::GameObject::FindPath("Player/Aim/WeaponHolder");
    ASSERT_NE(holder, nullptr);
    // The holder itself must still exist, since the reload motion sits on it; only the model under
    // it is absent.
    EXPECT_TRUE(holder->children().empty());
    Run("tap Canvas/InfoPanel/Panel/PlayButton\ntap Canvas/Hud/PlayControls/FireButton\nwait 1");
    EXPECT_TRUE(play->IsGameStarted);
}

TEST_F(Flow, PlayWithinTheFirstSecondsCancelsTheFreeze) {
    Enter();
    // Play comes at 1 s and the wait runs on to 4 s, well past the moment at which the freeze was
    // due.
    Run("wait 1\ntap Canvas/InfoPanel/Panel/PlayButton\nwait 3");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The delayed call itself must be gone; a running clock alone would not show that.
    EXPECT_FALSE(play->IsInvoking(&game::PlayScreenController::SetTimeScaleToZero));
}

TEST_F(Flow, ZoomCaptionsCamerasAndTargetFieldOfViewFollowTheSlider) {
    Enter();
    Run("tap Canvas/InfoPanel/Panel/PlayButton");
    // The largest float below 0.1, which shows that the scope switches on at exactly 0.1 and not
    // before.
    const float belowTenth = std::nextafter(0.1f, 0.0f);
    // The target is 60 - 50 * value: 0.15 gives 52.5 and 1.0 gives 10. Captions step by fifths
    // from 0.2 up, and below that the old caption stays, hence "ZOOM 3X" in the first four rows. A
    // target of 0 is not compared, because the scope is off in those rows.
    struct Case {
        float value;
        const char* caption;  // after the value, starting from "ZOOM 3X"
        bool scope;
        float target;
    } cases[] = {
        {0.05f, "ZOOM 3X", false, 0},    {belowTenth, "ZOOM 3X", false, 0}, {0.1f, "ZOOM 3X", true, 55.0f},
        {0.15f, "ZOOM 3X", true, 52.5f}, {0.2f, "ZOOM 1X", true, 50.0f},    {0.4f, "ZOOM 2X", true, 40.0f},
        {0.6f, "ZOOM 3X", true, 30.0f},  {0.8f, "ZOOM 4X", true, 20.0f},    {1.0f, "ZOOM 5X", true, 10.0f},
    };
    auto* slider = engine::GameObject::FindPath("Canvas/Hud/ZoomStrip/Slider")->GetComponent<engine::ui::Slider>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Every case starts from 0.6, with the scope on and the caption at 3X, so a caption that
        // is left alone can be told from one that is rewritten.
        slider->SetValue(0.6f);
        slider->SetValue(c.value);
        EXPECT_EQ(TextAt("Canvas/ZoomImage/ZoomCaption"), c.caption);
        EXPECT_EQ(play->ZoomCam->enabled(), c.scope);
        // Exactly one of the two eye cameras draws at a time.
        EXPECT_EQ(play->MainCam->enabled(), !c.scope);
        EXPECT_EQ(play->ZoomImage->activeSelf(), c.scope);
        EXPECT_EQ(play->AimDot->activeSelf(), !c.scope) << "the aim dot, or the scope's cross hairs";
        if (c.scope) {
            EXPECT_NEAR(play->targetZoom, c.target, 1e-4);
        }
        else EXPECT_EQ(play->ZoomCam->fieldOfView, 60.0f);
    }
    // At full zoom the scope snaps back to 60 degrees and eases in on real time, also while the world is frozen.
    slider->SetValue(0.5f);
    Run("wait 1");
    // 60 - 50 * 0.5 = 35, reached once the easing has had a second.
    EXPECT_NEAR(play->ZoomCam->fieldOfView, 35.0f, 0.01f);
    slider->SetValue(1.0f);
    // Read before any frame runs, so the snap to 60 must happen inside SetValue.
    EXPECT_EQ(play->ZoomCam->fieldOfView, 60.0f);
    // The pause stops game time, so the field of view can only fall below 20 here if the easing
    // uses real time.
    Run("tap Canvas/Hud/PlayControls/PauseButton\nwait 0.2");
    EXPECT_LT(play->ZoomCam->fieldOfView, 20.0f);
    Run("wait 1");
    EXPECT_NEAR(play->ZoomCam->fieldOfView, 10.0f, 0.01f);
}

TEST_F(Flow, TheZoomCameraIsDrawnOnlyWhereTheLensShowsIt) {
    Enter();
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nslider Canvas/Hud/ZoomStrip/Slider 1\nframes 1");
    auto* lens = engine::GameObject::FindPath("Canvas/ZoomImage/Lens")->GetComponent<engine::ui::RectTransform>();
    engine::ui::Rect r = lens->ScreenRect();
    glm::vec2 screen = engine::Input::ScreenSize();
    // The rectangle is in fractions of the screen, origin first and then size: a lens 400 pixels
    // wide on a 1000 pixel screen gives 0.4 in z.
    glm::vec4 expected(r.min / screen, r.size / screen);
    glm::vec4 seen = play->ZoomCam->visibleRect;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4f) << i;
    EXPECT_LT(seen.z * seen.w, 0.6f) << "the lens is well under the whole screen";
    // 0.01 lies below the 0.1 at which the scope opens, so the lens goes away.
    Run("slider Canvas/Hud/ZoomStrip/Slider 0.01\nframes 1");
    EXPECT_EQ(play->ZoomCam->visibleRect, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)) << "the lens hidden: the whole picture";
}

TEST_F(Flow, ReloadHoldsFullZoomUntilATenthOfASecondAfterItEnds) {
    Enter();
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nslider Canvas/Hud/ZoomStrip/Slider 0.4");
    EXPECT_EQ(TextAt("Canvas/ZoomImage/ZoomCaption"), "ZOOM 2X");
    // Called directly, so the length of the reload is set by the test and not by the weapon.
    play->ReloadStarted();
    EXPECT_TRUE(play->IsReloading);
    EXPECT_EQ(TextAt("Canvas/ZoomImage/ZoomCaption"), "ZOOM 5X");
    // Full zoom is 60 - 50 * 1 = 10 degrees, whatever the slider says.
    EXPECT_FLOAT_EQ(play->targetZoom, 10.0f);
    // The slider moves during the reload; full zoom holds.
    Run("slider Canvas/Hud/ZoomStrip/Slider 0.6\nwait 1");
    EXPECT_EQ(TextAt("Canvas/ZoomImage/ZoomCaption"), "ZOOM 5X");
    EXPECT_FLOAT_EQ(play->targetZoom, 10.0f);
    // The flag drops at once, but the zoom is released only after a delay of 0.1 s, which the next
    // two runs bracket at 4 and 7 frames.
    play->ReloadFinished();
    EXPECT_FALSE(play->IsReloading);
    Run("frames 4");  // 0.067 s
    EXPECT_FLOAT_EQ(play->targetZoom, 10.0f);
    Run("frames 3");  // 0.117 s
    EXPECT_EQ(TextAt("Canvas/ZoomImage/ZoomCaption"), "ZOOM 3X");
    // The zoom returns to where the slider is now, 0.6 and so 30 degrees, not to the 0.4 it had
    // when the reload began.
    EXPECT_FLOAT_EQ(play->targetZoom, 30.0f);
}

TEST_F(Flow, ReloadingAndHeadshotCaptionsShowWhileTheyHold) {
    Enter();
    Run("tap Canvas/InfoPanel/Panel/PlayButton");
    EXPECT_FALSE(Shown("Canvas/Hud/BulletBaseContainer/Reloading"));
    play->IsReloading = true;  // as the shooting code sets it when the clip runs empty
    // The caption follows the flag frame by frame, so a frame must pass before it is looked for.
    Run("frames 1");
    EXPECT_TRUE(Shown("Canvas/Hud/BulletBaseContainer/Reloading"));
    EXPECT_EQ(TextAt("Canvas/Hud/BulletBaseContainer/Reloading/Label"), "Reloading...");
    play->ReloadFinished();
    Run("frames 1");
    EXPECT_FALSE(Shown("Canvas/Hud/BulletBaseContainer/Reloading"));

    EXPECT_FALSE(Shown("Canvas/Hud/HeadshotBanner"));
    play->SucceedPanel->GetComponent<game::SuccessHud>()->UpdateHeadshot(25);
    Run("frames 1");
    EXPECT_TRUE(Shown("Canvas/Hud/HeadshotBanner"));
    EXPECT_EQ(TextAt("Canvas/Hud/HeadshotBanner/Label"), "Headshot!");
    // The banner clears itself; nothing else has to hide it.
    Run("wait 1.7");
    EXPECT_FALSE(Shown("Canvas/Hud/HeadshotBanner"));
    // A second headshot kill flashes again; the bonus stays 25.
    play->SucceedPanel->GetComponent<game::SuccessHud>()->UpdateHeadshot(25);
    Run("frames 1");
    EXPECT_TRUE(Shown("Canvas/Hud/HeadshotBanner"));
    // The bonus is set and not added up: after two calls with 25 the total is the mission's coins
    // plus 25, not plus 50.
    EXPECT_EQ(play->SucceedPanel->GetComponent<game::SuccessHud>()->GetTotalReward(),
              game::LevelsManager::Instance->ActiveMission()->FirstReward.Coin + 25);
}

TEST_F(Flow, KillShotAtFiftyUnitsFreezesTheWorldForSevenSecondsThenSucceedsHalfASecondLater) {
    Enter();
    // The slider is left at 0.3, so the 5X caption below can only come from the kill shot.
    Run("tap Canvas/InfoPanel/Panel/PlayButton\nslider Canvas/Hud/ZoomStrip/Slider 0.3\nwait 0.5");
    FlightStandIn& flight = Flight();
    // Two clocks are noted because the flight must use up real time while game time stands still.
    const float gameStart = engine::Time::GameTime(), realStart = engine::Time::RealTime();
    flight.Fire(50.0f);
    EXPECT_TRUE(play->BulletCamActive);
    EXPECT_EQ(TextAt("Canvas/ZoomImage/ZoomCaption"), "ZOOM 5X") << "full zoom for the kill shot";
    EXPECT_FALSE(play->MainCam->enabled());
    // 6.9 s is just short of the 7 s flight, and the 0.2 s that follow carry it past the end.
    Run("wait 6.9");
    EXPECT_FALSE(flight.finished);
    EXPECT_NEAR(engine::Time::GameTime(), gameStart, 1e-4) << "the world stands still during the flight";
    EXPECT_FALSE(play->IsSuccessPending());
    Run("wait 0.2");
    ASSERT_TRUE(flight.finished);
    EXPECT_NEAR(engine::Time::RealTime() - realStart, 7.1f, 0.02f);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Game time has run for only about 0.1 s since the flight ended, so success must not be
    // pending yet.
    EXPECT_FALSE(play->IsSuccessPending());
    // This brings it to about 0.6 s, past the half second that success waits for.
    Run("wait 0.5");
    EXPECT_TRUE(play->IsSuccessPending()) << "0.5 s of game time after the flight";
    EXPECT_FALSE(play->IsGameStarted);
    EXPECT_FALSE(play->BulletCamActive);
    Run("wait 3");
    EXPECT_TRUE(Shown("Canvas/SuccessPanel"));
    EXPECT_TRUE(Shown("Canvas/Fade"));
}

}  // namespace
}  // namespace playscreen_testing

namespace playscreen_testing {
namespace {

// Enters the play scene with the mission group's ShowTarget set from showTarget, which a test has
// to choose before Enter.
class TargetView : public PlayScreenTest {
protected:
    void BeforePlayScene() override { game::LevelsManager::Instance->ActiveMissionGroup()->ShowTarget = showTarget; }
    bool showTarget = true;
};

TEST_F(TargetView, AGroupThatShowsItsTargetHasThePictureInPictureAndNoInfoButton) {
    // The scene is entered anew for each value, since the flag is set before the scene starts.
    for (bool shows : {true, false}) {
        SCOPED_TRACE(shows);
        showTarget = shows;
        Enter();
        EXPECT_EQ(play->TargetCam->enabled(), shows);
        // The target's picture sits in a corner over the view; the bullet camera covers the scope.
        EXPECT_GT(play->TargetCam->depth, play->ZoomCam->depth);
        // Width times height as fractions of the screen: the picture may cover less than 15
        // percent of it.
        EXPECT_LT(play->TargetCam->rect.z * play->TargetCam->rect.w, 0.15f);
        EXPECT_GT(play->BulletCam->depth, play->ZoomCam->depth);
        // A camera of greater depth draws later and so on top: the main view first, then the
        // scope, with the target picture and the bullet camera above both.
        EXPECT_GT(play->ZoomCam->depth, play->MainCam->depth);
        EXPECT_FALSE(play->BulletCam->enabled());
        EXPECT_FALSE(play->ZoomCam->enabled());
        EXPECT_EQ(Shown("Canvas/TargetCamFrame"), shows);
        Run("tap Canvas/InfoPanel/Panel/PlayButton");
        // The two are alternatives: the button is offered only when the target is not already on
        // view.
        EXPECT_EQ(Shown("Canvas/Hud/InfoButton"), !shows);
        if (!shows) {
            // The info button reopens the briefing as the pause panel.
            Run("tap Canvas/Hud/InfoButton");
            EXPECT_TRUE(Shown("Canvas/InfoPanel"));
            EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
            EXPECT_FALSE(Shown("Canvas/Hud/InfoButton"));
        }
    }
}

TEST_F(TargetView, AnyTargetAliveCountsOnlyLivingPeopleTaggedTarget) {
    Enter();
    // The level's own targets count while they live; once dead they are still listed, and nobody is alive.
    const std::vector<engine::GameObject*> level = engine::GameObject::FindGameObjectsWithTag("Target");
    ASSERT_FALSE(level.empty()) << "the mission's level has its targets";
    EXPECT_TRUE(play->IsThereAnyTargetAlive());
    // The flag is set directly, so the check depends on IsDead alone and not on how a person dies.
    for (engine::GameObject* t : level) t->GetComponent<game::Citizen>()->IsDead = true;
    EXPECT_FALSE(play->IsThereAnyTargetAlive()) << "every target of the level dead";
    const std::size_t base = level.size();
    // The dead stay in the list, so its size says nothing about who is alive.
    EXPECT_EQ(play->Targets.size(), base);
    // Builds a bare person with just a tag and a life state, the two things the query depends on.
    auto person = [](const char* tag, bool dead) {
        engine::GameObject* o = engine::GameObject::Create("Person");
        o->tag = tag;
        o->AddComponent<game::Citizen>()->IsDead = dead;
        return o;
    };
    person("Citizen", false);
    person("Target", true);
    EXPECT_FALSE(play->IsThereAnyTargetAlive()) << "a living civilian and a dead target";
    // Only the dead target joins the list, not the civilian. No frame has run since the two were
    // created, so the list must be up to date as soon as the query has answered.
    EXPECT_EQ(play->Targets.size(), base + 1);
    engine::GameObject* last = person("Target", false);
    EXPECT_TRUE(play->IsThereAnyTargetAlive());
    EXPECT_EQ(play->Targets.size(), base + 2);
    // The last living target dies, which turns the answer back to false though the list still
    // holds everyone.
    last->GetComponent<game::Citizen>()->IsDead = true;
    EXPECT_FALSE(play->IsThereAnyTargetAlive());
}

}  // namespace
}  // namespace playscreen_testing
