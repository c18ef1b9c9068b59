// Game objects: hierarchy, activation, components and the searches over the live scenes.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// Keeps the tree of game objects and searches it. An object is owned by a unique_ptr in its
// parent's children or, without a parent, in its scene's roots, so reparenting or changing scene
// means moving that pointer; the raw pointers handed out own nothing. Changes of activity compare
// activeInHierarchy before and after and tell the World only when it flips in a live scene.
// Searches gather the active scene's roots, then the persistent scene's, and visit parents before
// their children.
GameObject::GameObject(std::string name, Scene* scene) : name(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
    // Children go first, then our components: nothing here runs callbacks (World::DestroyNow does that).
    children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // A child joins its parent's scene even when another scene is active.
    Scene* scene = parent ? parent->scene_ : &World::Current().ActiveScene();
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), scene));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        scene->roots.push_back(std::move(object));
    }
    return raw;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Sampled before the flag changes. Switching on a child of an inactive parent gives false both
    // times, so the world hears nothing until the parent is activated.
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    if (!scene_ || !scene_->IsLive() || !World::Exists()) return;
    bool isActive = activeInHierarchy();
    if (!wasActive && isActive) World::Current().ActivateTree(*this);
    else if (wasActive && !isActive) World::Current().DeactivateTree(*this);
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    // A scene lists only roots, so a child cannot be kept without moving its whole tree.
    if (root != this) Log::Warning("DontDestroyOnLoad on " + Path() + " keeps its root " + root->name);
    World& world = World::Current();
    Scene* from = root->scene_;
    Scene* to = &world.PersistentScene();
    if (from == to || !from) return;
    auto it = std::find_if(from->roots.begin(), from->roots.end(), [root](const auto& p) { return p.get() == root; });
    if (it == from->roots.end()) return;
    // The two scenes differ here, so this push leaves the iterator into the old list valid. The
    // emptied slot is erased next.
    to->roots.push_back(std::move(*it));
    from->roots.erase(it);
    root->SetSceneRecursive(to);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too.
    // Either case would make a cycle that no scene owns.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("cannot parent " + Path() + " under its own descendant");
            return;
        }
    // Read these while the old parent is still linked; after the move they would be worked out
    // from the new one.
    glm::vec3 worldPos = transform_.position();
    glm::quat worldRot = transform_.rotation();
    glm::vec3 worldScale = transform_.lossyScale();
    bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Holds the object while it is in neither list. Erasing the slot without taking the pointer
    // first would delete this object in the middle of its own method.
    self = std::move(*it);
    from.erase(it);

    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(std::move(self));
        SetSceneRecursive(newParent->scene_);
    } else {
        scene_->roots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        glm::vec3 parentScale = newParent ? newParent->transform_.lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)  // a zero scale cannot be divided out; keep a mirrored parent's sign
            if (std::abs(parentScale[i]) < 1e-6f) parentScale[i] = std::copysign(1e-6f, parentScale[i]);
        // Divides per axis: a world scale of 2 under a parent scale of 4 gives a local scale of
        // 0.5.
        transform_.localScale = worldScale / parentScale;
    }
    if (scene_ && scene_->IsLive() && World::Exists()) {
        // A new parent alone can flip activity: an active object moved under an inactive one has
        // its tree deactivated.
        bool isActive = activeInHierarchy();
        if (!wasActive && isActive) World::Current().ActivateTree(*this);
        else if (wasActive && !isActive) World::Current().DeactivateTree(*this);
    }
}

GameObject* GameObject::FindChild(std::string_view path) const {
    // An empty path returns this object.
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : at->children_)
            if (child->name == part && !child->IsDestroying()) {
                // The first match at a level is final. With two children named "A", the path "A/B"
                // looks for "B" under the first one only.
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    // Recurses up to the root, giving names in the form "Root/Child/Leaf".
    return parent_ ? parent_->Path() + "/" + name : name;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("component type " + type.name + " cannot be created");
        return nullptr;
    }
    std::unique_ptr<Component> component = type.create();
    Component* raw = component.get();
    // Owner and type must be set before Attach, because the component's own methods dereference
    // them.
    raw->owner = this;
    raw->typeInfo = &type;
    components_.push_back(std::move(component));
    // In an inactive object the component is only stored here, and Attach is not called.
    if (scene_ && scene_->IsLive() && World::Exists() && activeInHierarchy()) World::Current().Attach(*raw);
    return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    // Exact types are tried first, so an exact match wins over a derived component added earlier.
    for (const auto& c : components_) {
        if (c->IsDestroying()) continue;
        if (c->typeInfo == &type) return c.get();
    }
    // A component of a derived type also answers for its base type.
    for (const auto& c : components_)
        if (!c->IsDestroying() && type.isInstance && type.isInstance(*c)) return c.get();
    return nullptr;
}

namespace {
void CollectRoots(std::vector<GameObject*>& out) {
    if (!World::Exists()) return;
    World& world = World::Current();
    for (GameObject* root : world.ActiveScene().GetRootGameObjects()) out.push_back(root);
    for (GameObject* root : world.PersistentScene().GetRootGameObjects()) out.push_back(root);
}

template <class F>
void Walk(GameObject& object, bool includeInactive, F&& visit) {
    // Returning here drops the whole subtree, so the children of a dying object are not visited,
    // nor those of an inactive one unless asked for. The visitor must not add or remove children,
    // since the loop below runs over the live list.
    if (object.IsDestroying()) return;
    if (!includeInactive && !object.activeSelf()) return;
    visit(object);
    for (const auto& child : object.children()) Walk(*child, includeInactive, visit);
}
}  // namespace

GameObject* GameObject::FindPath(std::string_view path) {
    std::vector<GameObject*> roots;
    CollectRoots(roots);
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    // Roots sharing a name are tried in turn until one contains the rest of the path.
    for (GameObject* root : roots) {
        if (root->name != head || root->IsDestroying()) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* found = FindPath(nameOrPath);
        // FindPath ignores activity, so the filter is applied to its one result; an inactive match
        // gives null.
        return found && found->activeInHierarchy() ? found : nullptr;
    }
    std::vector<GameObject*> roots;
    CollectRoots(roots);
    GameObject* result = nullptr;
    for (GameObject* root : roots) {
        Walk(*root, false, [&](GameObject& o) {
            // The walk has no early exit, so this test keeps the first match while the rest of the
            // tree is still visited.
            if (!result && o.name == nameOrPath) result = &o;
        });
        if (result) break;
    }
    return result;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> roots, out;
    CollectRoots(roots);
    for (GameObject* root : roots)
        Walk(*root, false, [&](GameObject& o) {
            if (o.tag == tag) out.push_back(&o);
        });
    return out;
}

GameObject* GameObject::FindGameObjectWithTag(std::string_view tag) {
    // Collects every match to return the first, so its cost is that of the full search.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// Objects being destroyed are left out even when inactive ones are included.
std::vector<GameObject*> AllGameObjects(bool includeInactive) {
    std::vector<GameObject*> roots, out;
    CollectRoots(roots);
    for (GameObject* root : roots) Walk(*root, includeInactive, [&](GameObject& o) { out.push_back(&o); });
    return out;
}

}  // namespace engine
