// Panel and button animation components.
#include "game/ui/PanelAnimation.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/data/Enums.h"
#include "game/data/LanguageItem.h"

namespace game {

// ---------------------------------------------------------------- UITweener

void UITweener::Start() {
    // Calls Open directly, so a panel that opens by itself skips the debug line of
    // OnStartUIAnimation.
    if (AnimateAtStart) Open();
}

void UITweener::OnStartUIAnimation() {
    engine::Log::Debug("OnStartUIAnimation called");
    Open();
}

void UITweener::OnCloseAnimation() {
    engine::Log::Debug("OnCloseAnimation called");
    // The mirror of Open: a full turn the other way, back to the starting position and scale, with
    // input switched off.
    Animate(-360.0f, fromPositipon, startScaleVector, false);
}

// The full turn ends at the rotation it began with, so it only shows as movement.
void UITweener::Open() { Animate(360.0f, toPosition, FinalscaleVector, true); }

// Position and scale are absolute targets, so opening an open panel ends in the same place; only
// the turn is relative. Each part has its own switch and timing, and those switched on are started
// together.
void UITweener::Animate(float turn, glm::vec3 position, glm::vec2 scale, bool open) {
    engine::ui::RectTransform* panel = rectTransform.Get();
    // Falls back to the component's own RectTransform, so rectTransform needs setting only to
    // animate another object.
    if (!panel) panel = GetComponent<engine::ui::RectTransform>();
    if (!panel) {
        engine::Log::Warning("UITweener on " + gameObject().Path() + " has no panel to animate");
        return;
    }
    engine::TweenOptions options;
    options.ease = type;
    if (Rotate) engine::Tween::RotateBy(panel->gameObject(), turn, rotationSpeed, options);
    if (Move) engine::Tween::MoveAnchored(*panel, glm::vec2(position), moveSpeed, options);
    // The panel's depth scale goes to 0 with it: a flat panel has none to keep.
    if (Scale) engine::Tween::ScaleTo(panel->gameObject(), glm::vec3(scale, 0.0f), scaleSpeed, options);
    // Input changes at once, not when the animation ends: a closing panel stops taking clicks
    // straight away, and an opening one takes them while it is still moving.
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
        group->interactable = open;
        group->blocksRaycasts = open;
    }
}

void UITweener::Register(engine::TypeBuilder<UITweener>& t) {
    // Data finds the fields by these strings, so they must stay spelled as they are, fromPositipon
    // included.
    t.Field("rectTransform", &UITweener::rectTransform);
    t.Field("fromPositipon", &UITweener::fromPositipon);
    t.Field("toPosition", &UITweener::toPosition);
    t.Field("startScaleVector", &UITweener::startScaleVector);
    t.Field("FinalscaleVector", &UITweener::FinalscaleVector);
    t.Field("Move", &UITweener::Move);
    t.Field("Rotate", &UITweener::Rotate);
    t.Field("Scale", &UITweener::Scale);
    t.Field("AnimateAtStart", &UITweener::AnimateAtStart);
    t.Field("moveSpeed", &UITweener::moveSpeed);
    t.Field("rotationSpeed", &UITweener::rotationSpeed);
    t.Field("scaleSpeed", &UITweener::scaleSpeed);
    // The one name here that differs from its member: data says easeType, the code says type.
    t.Field("easeType", &UITweener::type);
    t.Field("canvasGroup", &UITweener::canvasGroup);
    t.Method("OnStartUIAnimation", &UITweener::OnStartUIAnimation);
    t.Method("OnCloseAnimation", &UITweener::OnCloseAnimation);
}

// ---------------------------------------------------------------- ScaleLerper

void ScaleLerper::Start() {
    if (isAnimateAtStart) StartCoroutine(AnimateAtStart());
}

void ScaleLerper::ScaleOut() {
    // Comes before the coroutine, so that a popup hidden earlier is visible while it grows.
    gameObject().SetActive(true);
    StartCoroutine(ForwardLerp());
}

// Shrinks the object to minScale but does not deactivate it; a caller that wants it gone has to do
// that itself.
void ScaleLerper::ScaleIn() { StartCoroutine(InverseLerp()); }

