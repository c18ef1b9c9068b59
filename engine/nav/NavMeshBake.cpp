// Baked navigation meshes: the source boxes read from a template, their hash, and the mesh file written and read.
#include "engine/core/Fnv.h"
#include "engine/nav/NavMeshBake.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/ShippedFiles.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSystem.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'L', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kVersion = 1;
/// A baked mesh bigger than this is refused as corrupt. [Limit: 64 MiB]
constexpr std::uint32_t kMaxDataSize = 64u << 20;
/// Nested templates deeper than this are not followed (a template that includes itself). [Limit: 16]
constexpr int kMaxTemplateDepth = 16;

struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t dataSize;
    std::uint64_t sourceHash;
    std::uint64_t dataHash;  ///< Detour trusts the counts inside a tile, so a damaged file must not reach it.
};
// The file is this header, then the tile as Detour lays it out in memory: 32-, 16- and 8-bit fields and floats,
// 4-byte aligned sections, 32-bit polygon references. That layout is the same on x86-64 and on a phone's arm64 or
// 32-bit arm processor, all little-endian; a big-endian machine would have to swap every field and is stopped here.
static_assert(std::endian::native == std::endian::little, "baked navigation meshes are little-endian");
static_assert(sizeof(Header) == 32, "the header is written as it is: no padding, on every processor");

