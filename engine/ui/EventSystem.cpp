// Hit-testing of widgets and the pointer state machine of each finger: press, drag, release, click.
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigation.h"

#include <algorithm>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {
namespace {

// Each frame Process keeps one of these records per finger id, finds the topmost widget under the
// touch with WidgetAt, and passes both to Press, Move or Release according to the touch phase.
// Press stores which objects took the press and the drag, so later frames deliver to those objects
// even after the finger has left them. Handlers are looked up from the hit object through its
// parents. A press made while a dropdown list is open is recorded separately and reaches no widget
// handler.
struct Finger {
    PointerEventData data;
    Ref<Dropdown> dropdown;  ///< Set when the press landed while a dropdown list was open.
    int dropdownRow = -1;    ///< The row pressed in that list, -1 outside it.
    bool overUI = false;
    bool finished = false;  ///< Ended or canceled this frame; forgotten on the next.
};

struct State {
    std::map<int, Finger> fingers;
    Ref<GameObject> selected;
};

State& S() {
    static State state;
    return state;
}

bool Usable(const Component& c) {
    return !c.IsDestroying() && c.isActiveAndEnabled();
}

template <class I>
bool Handles(const GameObject& o) {
    for (const auto& c : o.components())
        if (Usable(*c) && dynamic_cast<I*>(c.get())) return true;
    return false;
}

// The hit object, or its nearest ancestor, that handles I.
template <class I>
GameObject* HandlerOf(GameObject* from) {
    // A null start gives nullptr, so callers can pass the result of a miss straight in.
    for (GameObject* o = from; o; o = o->parent())
        if (Handles<I>(*o)) return o;
    return nullptr;
}

// Every usable handling component of the object; a handler may destroy or deactivate things, hence the refs.
template <class I, class F>
void Execute(GameObject* object, F&& call) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (c && Usable(*c)) call(*dynamic_cast<I*>(c));
    }
}

bool IsRaycastCandidate(const GameObject& o) {
    if (!o.GetComponent<RectTransform>()) return false;
    for (const auto& c : o.components()) {
        if (!Usable(*c)) continue;
        Component* p = c.get();
        if (auto* g = dynamic_cast<Graphic*>(p)) {
            if (g->raycastTarget) return true;
            // A Graphic counts by its flag alone, even if it also implements a handler interface.
            // One with the flag off does not rule the object out, since another component beside
            // it can still qualify.
            continue;
        }
        if (dynamic_cast<Selectable*>(p) || dynamic_cast<IPointerDownHandler*>(p) ||
            dynamic_cast<IPointerUpHandler*>(p) || dynamic_cast<IPointerClickHandler*>(p) ||
            dynamic_cast<IDragHandler*>(p) || dynamic_cast<IBeginDragHandler*>(p) ||
            dynamic_cast<IEndDragHandler*>(p))
            return true;
    }
    return false;
}

void FindRootCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeInHierarchy()) return;
    // An object whose canvas is disabled is searched further, so a canvas below it can become a
    // root.
    if (Canvas* c = o.GetComponent<Canvas>(); c && Usable(*c)) {
        out.push_back(c);
        return;  // canvases below a canvas belong to its layer
    }
    for (const auto& child : o.children()) FindRootCanvases(*child, out);
}

// Draw order: a parent before its children, earlier siblings before later ones.
void DrawOrder(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return;
    out.push_back(&o);
    for (const auto& child : o.children()) DrawOrder(*child, out);
}