engine::Routine ScaleLerper::ForwardLerp() { co_await RepeatLerp(minScale, maxScale, duration); }

engine::Routine ScaleLerper::InverseLerp() { co_await RepeatLerp(maxScale, minScale, duration); }

engine::Routine ScaleLerper::RepeatLerp(glm::vec3 a, glm::vec3 b, float time) {
    // The share of the way covered per second: a duration of 0.5 with speed 2 gives 4, so the
    // scaling takes 0.25 s.
    float rate = (1.0f / time) * speed;
    if (std::isinf(rate) && rate > 0.0f) {
        // No time at all: the end scale at once (stepping would multiply a frozen 0 s frame by infinity).
        engine::SetLocalScale(gameObject(), b);
        co_return;
    }
    // Written as a negation so that it also catches NaN, which duration 0 with speed 0 gives; rate
    // <= 0 would let that through. With a zero or negative rate the loop below would never reach
    // 1.
    if (!(rate > 0.0f)) {
        engine::Log::Warning("ScaleLerper on " + gameObject().Path() + ": duration " + std::to_string(time) +
                             " and speed " + std::to_string(speed) + " give no positive pace; scale set at once");
        engine::SetLocalScale(gameObject(), b);
        co_return;
    }
    float i = 0.0f;
    while (i < 1.0f) {
        // Advances before the scale is set, so the first frame already moves away from a.
        i += engine::Time::DeltaTime() * rate;
        // The last step usually goes past 1, say from 0.95 to 1.05; the cap makes it land exactly
        // on b.
        engine::SetLocalScale(gameObject(), glm::mix(a, b, std::min(i, 1.0f)));
        // Waits after the last step too, so whoever awaits this carries on one frame after the end
        // scale was set.
        co_await engine::NextFrame{};
    }
}

engine::Routine ScaleLerper::AnimateAtStart() {
    // Replaces the minScale from data with the object's own scale, on this path only; later
    // ScaleOut and ScaleIn calls use the new value too.
    minScale = engine::LocalScale(gameObject());
    while (true) {
        // Read once per round, before the growth. Clearing repeatAble in mid-round still lets that
        // round shrink back, then one last growth follows, so the animation comes to rest at
        // maxScale.
        bool again = repeatAble;
        co_await RepeatLerp(minScale, maxScale, duration);
        if (!again) co_return;
        co_await RepeatLerp(maxScale, minScale, duration);
    }
}

void ScaleLerper::Register(engine::TypeBuilder<ScaleLerper>& t) {
    t.Field("minScale", &ScaleLerper::minScale);
    t.Field("maxScale", &ScaleLerper::maxScale);
    t.Field("repeatAble", &ScaleLerper::repeatAble);
    t.Field("isAnimateAtStart", &ScaleLerper::isAnimateAtStart);
    t.Field("speed", &ScaleLerper::speed);
    t.Field("duration", &ScaleLerper::duration);
    t.Method("ScaleOut", &ScaleLerper::ScaleOut);
    t.Method("ScaleIn", &ScaleLerper::ScaleIn);
}

// ---------------------------------------------------------------- Rotate3DObject

void Rotate3DObject::Update() {
    // Works only on the target angle and eases the model after it. WeaponsScreenController
    // disables this component in the upgrade state and turns the model itself.
    float dt = engine::Time::DeltaTime();
    float axis = engine::Input::GetAxis("Horizontal");
    // An axis value of 1 held for half a second adds 100 degrees.
    if (axis != 0.0f) weaponTargetAngle += axis * 200.0f * dt;
    if (engine::Input::TouchCount() > 0) {
        engine::Touch touch = engine::Input::GetTouch(0);
        // Only the first finger counts, and the sign is reversed: a move of +10 in a 0.02 s frame
        // changes the target by -6 degrees.
        if (touch.phase == engine::TouchPhase::Moved) weaponTargetAngle += touch.deltaPosition.x * -30.0f * dt;
    }
    glm::quat current = transform().rotation();
    // The angle is never wrapped and may grow past 360. The model heads for the resulting
    // direction, so a target more than half a turn ahead is reached from the other side.
    glm::quat target = engine::Transform::QuatFromEuler(glm::vec3(0.0f, weaponTargetAngle, 0.0f));
    // The shorter way round: q and -q are the same rotation.
    if (glm::dot(current, target) < 0.0f) target = -target;
    // The same easing as in the screen's Update: 6 percent of the remaining turn at dt = 0.02, and
    // never more than all of it.
    float f = std::clamp(dt * 3.0f, 0.0f, 1.0f);
    // Blending shortens the quaternion, so it is brought back to unit length before it is stored.
    transform().SetRotation(glm::normalize(current * (1.0f - f) + target * f));
}

