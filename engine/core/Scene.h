// A scene: a named set of root objects. The world has one active scene and one persistent scene.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    /// Live scenes run the lifecycle of their objects; a scene still being built does not.
    bool IsLive() const { return live; }
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t RootCount() const { return roots.size(); }

private:
    friend class GameObject;
    friend class World;
    friend class SceneBuilder;
    std::string name;
    bool live = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
