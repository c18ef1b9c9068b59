// Finding the assets folder and loading text resources and templates from it, cached by path.
#include "engine/content/Resources.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"

namespace engine {
namespace {

struct Cache {
    std::mutex mutex;
    std::filesystem::path root = "assets";
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
};

Cache& State() {
    static Cache cache;
    return cache;
}

bool SafeRelative(std::string_view path) {
    // Resource paths come from content files; they must stay inside Resources/.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::filesystem::path p{std::string(path)};
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void Resources::SetAssetsRoot(std::filesystem::path root) {
    std::lock_guard lock(State().mutex);
    State().root = std::move(root);
    State().texts.clear();
    State().templates.clear();
}

const std::filesystem::path& Resources::AssetsRoot() { return State().root; }

std::filesystem::path Resources::FindAssetsNear(const std::filesystem::path& executable) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(executable, ec).parent_path();
    for (int i = 0; i < 4 && !dir.empty(); ++i) {
        if (std::filesystem::is_directory(dir / "assets" / "Scenes", ec)) return dir / "assets";
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return {};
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
    std::filesystem::path base = AssetsRoot() / "Resources" / std::string(path);
    for (const char* ext : {".json", ".txt", ""}) {
        if (auto text = ReadFile(base.string() + ext)) {
            std::lock_guard lock(cache.mutex);
            cache.texts.emplace(std::string(path), *text);
            return text;
        }
    }
    Log::Error("text resource \"" + std::string(path) + "\" not found under " + (AssetsRoot() / "Resources").string());
    return std::nullopt;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    Cache& cache = State();
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.templates.find(path); it != cache.templates.end()) return it->second;
    }
    if (!SafeRelative(path)) {
        Log::Error("template path refused: \"" + std::string(path) + "\"");
        return nullptr;
    }
    std::filesystem::path file = AssetsRoot() / "Resources" / (std::string(path) + ".json");
    auto text = ReadFile(file);
    if (!text) {
        Log::Error("template \"" + std::string(path) + "\" not found: " + file.string());
        return nullptr;
    }
    std::string error;
    auto root = ParseJson(*text, error);
    if (!root || !root->is_object()) {
        Log::Error("template " + file.string() + " is not a valid JSON object" + (error.empty() ? "" : ": " + error));
        return nullptr;
    }
    auto result = std::make_shared<const Template>(std::string(path), std::move(*root));
    std::lock_guard lock(cache.mutex);
    cache.templates.emplace(std::string(path), result);
    return result;
}

std::filesystem::path Resources::ScenePath(std::string_view sceneName) {
    if (!SafeRelative(sceneName)) return AssetsRoot() / "Scenes" / "invalid-scene-name";
    return AssetsRoot() / "Scenes" / (std::string(sceneName) + ".json");
}

void Resources::ClearCache() {
    std::lock_guard lock(State().mutex);
    State().texts.clear();
    State().templates.clear();
}

void FieldCodec<TemplateRef>::Read(const nlohmann::json& j, TemplateRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    if (!j.is_string()) return ctx.Error("expected a template path");
    out.path = j.get<std::string>();
    out.asset = Resources::LoadTemplate(out.path);
    if (!out.asset) ctx.Error("template \"" + out.path + "\" cannot be loaded");
}

}  // namespace engine