void Rotate3DObject::Register(engine::TypeBuilder<Rotate3DObject>& t) {
    t.Field("weaponTargetAngle", &Rotate3DObject::weaponTargetAngle);
}

// ---------------------------------------------------------------- ButtonShowHide

void ButtonShowHide::Start() {
    if (auto* b = GetComponent<engine::ui::Button>()) {
        button = b;
        // The listener holds a Ref instead of this, so a click arriving after the component is
        // destroyed finds nothing and does nothing.
        engine::Ref<ButtonShowHide> self(this);
        listener = b->onClick.AddListener([self](const engine::Value&) {
            if (ButtonShowHide* me = self.Get()) me->Click();
        });
    }
    // The group's visibility is set from startShowGroup, whatever state its members were saved in.
    show = startShowGroup;
    ShowHideUpdate();
}

void ButtonShowHide::OnDestroy() {
    // The button may be destroyed before this component, so it is reached through the ref.
    // RemoveListener needs the handle that AddListener returned in Start.
    if (engine::ui::Button* b = button.Get()) b->onClick.RemoveListener(listener);
}

// Start already connects this to the button on the same object; connecting it again in data would
// flip the group twice per press.
void ButtonShowHide::Click() {
    show = !show;
    ShowHideUpdate();
}

void ButtonShowHide::ShowHideUpdate() {
    // Sets all members from the one flag rather than flipping each, so members that had drifted
    // apart agree again. Empty entries are skipped.
    for (const auto& member : showHideGroup)
        if (engine::GameObject* object = member.Get()) object->SetActive(show);
}

void ButtonShowHide::Register(engine::TypeBuilder<ButtonShowHide>& t) {
    t.Field("startShowGroup", &ButtonShowHide::startShowGroup);
    t.Field("showHideGroup", &ButtonShowHide::showHideGroup);
    t.Method("Click", &ButtonShowHide::Click);
    t.Method("ShowHideUpdate", &ButtonShowHide::ShowHideUpdate);
}

// ---------------------------------------------------------------- ToggleButtonIcon

void ToggleButtonIcon::Start() {
    // The toggle has to be on this same object, as does the Image that SetIcon changes.
    toggleButton = GetComponent<engine::ui::Toggle>();
    if (engine::ui::Toggle* toggle = toggleButton.Get()) {
        engine::Ref<ToggleButtonIcon> self(this);
        listener = toggle->onValueChanged.AddListener([self](const engine::Value& v) {
            // A value that is not a bool is passed on as false, which does no harm since Click
            // ignores its argument.
            if (ToggleButtonIcon* me = self.Get()) me->Click(std::holds_alternative<bool>(v) && std::get<bool>(v));
        });
    }
    // No change event has fired yet, so the icon is matched to the toggle's starting state here.
    SetIcon();
}

void ToggleButtonIcon::OnDestroy() {
    if (engine::ui::Toggle* toggle = toggleButton.Get()) toggle->onValueChanged.RemoveListener(listener);
}

// Reads the toggle's own state instead of the argument, so the icon agrees with the toggle even
// when this is called by name with some other value.
void ToggleButtonIcon::Click(bool) { SetIcon(); }

void ToggleButtonIcon::SetIcon() {
    engine::ui::Toggle* toggle = toggleButton.Get();
    auto* image = GetComponent<engine::ui::Image>();
    if (!toggle || !image) {
        engine::Log::Warning("ToggleButtonIcon on " + gameObject().Path() + " needs a Toggle and an Image");
        return;
    }
    // Relies on isOn() already giving the new value when onValueChanged fires.
    image->sprite = toggle->isOn() ? onIcon : offIcon;
}

