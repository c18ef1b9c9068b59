// How the world asks for a scene file to be built, without knowing the file format: the content module
// (engine/content/SceneLoader.cpp) reads and builds scene files behind this.
#pragma once
#include <memory>
#include <string>

namespace engine {

class Scene;

/// A scene file being built into a scene, a few objects at a time so a large one can be spread over frames.
class SceneLoad {
public:
    virtual ~SceneLoad() = default;
    /// Creates up to `maxObjects` more objects; true when none are left.
    virtual bool Step(int maxObjects) = 0;
    virtual int Built() const = 0;
    virtual int Total() const = 0;
    /// Resolves the references between the objects; call once Step has returned true.
    virtual void Finish() = 0;
};

/// Reads and parses the scene file named `name` and queues its objects into `scene` (not yet live);
/// nullptr, with the reason logged, when the file cannot be read or is not a scene.
std::unique_ptr<SceneLoad> BeginSceneLoad(Scene& scene, const std::string& name);

}  // namespace engine
