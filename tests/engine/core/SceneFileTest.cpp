// Scene files and templates: fields, "@id" references, handler lists, template children, clear reports of
// broken entries, and Instantiate of templates.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/Handlers.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine {
namespace {

using coretest::Drain;
using coretest::kFrame;
using coretest::Recorder;

class Turret : public Component {
public:
    // These strings are the names the JSON in the tests uses, for fields as keys and for methods
    // after "Turret." in a handler's call. Renaming one breaks the scene text and the expected log
    // lines below.
    static void Register(TypeBuilder<Turret>& t) {
        t.Field("ammo", &Turret::ammo);
        t.Field("range", &Turret::range);
        t.Field("label", &Turret::label);
        t.Field("aim", &Turret::aim);
        t.Field("target", &Turret::target);
        t.Field("buddy", &Turret::buddy);
        t.Field("shell", &Turret::shell);
        t.Field("onFire", &Turret::onFire);
        t.Method("Fire", &Turret::Fire);
        t.Method("SetAmmo", &Turret::SetAmmo);
        t.Method("Say", &Turret::Say);
    }
    // The raised string reaches a handler only when its entry has no "arg" of its own; a bound
    // argument takes its place.
    void Fire() { onFire.Invoke(std::string("bang")); }
    void SetAmmo(int value) { ammo = value; }
    // Appends with a closing semicolon instead of overwriting, so a handler that ran twice or not
    // at all shows up in the text.
    void Say(std::string text) { said += text + ";"; }

    // The default matters: the broken-file test expects 1 to survive an "ammo" that cannot be
    // read.
    int ammo = 1;
    float range = 0;
    // said is left out of Register, so it holds only what Say wrote and never something from a
    // file.
    std::string label, said;
    glm::vec3 aim{0.0f};
    Ref<GameObject> target;
    Ref<Turret> buddy;
    TemplateRef shell;
    Handlers onFire;
};

// Compares with a small tolerance because rotated positions and directions carry float rounding. A
// failure is reported at these lines, not at the caller's.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class SceneFileTest : public ::testing::Test {
protected:
    // Files name component types by string, so both types are put in the registry before anything
    // is loaded. The journal is one static list shared by the tests in the program, so entries
    // left by an earlier test have to go first.
    void SetUp() override {
        TypeRegistry::Of<Turret>();
        TypeRegistry::Of<Recorder>();
        coretest::Journal().clear();
        // The "@lid" target names a child of the same template, which lets tests check that each
        // copy points at its own Lid.
        assets.Write("Resources/Props/Crate.json", R"({
            "name": "Crate", "tag": "Prop",
            "components": [ { "type": "Recorder" }, { "type": "Turret", "label": "crate", "target": "@lid" } ],
            "children": [ { "name": "Lid", "id": "lid" } ] })");
        // Inactive, and placed at 9, 9, 9 so that a pose passed to Instantiate cannot be mistaken
        // for the template's own.
        assets.Write("Resources/Props/Hidden.json", R"({
            "name": "Hidden", "active": false, "transform": { "position": [9, 9, 9] },
            "components": [ { "type": "Recorder" } ],
            "children": [ { "name": "Inside", "components": [ { "type": "Recorder" } ] } ] })");
    }
    // Declared before the world on purpose: members are destroyed in reverse order, so the world
    // goes first, while the folder and the assets root are still in place.
    coretest::ScratchAssets assets;
    World world;
};

