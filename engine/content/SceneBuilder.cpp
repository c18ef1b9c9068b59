// Builds objects from scene files and templates: object by object, so a large scene can be spread over frames.
#include "engine/content/SceneBuilder.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/JsonText.h"

namespace engine {

// Turns scene and template JSON into game objects through an explicit stack, so the work can be
// cut into steps. AddObject and AddScene queue pointers into the caller's JSON, which must stay
// alive and in place until the stack is empty. Step pops entries and builds them, pushing their
// children, and Finish then runs the work that field readers deferred. A template reference is
// built whole by a nested builder within one step. The members current, currentFile and
// currentField follow the build, so that errors can say where they arose.
SceneBuilder::SceneBuilder(Scene& scene, std::string file) : scene(scene), file(std::move(file)) {}

SceneBuilder::~SceneBuilder() = default;

// Counts the object and its nested children; anything that is not a JSON object counts 0. An
// object with two children, one of which has a child of its own, gives 4. A template reference
// counts as 1 whatever the template holds, which matches how BuildOne raises built.
int SceneBuilder::CountObjects(const nlohmann::json& object) {
    if (!object.is_object()) return 0;
    int count = 1;
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (const auto& child : *it) count += CountObjects(child);
    return count;
}

void SceneBuilder::AddObject(const nlohmann::json& object, GameObject* parent) {
    total += CountObjects(object);
    // The front of the stack is worked last, so this object is built after everything already
    // queued.
    stack.insert(stack.begin(), Work{&object, parent, nullptr, file});
}

void SceneBuilder::AddScene(const nlohmann::json& document) {
    auto it = document.find("objects");
    if (it == document.end() || !it->is_array()) {
        // Clears the position left by earlier work, so the message names just the file.
        currentFile = file;
        currentField.clear();
        current = nullptr;
        Error("a scene needs an \"objects\" list");
        return;
    }
    // The stack is worked from the back; push in reverse so objects are built in file order.
    for (auto obj = it->rbegin(); obj != it->rend(); ++obj) {
        total += CountObjects(*obj);
        stack.push_back(Work{&*obj, nullptr, nullptr, file});
    }
}

bool SceneBuilder::Step(int maxObjects) {
    for (int n = 0; n < maxObjects && !stack.empty(); ++n) {
        // Moved out before building, because BuildOne pushes children onto the same vector and may
        // reallocate it.
        Work work = std::move(stack.back());
        stack.pop_back();
        BuildOne(work);
    }
    return stack.empty();
}

namespace {
// Keys that are absent leave the present value alone, so an override with just a position keeps
// the template's rotation and scale.
void ReadTransform(GameObject& object, const nlohmann::json& t, LoadContext& ctx) {
    if (!t.is_object()) return ctx.Error("transform must be an object");
    if (t.contains("position")) FieldCodec<glm::vec3>::Read(t["position"], object.transform().localPosition, ctx);
    if (t.contains("rotation")) FieldCodec<glm::quat>::Read(t["rotation"], object.transform().localRotation, ctx);
    if (t.contains("scale")) FieldCodec<glm::vec3>::Read(t["scale"], object.transform().localScale, ctx);
}
}  // namespace

// Builds one entry, either a template reference or a plain object. A plain object is attached to
// its parent before its children are queued, so work.parent already exists when they are built.
void SceneBuilder::BuildOne(const Work& work) {
    const nlohmann::json& desc = *work.object;
    currentFile = work.file;
    currentField.clear();
    if (!desc.is_object()) {
        current = nullptr;
        Error("an object must be a JSON object");
        return;
    }

    // A child that stands for a whole template: its objects are built here, then the overrides applied.
    if (auto tpl = desc.find("template"); tpl != desc.end()) {
        std::string path = tpl->is_string() ? tpl->get<std::string>() : "";
        // The chain holds the templates now being built. With A, B in it, a reference to A is
        // refused as "A -> B -> A"; with 16 in it, any further template is refused.
        const bool loop = std::find(templateChain.begin(), templateChain.end(), path) != templateChain.end();
        if (loop || templateChain.size() >= kMaxTemplateDepth) {
            // No object exists for this entry yet, so the error names its parent.
            current = work.parent;
            std::string chain;
            for (const auto& name : templateChain) chain += name + " -> ";
            Error(std::string(loop ? "template \"" + path + "\" includes itself: "
                                   : "templates nested deeper than " + std::to_string(kMaxTemplateDepth) + ": ") +
                  chain + path);
            return;
        }
        auto asset = Resources::LoadTemplate(path);
        if (!asset) {
            current = work.parent;
            Error("template \"" + path + "\" cannot be loaded");
            return;
        }
        // The inner builder works from pointers into the template's JSON; this keeps the asset for
        // as long as the outer builder lives.
        kept.push_back(asset);
        // A builder of its own gives the template its own id map, so ids inside it neither clash
        // with the outer file's nor resolve to them.
        SceneBuilder inner(scene, "Resources/" + path + ".json");
        inner.templateChain = templateChain;
        inner.templateChain.push_back(path);
        inner.AddObject(asset->Root(), work.parent);
        // The huge count stands for no limit. Finish must follow while inner still exists, since
        // its deferred work points back to it.
        inner.Step(1 << 30);
        inner.Finish();
        errors += inner.Errors();
        GameObject* made = inner.FirstRoot();
        // Nothing was made, for example because the template's root is not an object, so there is
        // nothing to override.
        if (!made) return;
        current = made;
        if (desc.contains("name") && desc["name"].is_string()) made->name = desc["name"].get<std::string>();
        if (desc.contains("transform")) ReadTransform(*made, desc["transform"], *this);
        if (desc.contains("active") && desc["active"].is_boolean()) made->activeSelf_ = desc["active"].get<bool>();
        // The id goes into the outer map, which lets the outer file refer to the template's root.
        if (desc.contains("id") && desc["id"].is_string()) ids[desc["id"].get<std::string>()] = made;
        if (!firstRoot) firstRoot = made;
        ++built;
        return;
    }

    const auto name = desc.find("name");
    // A badly typed name still gives an object, called "GameObject". The error waits until current
    // is set, so that it can name the object's path.
    const bool namedWell = name == desc.end() || name->is_string();
    auto object = std::unique_ptr<GameObject>(new GameObject(
        name != desc.end() && name->is_string() ? name->get<std::string>() : std::string("GameObject"), &scene));
    // Ownership moves to the parent or the scene below; the object itself stays put, so this
    // pointer remains good.
    GameObject* raw = object.get();
    if (work.parent) {
        raw->parent_ = work.parent;
        work.parent->children_.push_back(std::move(object));
    } else {
        scene.roots.push_back(std::move(object));
    }
    current = raw;
    if (!firstRoot) firstRoot = raw;
    ++built;
    if (!namedWell) Error("name must be a string, not " + QuoteJson(*name));

    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const std::string& key = it.key();
        currentField = key;
        if (key == "name" || key == "children" || key == "components") continue;
        if (key == "id") {
            // The first holder keeps the id, as emplace does not overwrite.
            if (!it->is_string()) Error("id must be a string");
            else if (!ids.emplace(it->get<std::string>(), raw).second) Error("id \"" + it->get<std::string>() + "\" is used twice");
        } else if (key == "tag") {
            if (it->is_string()) raw->tag = it->get<std::string>();
            else Error("tag must be a string");
        } else if (key == "layer") {
            // A value that is neither an integer nor a string, such as 2.5, becomes -1 and fails
            // the range check below.
            int layer = it->is_number_integer() ? it->get<int>()
                        : it->is_string()       ? Layers::NameToLayer(it->get<std::string>())
                                                : -1;
            if (layer >= 0 && layer < Layers::kCount) raw->layer = layer;
            else Error("layer must be a layer name or a number from 0 to 31, not " + QuoteJson(*it));
        } else if (key == "active") {
            if (it->is_boolean()) raw->activeSelf_ = it->get<bool>();
            else Error("active must be true or false");
        } else if (key == "transform") {
            ReadTransform(*raw, *it, *this);
        } else {
            Error("unknown key \"" + key + "\"");
        }
    }
    currentField.clear();
    if (auto comps = desc.find("components"); comps != desc.end()) ReadComponents(*raw, *comps, work.file);
    if (auto children = desc.find("children"); children != desc.end()) {
        if (!children->is_array()) {
            Error("children must be a list");
        } else {
            // Pushed in reverse, so the first child is on top. For A with children B and C and a
            // later sibling D, the stack becomes D, C, B and the order is A, B, C, D.
            for (auto child = children->rbegin(); child != children->rend(); ++child)
                stack.push_back(Work{&*child, raw, nullptr, work.file});
        }
    }
}

