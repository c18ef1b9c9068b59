// Text resources and templates by path, read through the asset seam (AssetFiles) and cached; templates only
// for as long as the scenes use them.
#include "engine/content/Resources.h"

#include <cstdint>
#include <map>
#include <mutex>

#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/JsonText.h"

namespace engine {

Template::Template(std::string path, nlohmann::json root)
    : path(std::move(path)), root(std::make_shared<const nlohmann::json>(std::move(root))) {}

namespace {

struct CachedTemplate {
    std::shared_ptr<const Template> asset;
    std::uint64_t lastAsked = 0;  ///< The scene change count when it was last asked for.
};

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, CachedTemplate, std::less<>> templates;
    std::uint64_t sceneChanges = 0;

    /// A city's environment is megabytes of parsed JSON: once no scene has asked for a template across two
    /// changes of scene (a mission, then the mission screen, then a mission elsewhere) and nothing holds it,
    /// it goes. Two, not one, because a mission's templates are asked for as it loads, before it is active.
    void SceneChanged() {
        std::lock_guard lock(mutex);
        ++sceneChanges;
        std::erase_if(templates, [this](const auto& entry) {
            return entry.second.lastAsked + 2 < sceneChanges && entry.second.asset.use_count() == 1;
        });
    }
};

Cache& State() {
    static Cache cache;
    return cache;
}

// Resource paths come from content files; they must stay inside Resources/.
bool SafeRelative(std::string_view path) { return AssetFiles::IsAssetPath(path); }

}  // namespace

void Resources::SetAssetsRoot(std::filesystem::path root) {
    std::lock_guard lock(State().mutex);
    AssetFiles::SetRoot(std::move(root));
    // The maps are keyed by path alone, so entries kept from the old root would answer for the new
    // one.
    State().texts.clear();
    State().templates.clear();
}

std::filesystem::path Resources::AssetsRoot() { return AssetFiles::Root(); }

void Resources::Follow(World& world) {
    world.AddFrameHook(FramePhase::SceneSwitched, [] { State().SceneChanged(); });
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    Cache& cache = State();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.texts.find(path); it != cache.texts.end()) return it->second;
    }
    if (!SafeRelative(path)) {
        Log::Error("text resource path refused: \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    const std::string base = "Resources/" + std::string(path);
    // The first match wins, so .json hides a .txt of the same name. A path with its own extension,
    // "notes.txt", is found last, after "notes.txt.json" and "notes.txt.txt".
    for (const char* ext : {".json", ".txt", ""}) {
        if (auto text = AssetFiles::Read(base + ext)) {
            std::lock_guard lock(cache.mutex);
            cache.texts.emplace(std::string(path), *text);
            return text;
        }
    }
    Log::Error("text resource \"" + std::string(path) + "\" not found under " + AssetFiles::Describe("Resources"));
    return std::nullopt;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    Cache& cache = State();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.templates.find(path); it != cache.templates.end()) {
            it->second.lastAsked = cache.sceneChanges;
            return it->second.asset;
        }
    }
    if (!SafeRelative(path)) {
        Log::Error("template path refused: \"" + std::string(path) + "\"");
        return nullptr;
    }
    const std::string asset = "Resources/" + std::string(path) + ".json";
    const std::string file = AssetFiles::Describe(asset);
    auto text = AssetFiles::Read(asset);
    if (!text) {
        Log::Error("template \"" + std::string(path) + "\" not found: " + file);
        return nullptr;
    }
    std::string error;
    auto root = ParseJson(*text, error);
    if (!root || !root->is_object()) {
        Log::Error("template " + file + " is not a valid JSON object" + (error.empty() ? "" : ": " + error));
        return nullptr;
    }
    auto result = std::make_shared<const Template>(std::string(path), std::move(*root));
    std::lock_guard lock(cache.mutex);
    cache.templates.insert_or_assign(std::string(path), CachedTemplate{result, cache.sceneChanges});
    return result;
}


std::string Resources::SceneAsset(std::string_view sceneName) {
    if (!SafeRelative(sceneName)) return "Scenes/invalid-scene-name.json";
    return "Scenes/" + std::string(sceneName) + ".json";
}

void Resources::ClearCache() {
    std::lock_guard lock(State().mutex);
    State().texts.clear();
    // Templates already handed out live on through their shared_ptr.
    State().templates.clear();
}

void FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        // Null is a valid way to clear the reference and reports no error.
        out = {};
        return;
    }
    if (!j.is_string()) return ctx.Error("expected a template path");
    out.path = j.get<std::string>();
    // The path is kept even when loading fails; the reference then tests as false.
    out.asset = Resources::LoadTemplate(out.path);
    if (!out.asset) ctx.Error("template \"" + out.path + "\" cannot be loaded");
}

}  // namespace engine
