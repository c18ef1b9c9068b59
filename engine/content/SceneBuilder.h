// Builds game objects from the scene and template format, without running their lifecycle: the caller
// makes them live afterwards. Can work a few objects at a time, for asynchronous scene loads.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/reflect/LoadContext.h"

namespace engine {

class GameObject;
class Scene;

/// Scene file: `{ "objects": [ object, ... ] }`. Object: `name`, optional `id`, `tag`, `layer` (name or number), `active`,
/// `transform` {position, rotation (Euler degrees), scale}, `components` [{ "type": ..., fields }],
/// `children` [object...]; or `{ "template": "Path", ...overrides of name, active, transform }`.
class SceneBuilder : public LoadContext {
public:
    /// How many templates may nest inside one another. [Limit: 16]
    static constexpr std::size_t kMaxTemplateDepth = 16;

    /// `file` names the source in error messages.
    SceneBuilder(Scene& scene, std::string file);
    ~SceneBuilder() override;

    /// Queues one object (a template root) under `parent`, or every object of a scene document.
    void AddObject(const nlohmann::json& object, GameObject* parent);
    void AddScene(const nlohmann::json& document);
    /// Creates up to `maxObjects` queued objects; true when none are left.
    bool Step(int maxObjects);
    /// Resolves references; call once Step has returned true.
    void Finish();
    int Built() const { return built; }
    int Total() const { return total; }
    int Errors() const { return errors; }
    /// The first object created from the first AddObject.
    GameObject* FirstRoot() const { return firstRoot; }

    static int CountObjects(const nlohmann::json& object);
    /// Instantiate of a template (see GameObject.h): built detached, then moved under `parent` and made live.
    static GameObject* Instantiate(const class Template& original, GameObject* parent, const glm::vec3* position,
                                   const glm::quat* rotation);

    // LoadContext
    GameObject* ResolveId(std::string_view id) override;
    void Defer(std::function<void()> work) override;
    void Error(std::string_view message) override;
    GameObject& Self() override { return *current; }

private:
    struct Work {
        const nlohmann::json* object;
        GameObject* parent;
        std::shared_ptr<const void> keepAlive;  ///< A template document this object comes from.
        std::string file;
    };
    void BuildOne(const Work& work);
    void ReadComponents(GameObject& object, const nlohmann::json& list, const std::string& file);

    Scene& scene;
    std::string file;
    std::vector<Work> stack;
    std::vector<std::function<void()>> deferred;
    std::unordered_map<std::string, GameObject*> ids;
    std::vector<std::shared_ptr<const void>> kept;
    GameObject* current = nullptr;
    GameObject* firstRoot = nullptr;
    std::string currentFile;
    std::string currentField;
    /// The templates this builder's objects are nested in, outermost first: a template met again inside
    /// itself is refused instead of recursing without end.
    std::vector<std::string> templateChain;
    int built = 0, total = 0, errors = 0;
};

}  // namespace engine
