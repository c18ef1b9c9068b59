// Turns this frame's touches into pointer events on widgets: press, release, click, drag, selection.
// Runs in the Input phase of every frame, right after Input::BeginFrame.
#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace engine::ui {

/// Touches are the left button; a backend that feeds mouse buttons as fingers may say otherwise.
enum class PointerButton { Left, Right, Middle };
std::string_view PointerButtonName(PointerButton button);  ///< "Left", "Right", "Middle".

/// One finger's view of the widgets, handed to every handler it reaches.
struct PointerEventData {
    int pointerId = 0;  ///< The finger id.
    PointerButton button = PointerButton::Left;
    glm::vec2 position{0.0f};       ///< Screen pixels, bottom-left origin.
    glm::vec2 delta{0.0f};          ///< Movement since the previous frame, pixels.
    glm::vec2 pressPosition{0.0f};  ///< Where the finger went down.
    Ref<GameObject> pointerEnter;   ///< The raycast target under the finger now.
    Ref<GameObject> pointerPress;   ///< The object that took the press (and may take the click).
    Ref<GameObject> pointerDrag;    ///< The object that takes the drag.
    bool dragging = false;
};

// Components implement the ones they need. An event goes to the hit object, or to the nearest ancestor with a
// component that handles it; every enabled handling component of that object receives it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
/// Press and release on the same object, without a drag by some other object in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
/// Having this makes an object a drag target; it gets OnDrag on every frame the dragging finger moves.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
/// The selected object is the last selectable pressed; pressing anywhere else deselects it.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

/// One per world; static like Input, since there is one screen.
class EventSystem {
public:
    /// Installs Input's frame hook and then this one on `world`, and forgets the previous world's state.
    static void Install(World& world);
    /// Dispatches this frame's touches; called by the installed hook (tests may call it directly).
    static void Process();
    /// Forgets presses, drags and the selection.
    static void Reset();

    /// The top-most raycast target at a screen point: root canvases by sortOrder, then later siblings and
    /// deeper children on top. Skips inactive objects, disabled targets and subtrees whose CanvasGroup does
    /// not block raycasts. nullptr over empty screen.
    static GameObject* WidgetAt(glm::vec2 screen);
    /// True when the finger is down this frame over a widget (or over an open dropdown list).
    static bool IsPointerOverUI(int fingerId);

    static GameObject* CurrentSelected();
    /// Selects `object` (nullptr: none), telling the old selection it lost it.
    static void SetSelected(GameObject* object);

    /// Distance in pixels a finger must move from its press before a drag begins.
    static constexpr float kDragThreshold = 5.0f;
};

}  // namespace engine::ui