// A bad entry or field is reported and passed over, and the rest of the list is still read.
void SceneBuilder::ReadComponents(GameObject& object, const nlohmann::json& list, const std::string& source) {
    if (!list.is_array()) return Error("components must be a list");
    for (const auto& desc : list) {
        currentField.clear();
        if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string()) {
            Error("a component needs \"type\"");
            continue;
        }
        std::string typeName = desc["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type) {
            Error("unknown component type \"" + typeName + "\"");
            continue;
        }
        // The scene is not live yet, so adding runs no lifecycle.
        Component* component = object.AddComponent(*type);
        if (!component) continue;
        for (auto it = desc.begin(); it != desc.end(); ++it) {
            if (it.key() == "type") continue;
            // Set before the read because Error and Defer both take it; a message then says, for
            // example, "AudioSource.volume".
            currentField = typeName + "." + it.key();
            if (it.key() == "enabled") {
                if (it->is_boolean()) component->enabled_ = it->get<bool>();
                else Error("enabled must be true or false");
                continue;
            }
            const FieldInfo* field = type->FindField(it.key());
            if (!field) {
                Error("unknown field");
                continue;
            }
            field->read(*component, *it, *this);
        }
    }
    currentField.clear();
}

// Runs after the objects are built, so a reference can name one that comes later in the file.
void SceneBuilder::Finish() {
    // Deferred readers may defer again (a list of references); run until none are left.
    for (std::size_t i = 0; i < deferred.size(); ++i) {
        // Moved out before the call, because work that defers again may reallocate the vector
        // under the function being run.
        auto work = std::move(deferred[i]);
        work();
    }
    deferred.clear();
}