TEST_F(SceneFileTest, FieldsReferencesHandlersAndTemplateChildren) {
    // "@crate" and "@other" are used before the entries carrying those ids appear in the text, so
    // references can only be settled once the objects exist.
    assets.Write("Scenes/Level.json", R"({ "objects": [
        { "name": "Base", "id": "base", "tag": "Player", "layer": 3,
          "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
          "components": [ { "type": "Turret", "ammo": 12, "range": 7.5, "label": "north", "aim": [0, 1, 0],
                            "target": "@crate", "buddy": "@other", "shell": "Props/Hidden",
                            "onFire": [ { "target": "@other", "call": "Turret.SetAmmo", "arg": 3 },
                                        { "call": "Turret.Say", "arg": "hi" },
                                        { "target": "@other", "call": "Turret.Say" } ] } ],
          "children": [ { "template": "Props/Crate", "id": "crate", "name": "Crate1",
                          "transform": { "position": [0, 0, 5] } } ] },
        { "name": "Other", "id": "other",
          "components": [ { "type": "Turret" }, { "type": "Recorder", "enabled": false } ] } ] })");
    LogCapture log;
    ASSERT_TRUE(world.LoadFirstScene("Level"));
    // front() is evaluated only when the check fails, which means there is a line to show; on an
    // empty log it is not reached.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(world.ActiveScene().Name(), "Level");
    // The scene went live in one go: a disabled component is awoken but not enabled.
    EXPECT_EQ(Drain(), "Crate1.Awake Crate1.OnEnable Other.Awake");

    GameObject* base = GameObject::Find("Base");
    GameObject* other = GameObject::Find("Other");
    GameObject* crate = GameObject::Find("Base/Crate1");
    ASSERT_TRUE(base && other && crate);
    EXPECT_EQ(base->tag, "Player");
    EXPECT_EQ(base->layer, 3);
    // The scene entry overrides the template's name and position but gives no tag, so the
    // template's "Prop" stays.
    EXPECT_EQ(crate->tag, "Prop");
    // Base scales the local offset 0, 0, 5 by 2 to 0, 0, 10, its 90 degree turn about y makes that
    // 10, 0, 0, and adding its position 1, 2, 3 gives 11, 2, 3.
    ExpectNear(crate->transform().position(), {11, 2, 3});

    auto* turret = base->GetComponent<Turret>();
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->ammo, 12);
    EXPECT_FLOAT_EQ(turret->range, 7.5f);
    EXPECT_EQ(turret->label, "north");
    ExpectNear(turret->aim, {0, 1, 0});
    EXPECT_EQ(turret->target.Get(), crate);
    EXPECT_EQ(turret->buddy.Get(), other->GetComponent<Turret>());
    ASSERT_TRUE(turret->shell);
    EXPECT_EQ((*turret->shell).Path(), "Props/Hidden");

    // References inside a template resolve within the template.
    auto* crateTurret = crate->GetComponent<Turret>();
    ASSERT_NE(crateTurret, nullptr);
    EXPECT_EQ(crateTurret->label, "crate");
    EXPECT_EQ(crateTurret->target.Get(), crate->FindChild("Lid"));

    // Handlers call registered methods with the bound argument, or the raised value when there is none.
    turret->Fire();
    // The three entries act in different places: SetAmmo with 3 on Other, Say with "hi" on the
    // turret's own object because no target is given, and Say without an argument on Other, which
    // receives the raised "bang".
    EXPECT_EQ(other->GetComponent<Turret>()->ammo, 3);
    EXPECT_EQ(turret->said, "hi;");
    EXPECT_EQ(other->GetComponent<Turret>()->said, "bang;");
    // And by name, as data and the automation driver do.
    EXPECT_TRUE(turret->type().Call(*turret, "SetAmmo", Value{std::string("40")}));
    // The argument was passed as the text "40" and is converted to the method's int parameter.
    EXPECT_EQ(turret->ammo, 40);

    world.Step(kFrame);
    EXPECT_EQ(Drain(), "Crate1.Start Crate1.Update Crate1.LateUpdate");

    // The component that was disabled in the file starts once enabled.
    other->GetComponent<Recorder>()->SetEnabled(true);
    world.Step(kFrame);
    // OnEnable comes from SetEnabled itself, before the step. Within the step the late starter
    // gets Start before the updates, and every Update runs before the first LateUpdate.
    EXPECT_EQ(Drain(), "Other.OnEnable Other.Start Crate1.Update Other.Update Crate1.LateUpdate Other.LateUpdate");
}

