// Reading a scene file and handing its objects to a builder.
#include "engine/content/SceneLoader.h"

#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"

namespace engine {

// Turns a scene name into a parsed JSON object and hands it to a builder that works in steps.
// BeginSceneLoad reads first and makes a loader only on success, so a missing or malformed file
// gives null before the scene is passed to any builder.
std::optional<nlohmann::json> SceneLoader::ReadSceneFile(const std::string& name) {
    const std::string asset = Resources::SceneAsset(name);
    const std::string path = AssetFiles::Describe(asset);
    auto text = AssetFiles::Read(asset);
    if (!text) {
        Log::Error("scene \"" + name + "\" not found: " + path);
        return std::nullopt;
    }
    std::string error;
    auto doc = ParseJson(*text, error);
    if (!doc || !doc->is_object()) {
        Log::Error("scene file " + path + " is not a valid JSON object" + (error.empty() ? "" : ": " + error));
        return std::nullopt;
    }
    return doc;
}

SceneLoader::SceneLoader(Scene& scene, const std::string& name, nlohmann::json doc)
    : document(std::move(doc)), builder(scene, "Scenes/" + name + ".json") {
    // Passes the member, not the moved-from parameter, because the builder keeps pointers into it.
    // The document is declared before the builder, so it is destroyed after it.
    builder.AddScene(document);
}

std::unique_ptr<SceneLoad> BeginSceneLoad(Scene& scene, const std::string& name) {
    auto doc = SceneLoader::ReadSceneFile(name);
    if (!doc) return nullptr;
    return std::make_unique<SceneLoader>(scene, name, std::move(*doc));
}

}  // namespace engine