// Looks among this builder's ids alone; an unknown one is logged and gives null.
GameObject* SceneBuilder::ResolveId(std::string_view id) {
    auto it = ids.find(std::string(id));
    if (it != ids.end()) return it->second;
    Error("no object with id \"" + std::string(id) + "\"");
    return nullptr;
}

// The wrapper captures this builder, so it has to run before the builder is destroyed.
void SceneBuilder::Defer(std::function<void()> work) {
    // Errors of deferred work still name the object and field they came from.
    GameObject* at = current;
    std::string field = currentField, where = currentFile;
    deferred.push_back([this, at, field, where, work = std::move(work)] {
        current = at;
        currentField = field;
        currentFile = where;
        work();
    });
}

// Counts and logs without throwing, so the build goes on and the caller can check Errors
// afterwards.
void SceneBuilder::Error(std::string_view message) {
    ++errors;
    std::string text = currentFile.empty() ? file : currentFile;
    if (current) text += ": " + current->Path();
    if (!currentField.empty()) text += ": " + currentField;
    Log::Error(text + ": " + std::string(message));
}

// ---------------------------------------------------------------- Instantiate

GameObject* SceneBuilder::Instantiate(const Template& original, GameObject* parent, const glm::vec3* position,
                                      const glm::quat* rotation) {
    Scene& target = parent ? *parent->scene() : World::Current().ActiveScene();
    // Built detached first so no lifecycle runs on a half-made tree, then moved in and made live.
    Scene staging("instantiate");
    SceneBuilder builder(staging, "Resources/" + original.Path() + ".json");
    // With the template's own path in the chain, a reference to itself is refused at the first
    // nesting.
    builder.templateChain.push_back(original.Path());
    builder.AddObject(original.Root(), nullptr);
    builder.Step(1 << 30);
    builder.Finish();
    if (staging.roots.empty()) return nullptr;
    std::unique_ptr<GameObject> root = std::move(staging.roots.front());
    // Removes the entry left null by the move.
    staging.roots.clear();
    GameObject* made = root.get();
    made->parent_ = parent;
    if (parent) parent->children_.push_back(std::move(root));
    else target.roots.push_back(std::move(root));
    // The tree still points at staging, which is destroyed on return, so each object must be given
    // its new scene.
    made->SetSceneRecursive(&target);
    // Placed after the parent is set and before activation, so lifecycle code finds the object
    // where it belongs.
    if (position) made->transform().SetPosition(*position);
    if (rotation) made->transform().SetRotation(*rotation);
    // In a scene that is not live, or under an inactive parent, the tree is attached without being
    // activated here.
    if (target.IsLive() && made->activeInHierarchy()) World::Current().ActivateTree(*made);
    return made;
}

// Null position and rotation keep what the template's root says.
GameObject* Instantiate(const Template& original, GameObject* parent) {
    return SceneBuilder::Instantiate(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
    return SceneBuilder::Instantiate(original, parent, &position, &rotation);
}

}  // namespace engine