TEST_F(SceneFileTest, BrokenEntriesAreReportedWithFileObjectAndField) {
    assets.Write("Resources/Props/Cracked.json", R"({ "name": "Cracked", "components": [ { "type": "Turret", "nonsense": 1 } ] })");
    assets.Write("Scenes/Broken.json", R"({ "objects": [
        { "name": "Root", "colour": "red", "children": [
            { "name": "Child", "components": [
                { "type": "Turret", "ammo": "many", "bogus": 1, "target": "@nobody",
                  "onFire": [ { "call": "Turret.Nope" }, { "call": "Ghost.Fire" },
                              { "call": "Turret.SetAmmo", "arg": "x" }, { "call": "Turret.Say", "arg": "ok" } ] },
                { "type": "Ghost" },
                { "type": "Recorder" } ] } ] },
        { "name": "Tail", "children": [ { "template": "Props/Missing" } ] },
        { "name": "Holder", "children": [ { "template": "Props/Cracked" } ] },
        { "name": "Bad", "layer": 40 },
        { "name": "Nameless", "layer": "Nowhere" },
        { "name": "Named", "layer": "Shootable" },
        42 ] })");
    // Has to exist before the load, since the reports are written while the scene is read.
    LogCapture log;
    ASSERT_TRUE(world.LoadFirstScene("Broken"));
    // Each line gives file, object path and field. For Cracked the file is the template's, where
    // the mistake is, while the path Holder/Cracked is the place in the scene.
    const char* expected[] = {
        "Scenes/Broken.json: Root: colour: unknown key \"colour\"",
        "Scenes/Broken.json: Root/Child: Turret.ammo: expected a number",
        "Scenes/Broken.json: Root/Child: Turret.bogus: unknown field",
        "Scenes/Broken.json: Root/Child: Turret.onFire: handler \"Turret.Nope\" names an unknown method",
        "Scenes/Broken.json: Root/Child: Turret.onFire: handler \"Ghost.Fire\" names an unknown component type",
        "Scenes/Broken.json: Root/Child: Turret.onFire: handler \"Turret.SetAmmo\" takes int, not \"x\"",
        "Scenes/Broken.json: Root/Child: unknown component type \"Ghost\"",
        "Scenes/Broken.json: Root/Child: Turret.target: no object with id \"nobody\"",
        "Scenes/Broken.json: Tail: template \"Props/Missing\" cannot be loaded",
        "Resources/Props/Cracked.json: Holder/Cracked: Turret.nonsense: unknown field",
        "Scenes/Broken.json: Bad: layer: layer must be a layer name or a number from 0 to 31, not 40",
        "Scenes/Broken.json: Nameless: layer: layer must be a layer name or a number from 0 to 31, not \"Nowhere\"",
        "Scenes/Broken.json: an object must be a JSON object",
    };
    // Looks for each line separately, so neither the order of the reports nor additional ones make
    // the test fail.
    for (const char* line : expected) EXPECT_TRUE(log.Contains(line)) << "missing log line: " << line;

    // What could be read is there, and it runs.
    GameObject* child = GameObject::Find("Root/Child");
    ASSERT_NE(child, nullptr);
    auto* turret = child->GetComponent<Turret>();
    ASSERT_NE(turret, nullptr);
    // A rejected value leaves the field at its default, and the unresolved "@nobody" leaves the
    // reference empty.
    EXPECT_EQ(turret->ammo, 1);
    EXPECT_FALSE(turret->target);
    turret->Fire();  // only the good handler is bound
    EXPECT_EQ(turret->said, "ok;");
    ASSERT_NE(GameObject::Find("Holder/Cracked"), nullptr);
    EXPECT_EQ(GameObject::Find("Named")->layer, Layers::kShootable);
    world.Step(kFrame);
    // Nothing was drained after the load, so this line covers both the load and the first step.
    // Recorder comes after the unknown "Ghost" in the list, which shows that a bad entry does not
    // stop the ones behind it.
    EXPECT_EQ(Drain(), "Child.Awake Child.OnEnable Child.Start Child.Update Child.LateUpdate");
}

TEST_F(SceneFileTest, UnreadableSceneFilesKeepTheCurrentScene) {
    assets.Write("Scenes/NotJson.json", "{ \"objects\": [ ");
    assets.Write("Scenes/NoObjects.json", "{ \"things\": [] }");
    LogCapture log;
    EXPECT_FALSE(world.LoadFirstScene("NotJson"));
    EXPECT_TRUE(log.Contains("Scenes/NotJson.json is not a valid JSON object"));
    EXPECT_FALSE(world.LoadFirstScene("Nowhere"));
    EXPECT_TRUE(log.Contains("scene \"Nowhere\" not found"));
    EXPECT_FALSE(world.LoadFirstScene("../outside"));
    // "Untitled" is the name before any scene was loaded, so the three refused loads left the
    // world as it was.
    EXPECT_EQ(world.ActiveScene().Name(), "Untitled");

    // Valid JSON without an "objects" list is treated differently from unreadable text: the load
    // succeeds and the lack is only logged.
    EXPECT_TRUE(world.LoadFirstScene("NoObjects"));
    EXPECT_TRUE(log.Contains("Scenes/NoObjects.json: a scene needs an \"objects\" list"));
}

