// The game's files: the assets folder, text resources and object templates by path, scene files by name.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldCodecFwd.h"

namespace engine {

class World;

/// A parsed object template (assets/Resources/PATH.json), shared by every Instantiate of it.
class Template {
public:
    Template(std::string path, nlohmann::json root);
    const std::string& Path() const { return path; }
    const nlohmann::json& Root() const { return *root; }

private:
    std::string path;
    std::shared_ptr<const nlohmann::json> root;  // held by pointer so this header needs no JSON library
};

/// A field that names a template by path ("Citizen/tall-l"); loaded when the scene is built.
struct TemplateRef {
    std::string path;
    std::shared_ptr<const Template> asset;
    explicit operator bool() const { return asset != nullptr; }
    const Template& operator*() const { return *asset; }
};

class Resources {
public:
    /// The assets folder (AssetFiles::SetRoot): set by the app (platform::FindAssetsFolder) or by tests;
    /// forgets what was cached from the previous one.
    static void SetAssetsRoot(std::filesystem::path root);
    static std::filesystem::path AssetsRoot();

    /// Text resource by path without extension ("levels-en" -> Resources/levels-en.json or .txt); nullopt and
    /// a logged error when missing. Cached.
    static std::optional<std::string> LoadText(std::string_view path);
    /// Object template by path; nullptr and a logged error when missing or not valid JSON. Cached while scenes
    /// use it: once the cache follows a world (Follow), a template that nothing else holds is forgotten when two
    /// switches of scene have passed without it being asked for, so a city's templates outlive the mission
    /// screen between two of its missions, and are dropped when a mission of another city has taken their place.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    /// Counts the scene switches of `world` for the template cache (once per world).
    static void Follow(World& world);
    /// A scene file's asset path, Scenes/NAME.json (a name that would leave Scenes/ gives a file that is never there).
    static std::string SceneAsset(std::string_view sceneName);
    /// Forgets cached resources (tests that write fixtures).
    static void ClearCache();
};

template <>
struct FieldCodec<TemplateRef> {
    static void Read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx);
};
}  // namespace engine