// Root canvases, bottom layer first.
std::vector<Canvas*> Layers() {
    std::vector<Canvas*> canvases;
    if (!World::Exists()) return canvases;
    World& world = World::Current();
    for (Scene* scene : {&world.ActiveScene(), &world.PersistentScene()})
        for (GameObject* root : scene->GetRootGameObjects()) FindRootCanvases(*root, canvases);
    // The stable sort keeps hierarchy order among equal sortOrder values. The persistent scene is
    // gathered last, so on a tie its canvases end up on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

void Press(Finger& f, GameObject* hit) {
    PointerEventData& e = f.data;
    e.pressPosition = e.position;
    e.dragging = false;
    e.pointerPress.Reset();
    e.pointerDrag.Reset();
    f.dropdown.Reset();
    f.dropdownRow = -1;
    if (Dropdown* open = Dropdown::OpenList()) {
        f.dropdown = open;
        f.dropdownRow = open->OptionAt(e.position);
        // Nothing is dispatched and the selection stays as it was; Release decides what the press
        // meant.
        return;
    }
    // Runs before OnPointerDown, so handlers of the press already see the new selection. A press
    // with no Selectable at or above the hit selects nothing.
    EventSystem::SetSelected(HandlerOf<Selectable>(hit));
    GameObject* press = HandlerOf<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // The object that took OnPointerDown comes first; one that handles only clicks is the
    // fallback, so it can still be clicked. While OnPointerDown runs, pointerPress and pointerDrag
    // are still empty.
    e.pointerPress = press ? press : HandlerOf<IPointerClickHandler>(hit);
    e.pointerDrag = HandlerOf<IDragHandler>(hit);
}

void Move(Finger& f) {
    PointerEventData& e = f.data;
    if (f.dropdown) return;
    GameObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    // Measured from the press point, not per frame, and inclusive: a finger that creeps to an
    // offset of (3, 4) is 5 pixels away and starts the drag.
    if (!e.dragging && glm::distance(e.position, e.pressPosition) >= EventSystem::kDragThreshold) {
        e.dragging = true;
        // The target was chosen by IDragHandler, so an object with only IBeginDragHandler is not
        // looked up for this event.
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag taken by another object (a scroll area, a look panel) means the press will not become a
        // click.
        if (GameObject* press = e.pointerPress.Get(); press && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            // Also keeps Release from sending this object a second OnPointerUp.
            e.pointerPress.Reset();
        }
    }
    // A resting finger sends no OnDrag, while the frame that begins a drag can send OnBeginDrag
    // and OnDrag together.
    if (e.dragging && e.delta != glm::vec2(0.0f))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void Release(Finger& f, GameObject* hit, bool canceled) {
    PointerEventData& e = f.data;
    if (f.dropdown) {
        Dropdown* open = f.dropdown.Get();
        // A canceled touch, or a list closed since the press, changes nothing. A press outside the
        // rows hides the list wherever it is released. A press on row 2 released over row 3 picks
        // nothing and leaves the list open.
        if (open && open->IsExpanded() && !canceled) {
            if (f.dropdownRow < 0)
                open->Hide();
            else if (open->OptionAt(e.position) == f.dropdownRow)
                open->SelectOption(f.dropdownRow);
        }
        return;
    }
    // The last movement arrives with the release, so it is handled first: a jump past the
    // threshold on this frame still starts a drag and can take the click away.
    Move(f);
    GameObject* press = e.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Compares handlers rather than hit objects, so pressing a button's label and releasing on its
    // background still clicks. A drag by the pressed object itself does not prevent the click.
    if (!canceled && press && press == HandlerOf<IPointerClickHandler>(hit))
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        Execute<IEndDragHandler>(e.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    e.dragging = false;
    e.pointerPress.Reset();
    e.pointerDrag.Reset();
}

}  // namespace

std::string_view PointerButtonName(PointerButton button) {
    switch (button) {
        case PointerButton::Left:
            return "Left";
        case PointerButton::Right:
            return "Right";
        case PointerButton::Middle:
            return "Middle";
    }
    // Reached only for a value outside the enum.
    return "Left";
}

void EventSystem::Install(World& world) {
    Input::Install(world);
    Reset();
    world.AddFrameHook(FramePhase::Input, [] { EventSystem::Process(); });
}

void EventSystem::Reset() {
    // The selection goes without an OnDeselect call, and unfinished presses and drags get no
    // closing events.
    S() = State{};
    FocusNavigation::Reset();
}

GameObject* EventSystem::WidgetAt(glm::vec2 screen) {
    std::vector<Canvas*> layers = Layers();
    std::vector<GameObject*> order;
    // Layers and draw order are both walked backwards, because what is drawn last lies on top; the
    // first match ends the search.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        order.clear();
        DrawOrder((*layer)->gameObject(), order);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            GameObject* o = *it;
            if (IsRaycastCandidate(*o) && o->GetComponent<RectTransform>()->ContainsScreenPoint(screen))
                return o;
        }
    }
    return nullptr;
}

void EventSystem::Process() {
    State& s = S();
    // Finished fingers are kept until now so that IsPointerOverUI can still answer for them on the
    // frame of release. Removing them before the loop gives a reused finger id a fresh record.
    std::erase_if(s.fingers, [](const auto& entry) { return entry.second.finished; });
    std::vector<int> seen;
    for (int i = 0; i < Input::TouchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        seen.push_back(t.fingerId);
        Finger& f = s.fingers[t.fingerId];
        PointerEventData& e = f.data;
        e.pointerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;
        // Looked up per touch, so changes made by an earlier finger's handlers count for the next
        // one.
        GameObject* hit = WidgetAt(t.position);
        e.pointerEnter = hit;
        Dropdown* open = Dropdown::OpenList();
        // Open rows may lie where there is no widget, so they are tested separately.
        f.overUI = hit || (open && open->OptionAt(t.position) >= 0);
        switch (t.phase) {
            case TouchPhase::Began:
                Press(f, hit);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(f);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Release(f, hit, t.phase == TouchPhase::Canceled);
                f.finished = true;
                break;
        }
    }
    // Fingers the input no longer lists (input was reset) are dropped without events.
    std::erase_if(s.fingers, [&](const auto& entry) {
        return std::find(seen.begin(), seen.end(), entry.first) == seen.end();
    });
    FocusNavigation::Process();  // the d-pad walks the same widgets the fingers press
}

bool EventSystem::IsPointerOverUI(int fingerId) {
    auto it = S().fingers.find(fingerId);
    return it != S().fingers.end() && it->second.overUI;
}

GameObject* EventSystem::CurrentSelected() {
    return S().selected.Get();
}

void EventSystem::SetSelected(GameObject* object) {
    GameObject* old = S().selected.Get();
    if (old == object) return;
    // Stored before either handler runs, so CurrentSelected already returns the new object inside
    // OnDeselect and OnSelect.
    S().selected = object;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

}  // namespace engine::ui
