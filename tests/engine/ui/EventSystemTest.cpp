// Tests of pointer dispatch: what a press hits, when a click happens, drags, groups and the pointer-over
// query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine::ui::testing {
namespace {

/// Records the pointer callbacks it gets, in order, as "Name:Event".
std::vector<std::string> gEvents;

class DragRecorder : public Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler {
public:
    glm::vec2 dragged{0.0f};
    void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        dragged += e.delta;
        Note("Drag");
    }
    void OnEndDrag(PointerEventData& e) override {
        Note("EndDrag " + std::string(PointerButtonName(e.button)));
    }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }

private:
    void Note(const std::string& what) { gEvents.push_back(gameObject().name + ":" + what); }
};

class EventSystemTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        gEvents.clear();
    }
    Button* MakeButton(const char* name, glm::vec2 center, glm::vec2 size = {100, 40},
                       GameObject* parent = nullptr) {
        GameObject* o = Widget(name, center, size, parent);
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener(
            [name = std::string(name)](const Value&) { gEvents.push_back(name + ":Click"); });
        return b;
    }
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameWidget) {
    MakeButton("A", {200, 200});
    MakeButton("B", {400, 200});

    Press({200, 200});
    EXPECT_TRUE(gEvents.empty()) << "no click on the press alone";
    Release({210, 205});
    EXPECT_EQ(gEvents, std::vector<std::string>{"A:Click"});

    gEvents.clear();
    Press({200, 200});
    MoveTo({400, 200});
    Release({400, 200});
    EXPECT_TRUE(gEvents.empty()) << "released on another button";

    Press({200, 200});
    Release({800, 600});
    EXPECT_TRUE(gEvents.empty()) << "released over nothing";

    Input::PushTouch(0, TouchPhase::Began, {200, 200});
    Frame();
    Input::PushTouch(0, TouchPhase::Canceled, {200, 200});
    Frame();
    EXPECT_TRUE(gEvents.empty()) << "a cancelled touch does not click";
}

TEST_F(EventSystemTest, TopMostWidgetTakesThePress) {
    MakeButton("Under", {300, 300}, {200, 200});
    MakeButton("Over", {300, 300}, {100, 100});  // later sibling: drawn on top
    Tap({300, 300});
    Tap({220, 220});  // only the big one is there
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Over:Click", "Under:Click"}));

    // A canvas with a higher sort order covers this one, whatever the creation order.
    gEvents.clear();
    GameObject* popupCanvas = GameObject::Create("Popup");
    popupCanvas->AddComponent<Canvas>()->sortOrder = 5;
    MakeButton("Popup", {300, 300}, {400, 400}, popupCanvas);
    canvas->sortOrder = 1;
    Tap({300, 300});
    EXPECT_EQ(gEvents, std::vector<std::string>{"Popup:Click"});
    EXPECT_EQ(EventSystem::WidgetAt({300, 300})->name, "Popup");

    // A caption on a button does not take the press from it; an inactive cover lets it through.
    popupCanvas->SetActive(false);
    gEvents.clear();
    GameObject* caption = Widget("Caption", {50, 20}, {100, 40}, GameObject::Find("Over"));
    caption->AddComponent<Text>()->text = "OK";
    Tap({300, 300});
    EXPECT_EQ(gEvents, std::vector<std::string>{"Over:Click"});
    EXPECT_EQ(EventSystem::WidgetAt({1000, 700}), nullptr);
}

TEST_F(EventSystemTest, CanvasGroupsAndInteractableGateClicks) {
    GameObject* panel = Widget("Panel", {640, 360}, {400, 400});
    auto* group = panel->AddComponent<CanvasGroup>();
    Button* button = MakeButton("B", {200, 200}, {100, 40}, panel);
    GameObject& b = button->gameObject();

    group->interactable = false;
    EXPECT_FALSE(IsInteractable(b));
    Tap(b);
    EXPECT_TRUE(gEvents.empty()) << "locked by the group";

    group->interactable = true;
    button->interactable = false;
    EXPECT_FALSE(IsInteractable(b));
    Tap(b);
    EXPECT_TRUE(gEvents.empty()) << "not interactable itself";

    // A disabled button still covers what lies below it.
    Button* below = MakeButton("Below", {640, 360}, {400, 400});
    ASSERT_NE(below, nullptr);
    // Created after the panel, so it lies on top: put the panel back above it.
    panel->SetParent(nullptr);
    panel->SetParent(canvasObject);
    Tap(b);
    EXPECT_TRUE(gEvents.empty());

    // A group that does not block raycasts lets pointers through its whole subtree.
    group->blocksRaycasts = false;
    EXPECT_FALSE(IsInteractable(b));
    Tap(b);
    EXPECT_EQ(gEvents, std::vector<std::string>{"Below:Click"});

    group->blocksRaycasts = true;
    button->interactable = true;
    gEvents.clear();
    EXPECT_TRUE(IsInteractable(b));
    Tap(b);
    EXPECT_EQ(gEvents, std::vector<std::string>{"B:Click"});
    panel->SetActive(false);
    EXPECT_FALSE(IsInteractable(b));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsOnRelease) {
    GameObject* look = Widget("Look", {640, 360}, {1280, 720});
    auto* recorder = look->AddComponent<DragRecorder>();

    Press({600, 300});
    MoveTo({602, 301});  // under the threshold
    EXPECT_EQ(gEvents, std::vector<std::string>{"Look:Down"});
    MoveTo({620, 310});
    MoveTo({650, 300});
    Release({650, 300});
    EXPECT_EQ(gEvents, (std::vector<std::string>{"Look:Down", "Look:BeginDrag", "Look:Drag", "Look:Drag",
                                                 "Look:Up", "Look:EndDrag Left"}));
    EXPECT_EQ(recorder->dragged, glm::vec2(48, -1)) << "deltas of the frames after the threshold was crossed";

    // A drag that starts on a button inside the panel goes to the panel and cancels the button's click.
    gEvents.clear();
    MakeButton("Fire", {100, 100}, {100, 100}, look);
    Press({100, 100});
    MoveTo({130, 100});
    Release({100, 100});
    EXPECT_EQ(gEvents,
              (std::vector<std::string>{"Look:BeginDrag", "Look:Drag", "Look:Drag", "Look:EndDrag Left"}))
        << "the move back on release is a drag too";
}

TEST_F(EventSystemTest, PointerOverUiIsPerFinger) {
    MakeButton("Zoom", {100, 360}, {100, 400});
    Input::PushTouch(1, TouchPhase::Began, {100, 360});
    Input::PushTouch(2, TouchPhase::Began, {900, 360});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(1));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(2));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(7));
    Input::PushTouch(1, TouchPhase::Ended, {100, 360});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(1)) << "still there on the frame it ends";
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
}

TEST_F(EventSystemTest, HandlerThatDestroysItsWidgetIsSafe) {
    Button* b = MakeButton("Close", {200, 200});
    b->onClick.AddListener([b](const Value&) { Object::Destroy(&b->gameObject()); });
    Tap({200, 200});
    Frame();
    EXPECT_EQ(GameObject::Find("Close"), nullptr);
    Tap({200, 200});
    EXPECT_EQ(gEvents, std::vector<std::string>{"Close:Click"});
}

}  // namespace
}  // namespace engine::ui::testing