TEST_F(SceneFileTest, HostileFilesAreErrorsNotCrashes) {
    // Templates that include themselves, directly and through another, and wrongly typed names and targets.
    assets.Write("Resources/Loop/Self.json", R"({ "name": "Self", "children": [ { "template": "Loop/Self" } ] })");
    assets.Write("Resources/Loop/A.json", R"({ "name": "A", "children": [ { "template": "Loop/B" } ] })");
    assets.Write("Resources/Loop/B.json", R"({ "name": "B", "children": [ { "template": "Loop/A" } ] })");
    // 1e999 is too large for a double, yet the expected report is about the unknown key, so the
    // number must not keep the file from being read.
    assets.Write("Resources/Loop/Huge.json", R"({ "name": "Huge", "ammo": 1e999 })");
    assets.Write("Scenes/Hostile.json", R"({ "objects": [
        { "name": "One", "children": [ { "template": "Loop/Self" } ] },
        { "name": "Two", "children": [ { "template": "Loop/A" } ] },
        { "name": 5 },
        { "name": "Three", "children": [ { "template": "Loop/Huge" } ] },
        { "name": "Gun", "components": [ { "type": "Turret", "onFire": [ { "call": "Turret.Fire", "target": 5 } ] } ] } ] })");
    LogCapture log;
    ASSERT_TRUE(world.LoadFirstScene("Hostile"));
    const char* expected[] = {
        "Resources/Loop/Self.json: One/Self: template \"Loop/Self\" includes itself: Loop/Self -> Loop/Self",
        "Resources/Loop/B.json: Two/A/B: template \"Loop/A\" includes itself: Loop/A -> Loop/B -> Loop/A",
        "Scenes/Hostile.json: GameObject: name must be a string, not 5",
        "Resources/Loop/Huge.json: Three/Huge: ammo: unknown key \"ammo\"",
        "Scenes/Hostile.json: Gun: Turret.onFire: handler \"Turret.Fire\" target must be \"@id\", not 5",
    };
    for (const char* line : expected) EXPECT_TRUE(log.Contains(line)) << "missing log line: " << line;
    EXPECT_NE(GameObject::Find("One/Self"), nullptr);
    EXPECT_NE(GameObject::Find("Two/A/B"), nullptr);
    // The chain is cut where a template would appear inside itself: A and B are made once, and the
    // second A is not.
    EXPECT_EQ(GameObject::Find("Two/A/B/A"), nullptr);
}

TEST_F(SceneFileTest, InstantiateKeepsAnInactiveTemplateInactiveAtTheGivenPose) {
    auto hidden = Resources::LoadTemplate("Props/Hidden");
    ASSERT_NE(hidden, nullptr);
    GameObject* made = Instantiate(*hidden, glm::vec3(1, 2, 3), Transform::QuatFromEuler({0, 90, 0}));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->activeSelf());
    ExpectNear(made->transform().position(), {1, 2, 3});
    // Forward is +z without rotation, so a 90 degree turn about y points it along +x.
    ExpectNear(made->transform().forward(), {1, 0, 0});
    world.Step(kFrame);
    // The object is inactive, so even a whole frame brings no Awake; the callbacks wait for
    // SetActive, parent before child.
    EXPECT_EQ(Drain(), "");
    EXPECT_EQ(GameObject::FindPath("Hidden/Inside"), made->FindChild("Inside"));

    made->SetActive(true);
    EXPECT_EQ(Drain(), "Hidden.Awake Hidden.OnEnable Inside.Awake Inside.OnEnable");

    // At the template's own pose; each instance is its own tree.
    GameObject* second = Instantiate(*hidden);
    ExpectNear(second->transform().position(), {9, 9, 9});
    EXPECT_NE(second, made);
    EXPECT_NE(second->FindChild("Inside"), made->FindChild("Inside"));

    // An active template under a parent goes live at once, at the given world position.
    auto crate = Resources::LoadTemplate("Props/Crate");
    ASSERT_NE(crate, nullptr);
    // glm::quat takes w first, so this is no rotation. The position is in world space: read as
    // local to made, 0, 0, 4 would end up at 5, 2, 3.
    GameObject* crateMade = Instantiate(*crate, glm::vec3(0, 0, 4), glm::quat(1, 0, 0, 0), made);
    EXPECT_EQ(crateMade->parent(), made);
    ExpectNear(crateMade->transform().position(), {0, 0, 4});
    EXPECT_EQ(crateMade->GetComponent<Turret>()->target.Get(), crateMade->FindChild("Lid"));
    // made was activated above, so the new child wakes inside Instantiate without a step. The
    // second Hidden is still inactive and adds nothing.
    EXPECT_EQ(Drain(), "Crate.Awake Crate.OnEnable");

    LogCapture log;
    EXPECT_EQ(Resources::LoadTemplate("Props/None"), nullptr);
    EXPECT_TRUE(log.Contains("template \"Props/None\" not found"));
    EXPECT_EQ(Resources::LoadTemplate("../Scenes/Level"), nullptr);
    // The wording differs from the "not found" above, which shows that a path leading out of the
    // folder is turned down for its form.
    EXPECT_TRUE(log.Contains("template path refused"));
}

}  // namespace
}  // namespace engine
