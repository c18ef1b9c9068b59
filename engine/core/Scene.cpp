// Scenes own their root objects.
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

// Builds a scene with its name and lists its roots, leaving out those already marked for
// destruction.
Scene::Scene(std::string name) : name(std::move(name)) {}

// Defined here because deleting the roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& root : roots)
        if (!root->IsDestroying()) out.push_back(root.get());
    return out;
}

}  // namespace engine