glm::vec3 Vec3(const nlohmann::json& j, glm::vec3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    for (const auto& v : j)
        if (!v.is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

bool Active(const nlohmann::json& j, bool fallback, const char* key = "active") {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

struct Pose {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
};

/// Applies an object's "transform" on top of `local` (a template child's overrides replace its root's values).
void ReadLocal(const nlohmann::json& object, glm::vec3& position, glm::vec3& euler, glm::vec3& scale) {
    auto t = object.find("transform");
    if (t == object.end() || !t->is_object()) return;
    if (t->contains("position")) position = Vec3((*t)["position"], position);
    if (t->contains("rotation")) euler = Vec3((*t)["rotation"], euler);
    if (t->contains("scale")) scale = Vec3((*t)["scale"], scale);
}

Pose Child(const Pose& parent, glm::vec3 position, glm::vec3 euler, glm::vec3 scale) {
    glm::quat r = Transform::QuatFromEuler(euler);
    Pose p;
    p.matrix = parent.matrix * glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(r) *
               glm::scale(glm::mat4(1.0f), scale);
    p.rotation = parent.rotation * r;
    p.scale = parent.scale * scale;
    return p;
}

void Collect(const nlohmann::json& object, const Pose& parent, NavMeshGeometry& out, int depth);

/// An object's own sources and its children, once its pose is known.
void CollectBody(const nlohmann::json& object, const Pose& pose, NavMeshGeometry& out, int depth) {
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
        for (const auto& c : *comps) {
            if (!c.is_object() || c.value("type", nlohmann::json()) != "NavMeshSource" || !Active(c, true, "enabled")) continue;
            glm::vec3 center = Vec3(c.value("center", nlohmann::json()), glm::vec3(0.0f));
            glm::vec3 size = Vec3(c.value("size", nlohmann::json()), glm::vec3(1.0f));
            out.AddBox(glm::vec3(pose.matrix * glm::vec4(center, 1.0f)), size * glm::abs(pose.scale), pose.rotation);
        }
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (const auto& child : *kids) Collect(child, pose, out, depth);
}

void Collect(const nlohmann::json& object, const Pose& parent, NavMeshGeometry& out, int depth) {
    if (!object.is_object()) return;
    glm::vec3 position(0.0f), euler(0.0f), scale(1.0f);
    auto tpl = object.find("template");
    if (tpl == object.end()) {
        if (!Active(object, true)) return;  // an inactive object adds nothing
        ReadLocal(object, position, euler, scale);
        CollectBody(object, Child(parent, position, euler, scale), out, depth);
        return;
    }
    // A child standing for a template: the template's root, with the child's overrides of active and transform.
    if (!tpl->is_string() || depth >= kMaxTemplateDepth) return;
    auto asset = Resources::LoadTemplate(tpl->get<std::string>());
    if (!asset) return;
    const nlohmann::json& root = asset->Root();
    if (!Active(object, Active(root, true))) return;
    ReadLocal(root, position, euler, scale);
    ReadLocal(object, position, euler, scale);
    CollectBody(root, Child(parent, position, euler, scale), out, depth + 1);
}

std::uint64_t DataHash(const unsigned char* data, std::uint32_t size) {
    Fnv f;
    f.Bytes(data, size);
    return f.h;
}

}  // namespace

NavMeshGeometry NavMeshGeometryOfJson(const nlohmann::json& root) {
    NavMeshGeometry geometry;
    // The root's own transform counts like any other object's: Instantiate keeps it.
    Collect(root, Pose{}, geometry, 0);
    return geometry;
}

NavMeshGeometry NavMeshGeometryOfTemplate(const Template& original) { return NavMeshGeometryOfJson(original.Root()); }

std::uint64_t NavMeshSourceHash(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
    Fnv f;
    f.Int(kVersion);
    for (float v : {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope,
                    s.regionMinSize, s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError})
        f.Real(v);
    f.Int(static_cast<std::int64_t>(g.solids.size()));
    for (const auto& box : g.solids) {
        for (int i = 0; i < 3; ++i) f.Real(box.center[i]);
        for (int i = 0; i < 3; ++i) f.Real(box.halfSize[i]);
        // q and -q are the same rotation.
        glm::quat q = box.rotation.w < 0 ? -box.rotation : box.rotation;
        for (float v : {q.w, q.x, q.y, q.z}) f.Real(v);
    }
    // Loose triangles (not the faces of the boxes above) are part of the source too.
    f.Int(static_cast<std::int64_t>(g.vertices.size()));
    for (const auto& v : g.vertices)
        for (int i = 0; i < 3; ++i) f.Real(v[i]);
    for (std::uint32_t i : g.indices) f.Int(i);
    return f.h;
}

const char* ToString(BakedNavMeshStatus status) {
    switch (status) {
        case BakedNavMeshStatus::Loaded: return "loaded";
        case BakedNavMeshStatus::Missing: return "missing";
        case BakedNavMeshStatus::Stale: return "stale";
        case BakedNavMeshStatus::Unreadable: return "unreadable";
    }
    return "unknown";
}

bool SaveNavMesh(const std::filesystem::path& file, std::uint64_t sourceHash) {
    const dtNavMesh* mesh = NavSystem::Get().mesh();
    const dtMeshTile* tile = nullptr;
    for (int i = 0; mesh && i < mesh->getMaxTiles() && !tile; ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header && t->data) tile = t;
    if (!tile) {
        Log::Error("navigation mesh: nothing to bake into " + file.string());
        return false;
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.dataSize = static_cast<std::uint32_t>(tile->dataSize);
    header.sourceHash = sourceHash;
    header.dataHash = DataHash(tile->data, static_cast<std::uint32_t>(tile->dataSize));
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(tile->data), static_cast<std::size_t>(tile->dataSize));
    return platform::WriteBuiltFile(file, bytes);
}

BakedNavMeshStatus LoadNavMesh(const std::filesystem::path& file, std::uint64_t sourceHash) {
    const std::optional<std::string> bytes = AssetFiles::ReadFile(file);
    if (!bytes) return BakedNavMeshStatus::Missing;
    Header header{};
    if (bytes->size() >= sizeof header) std::memcpy(&header, bytes->data(), sizeof header);
    if (bytes->size() < sizeof header || std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
        header.dataSize == 0 || header.dataSize > kMaxDataSize)
        return BakedNavMeshStatus::Unreadable;
    if (header.sourceHash != sourceHash) return BakedNavMeshStatus::Stale;
    if (bytes->size() != sizeof header + header.dataSize) return BakedNavMeshStatus::Unreadable;
    auto* data = static_cast<unsigned char*>(dtAlloc(header.dataSize, DT_ALLOC_PERM));
    if (!data) return BakedNavMeshStatus::Unreadable;
    std::memcpy(data, bytes->data() + sizeof header, header.dataSize);
    if (DataHash(data, header.dataSize) != header.dataHash) {
        dtFree(data);
        return BakedNavMeshStatus::Unreadable;
    }
    // Detour checks the tile's own magic and version before it trusts the rest.
    dtNavMesh* mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, static_cast<int>(header.dataSize), DT_TILE_FREE_DATA))) {
        // A refused tile was never taken, so the data is still ours.
        if (mesh) dtFreeNavMesh(mesh);
        dtFree(data);
        return BakedNavMeshStatus::Unreadable;
    }
    NavSystem::Get().SetMesh(mesh);
    return BakedNavMeshStatus::Loaded;
}

std::filesystem::path BakedNavMeshFile(const std::string& path) {
    std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) return {};
    for (const auto& part : relative)
        if (part == ".." || part == ".") return {};
    return Resources::AssetsRoot() / "Resources" / (path + ".navmesh");
}

}  // namespace engine
