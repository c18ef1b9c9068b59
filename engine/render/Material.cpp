// Loading body materials from text resources.
#include "engine/render/Material.h"

#include <map>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/JsonText.h"

namespace engine::render {

namespace {
/// Reads [r, g, b] or [r, g, b, a] with every channel in 0..1.
bool ReadColor(const nlohmann::json& j, glm::vec4& out) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    // Starts at 1 so that a three-channel colour comes out opaque: [0.2, 0.4, 0.6] gives (0.2,
    // 0.4, 0.6, 1).
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[static_cast<int>(i)] = j[i].get<float>();
        // Written as a negated range test so that NaN, which fails both comparisons, is rejected
        // too.
        if (!(c[static_cast<int>(i)] >= 0.0f && c[static_cast<int>(i)] <= 1.0f)) return false;
    }
    // Assigned only once every channel has passed, so a failed read leaves the caller's colour as
    // it was.
    out = c;
    return true;
}
}  // namespace

std::shared_ptr<const Material> Material::FromJson(const nlohmann::json& json, std::string_view source) {
    if (!json.is_object() || !json.contains("color")) {
        Log::Error("material " + std::string(source) + ": expected an object with a \"color\"");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->path = std::string(source);
    // Pairs each key with the field it fills in the new material; an absent key keeps the default
    // from the struct.
    struct { const char* key; glm::vec4* field; } fields[] = {
        {"color", &m->color}, {"lowerColor", &m->lowerColor}, {"skinColor", &m->skinColor},
        {"hairColor", &m->hairColor}, {"shoeColor", &m->shoeColor}};
    for (const auto& f : fields) {
        if (!json.contains(f.key)) continue;
        if (!ReadColor(json[f.key], *f.field)) {
            Log::Error("material " + std::string(source) + ": \"" + f.key + "\" must be 3 or 4 numbers from 0 to 1");
            return nullptr;
        }
    }
    return m;
}

std::shared_ptr<const Material> Material::Load(std::string_view path) {
    // Failures are cached too, so a broken file is reported once.
    static std::map<std::string, std::shared_ptr<const Material>, std::less<>> cache;
    // A hit may be a null pointer, the remembered result of a failed load. The transparent
    // comparator lets the lookup take the string_view without building a string.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const Material> material;
    if (auto text = Resources::LoadText(path)) {
        std::string error;
        auto json = ParseJson(*text, error);
        if (!json) Log::Error("material " + std::string(path) + ": " + error);
        else material = FromJson(*json, path);
    }
    // The cache's own reference keeps a material alive after its last user lets go, so later loads
    // of the same path share one object.
    cache.emplace(std::string(path), material);
    return material;
}

}  // namespace engine::render

namespace engine {
void FieldCodec<render::MaterialRef>::Read(const nlohmann::json& j, render::MaterialRef& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) return ctx.Error("expected a material path");
    out = render::Material::Load(j.get<std::string>());
    // Reported for every field that names a broken material, even when Load answers from its cache
    // and logs nothing; `out` is null by then.
    if (!out) ctx.Error("material \"" + j.get<std::string>() + "\" cannot be loaded");
}
}  // namespace engine
