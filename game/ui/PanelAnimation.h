// Small components the screens and the play screen put on panels and buttons: panels that slide, spin and scale in and out,
// a pulsing scale, a swipe turntable, a button that shows and hides a group, a toggle's icon, the store popup.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace game {

/// Opens and closes a panel with tweens of its anchored position, turn and scale, all on the ease `type`.
/// It never hides the panel: the screens do that once the closing animation has played.
class UITweener : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;  ///< The panel; its own rectangle when not set.
    glm::vec3 fromPositipon{0.0f};      ///< Anchored position when closed (x, y; widgets have no depth).
    glm::vec3 toPosition{0.0f};         ///< Anchored position when open.
    glm::vec2 startScaleVector{0.0f};   ///< Scale when closed.
    glm::vec2 FinalscaleVector{1.0f};   ///< Scale when open.
    bool Move = false;
    bool Rotate = false;
    bool Scale = false;
    bool AnimateAtStart = false;
    float moveSpeed = 0.5f;      ///< Seconds of the move. [Limit: >= 0]
    float rotationSpeed = 0.5f;  ///< Seconds of the full turn. [Limit: >= 0]
    float scaleSpeed = 0.5f;     ///< Seconds of the scaling. [Limit: >= 0]
    /// The curve of all three animations; the scene field is "easeType", since "type" names the component.
    engine::Ease type = engine::Ease::Linear;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  ///< Optional: takes input only while open.

    void OnStartUIAnimation();
    void OnCloseAnimation();

    void Start() override;

    static void Register(engine::TypeBuilder<UITweener>& t);

private:
    void Open();
    void Animate(float turn, glm::vec3 position, glm::vec2 scale, bool open);
};

/// Grows and shrinks its object's scale linearly, frame by frame, on game time.
class ScaleLerper : public engine::Component {
public:
    glm::vec3 minScale{0.0f};
    glm::vec3 maxScale{1.0f};
    bool repeatAble = false;       ///< At start: pulse while this stays set.
    bool isAnimateAtStart = false;
    float speed = 1.0f;     ///< A grow or shrink lasts duration / speed seconds. [Limit: > 0]
    float duration = 0.5f;  ///< [Limit: >= 0]

    /// Shows the object and grows it from minScale to maxScale.
    void ScaleOut();
    /// Shrinks it from maxScale to minScale; it stays shown.
    void ScaleIn();
    engine::Routine ForwardLerp();
    engine::Routine InverseLerp();
    engine::Routine RepeatLerp(glm::vec3 a, glm::vec3 b, float time);

    void Start() override;

    static void Register(engine::TypeBuilder<ScaleLerper>& t);

private:
    engine::Routine AnimateAtStart();
};

/// Turns a 3D model about the world's up axis with the horizontal axis and horizontal swipes, easing towards
/// the angle they set.
class Rotate3DObject : public engine::Component {
public:
    float weaponTargetAngle = 0.0f;  ///< Degrees about the world's up axis.

    void Update() override;

    static void Register(engine::TypeBuilder<Rotate3DObject>& t);
};

/// The button on its object shows and hides a group of objects, flipping at every click.
class ButtonShowHide : public engine::Component {
public:
    bool startShowGroup = false;
    std::vector<engine::Ref<engine::GameObject>> showHideGroup;
    bool show = false;

    void Click();
    void ShowHideUpdate();

    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<ButtonShowHide>& t);

private:
    engine::Ref<engine::ui::Button> button;
    int listener = 0;
};

/// Shows one of two pictures on its object's image, following the toggle on the same object.
class ToggleButtonIcon : public engine::Component {
public:
    std::string onIcon;   ///< Picture path, as an Image's sprite.
    std::string offIcon;
    engine::Ref<engine::ui::Toggle> toggleButton;

    void Click(bool newValue);
    void SetIcon();

    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeBuilder<ToggleButtonIcon>& t);

private:
    int listener = 0;
};

/// The store popup: closes, or makes way for the diamond exchange popup.
class StorePopupController : public engine::Component {
public:
    engine::TemplateRef Exchange;  ///< The exchange popup's template.
    /// Shown when the store opens for a price that cannot be paid: "Not enough coins" or "Not enough diamonds".
    engine::Ref<engine::GameObject> ShortNote;
    engine::Ref<engine::GameObject> Message;         ///< The store's text; it names the way to get more.
    engine::Ref<engine::GameObject> ExchangeButton;  ///< Hidden when diamonds are short: it spends diamonds.

    void DisposePopup();
    void GoExchange();
    /// The store as opened from its own button: no shortage, the exchange offered.
    void ShowStore();
    /// The store opened by a purchase that cannot be paid in `currency` (an Enums::CoinType). Short of coins it
    /// offers the exchange; short of diamonds it offers nothing that spends them and says what coins still buy.
    void ShowShortOf(int currency);

    static void Register(engine::TypeBuilder<StorePopupController>& t);
};

/// Registers the components above under their names.
void RegisterPanelAnimationTypes();

}  // namespace game
