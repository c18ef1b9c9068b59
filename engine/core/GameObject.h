// Scene objects: a name, tag, layer and activation, a transform, children and the components that give them behaviour.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Component;
class Scene;

class GameObject final : public Object {
public:
    /// A new active object, a root of the active scene or a child of `parent`.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;  ///< Index of a named layer (see Layers). [Limit: 0..31]

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Activating runs Awake (first time), OnEnable and queues Start; deactivating runs OnDisable and
    /// stops the routines of every component that goes inactive.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    /// Objects marked so move to the persistent scene and are kept across scene changes (roots only).
    void DontDestroyOnLoad();

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    /// Moves this object under `newParent` (nullptr: a root of its scene). Keeps the world pose when asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    /// "Child/Grandchild" below this object, inactive ones included.
    GameObject* FindChild(std::string_view path) const;
    /// Path from the root, "Root/Child/Grandchild".
    std::string Path() const;

    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(TypeRegistry::Of<T>()));
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) return t;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->IsDestroying()) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Searches of the active scene and the persistent objects.
    /// Find: by name, or by "Root/Child" path; active objects only.
    static GameObject* Find(std::string_view nameOrPath);
    /// By path from a root, inactive objects included (the automation driver's paths).
    static GameObject* FindPath(std::string_view path);
    static GameObject* FindGameObjectWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Scene;
    friend class SceneBuilder;
    GameObject(std::string name, Scene* scene);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);

    Transform transform_{*this};
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
};

/// Every object of the active scene and the persistent scene, depth first (active ones unless asked).
std::vector<GameObject*> AllGameObjects(bool includeInactive = false);

/// Every component of type T on the objects of the active scene and the persistent scene.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* object : AllGameObjects(includeInactive))
        for (T* t : object->GetComponents<T>())
            if (includeInactive || t->enabled()) out.push_back(t);
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

/// Creates a template's objects, as stored (an inactive root stays inactive), optionally at a given pose
/// and under a parent. Defined in engine/content.
class Template;
GameObject* Instantiate(const Template& original, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);

}  // namespace engine