void ToggleButtonIcon::Register(engine::TypeBuilder<ToggleButtonIcon>& t) {
    t.Field("onIcon", &ToggleButtonIcon::onIcon);
    t.Field("offIcon", &ToggleButtonIcon::offIcon);
    t.Method("Click", &ToggleButtonIcon::Click);
    t.Method("SetIcon", &ToggleButtonIcon::SetIcon);
}

// ---------------------------------------------------------------- StorePopupController

void StorePopupController::DisposePopup() { engine::Object::Destroy(&gameObject()); }

void StorePopupController::GoExchange() {
    if (!Exchange) {
        // Leaving the store open is better than leaving the player with no popup at all.
        engine::Log::Error("StorePopupController on " + gameObject().Path() + " has no Exchange template");
        return;
    }
    // Beside the store popup, so the exchange popup lands on the same canvas.
    engine::Instantiate(*Exchange, gameObject().parent());
    // Comes last, since the parent for the exchange popup is read from this object.
    engine::Object::Destroy(&gameObject());
}

namespace {
// Shows or hides one part of the popup and, if a word is given, changes its text. A null word
// leaves the text as it is, and an unset object is skipped.
void ShowWordOn(const engine::Ref<engine::GameObject>& object, bool shown, const char* word) {
    engine::GameObject* o = object.Get();
    if (!o) return;
    o->SetActive(shown);
    if (auto* item = o->GetComponent<LanguageItem>(); item && word) {
        item->Id = word;
        // Setting Id alone is not relied on to change the text; ShowWord is called after it to
        // display the new word.
        item->ShowWord();
    }
}
}  // namespace

// Sets all three parts, including those that look right by default, because the popup is reused
// and may come from ShowShortOf.
void StorePopupController::ShowStore() {
    ShowWordOn(ShortNote, false, nullptr);
    ShowWordOn(Message, true, "ExchangeText");
    ShowWordOn(ExchangeButton, true, nullptr);
}

void StorePopupController::ShowShortOf(int currency) {
    // Any value other than Diamond is treated as coins, unknown numbers included.
    const bool diamonds = currency == static_cast<int>(Enums::CoinType::Diamond);
    ShowWordOn(ShortNote, true, diamonds ? "NotEnoughDiamonds" : "NotEnoughCoins");
    ShowWordOn(Message, true, diamonds ? "DiamondsShortText" : "StoreText");
    // For diamonds the note is NotEnoughDiamonds, the message DiamondsShortText and the exchange
    // button is hidden; for coins the button stays as the way to get more.
    ShowWordOn(ExchangeButton, !diamonds, nullptr);
}

void StorePopupController::Register(engine::TypeBuilder<StorePopupController>& t) {
    t.Field("Exchange", &StorePopupController::Exchange);
    t.Field("ShortNote", &StorePopupController::ShortNote);
    t.Field("Message", &StorePopupController::Message);
    t.Field("ExchangeButton", &StorePopupController::ExchangeButton);
    t.Method("ShowStore", &StorePopupController::ShowStore);
    t.Method("ShowShortOf", &StorePopupController::ShowShortOf);
    t.Method("DisposePopup", &StorePopupController::DisposePopup);
    t.Method("GoExchange", &StorePopupController::GoExchange);
}

void RegisterPanelAnimationTypes() {
    using engine::TypeRegistry;
    // Each string is the name the type is registered under, so it has to stay the same as in the
    // data even if the class is renamed.
    TypeRegistry::Register<UITweener>("UITweener");
    TypeRegistry::Register<ScaleLerper>("ScaleLerper");
    TypeRegistry::Register<Rotate3DObject>("Rotate3DObject");
    TypeRegistry::Register<ButtonShowHide>("ButtonShowHide");
    TypeRegistry::Register<ToggleButtonIcon>("ToggleButtonIcon");
    TypeRegistry::Register<StorePopupController>("StorePopupController");
}

}  // namespace game
