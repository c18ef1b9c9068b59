// Merging static scenery on the CPU (split long faces, cells, meshoptimizer's welding, simplifier and orderings), the
// hash of what a merge is made from, and the baked file. The file is raw little-endian data behind a header that
// carries both hashes; every count and index in it is checked before it is trusted.
#include "engine/core/Fnv.h"
#include "engine/render/StaticBatchBake.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include <meshoptimizer.h>

#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ShippedFiles.h"
#include "engine/render/Model.h"
#include "engine/render/SceneComponents.h"

namespace engine::render {

namespace {

/// Longest triangle edge kept whole, world units: light and fog are read at the corners, so a long face (the
/// ground, a tower's side) is split until fog between its corners looks as it would per pixel.
constexpr float kMaxEdge = 16.0f;
/// How far, in world units, the coarse copy of a cell may stray from the full one. Small enough that only faces
/// lying in one plane merge (the long faces split above, neighbouring pieces of ground), so a coarse cell keeps its
/// outline; what changes is only how finely fog is read across it.
constexpr float kCoarseError = 0.01f;
/// Overdraw optimiser's allowance: how much worse than the cache-optimal order it may make the vertex cache.
constexpr float kOverdrawThreshold = 1.05f;

constexpr char kMagic[8] = {'L', 'S', 'B', 'A', 'T', 'C', 'H', '1'};
constexpr std::uint32_t kVersion = 4;  // 4: the sun's visibility in a light map
/// A baked batch bigger than this is refused as corrupt. [Limit: 256 MiB]
constexpr std::uint64_t kMaxDataSize = 256ull << 20;
/// A texture's mesh name longer than this is refused as corrupt. [Limit: 1024 bytes]
constexpr std::uint32_t kMaxName = 1024;

struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t reserved;  ///< 0; keeps the hashes aligned.
    std::uint64_t sourceHash;
    std::uint64_t dataSize;
    std::uint64_t dataHash;
};
// The payload is written as it lies in memory (counts, 40-byte vertices, 32-bit indices, the light map's bytes), so
// the same bytes serve x86-64 and a phone's arm64 or 32-bit arm processor, all little-endian; a big-endian machine is
// stopped here.
static_assert(std::endian::native == std::endian::little, "baked batches are little-endian");
static_assert(sizeof(Header) == 40, "the header is written as it is: no padding, on every processor");

/// The payload's checksum: eight bytes a step, as a baked batch runs to megabytes and is read on every load.
std::uint64_t Checksum(const char* p, std::size_t n) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ n;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    return h;
}

std::uint8_t Unorm(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

BatchVertex Midpoint(const BatchVertex& a, const BatchVertex& b) {
    BatchVertex m = a;
    m.position = (a.position + b.position) * 0.5f;
    glm::vec3 n = a.normal + b.normal;
    m.normal = glm::length(n) > 0 ? glm::normalize(n) : a.normal;
    m.uv = (a.uv + b.uv) * 0.5f;
    for (int k = 0; k < 4; ++k) m.color[k] = static_cast<std::uint8_t>((a.color[k] + b.color[k] + 1) / 2);
    return m;
}

/// Adds triangle (a, b, c) of `vertices`, halved across its longest edge until no edge is longer than kMaxEdge.
template <class Out>
void Split(std::vector<BatchVertex>& vertices, unsigned a, unsigned b, unsigned c, int depth, Out&& out) {
    float ab = glm::distance(vertices[a].position, vertices[b].position);
    float bc = glm::distance(vertices[b].position, vertices[c].position);
    float ca = glm::distance(vertices[c].position, vertices[a].position);
    if (std::max({ab, bc, ca}) <= kMaxEdge || depth >= 16) return out(a, b, c);
    // Rotate so that (a, b) is the longest edge, keeping the winding.
    if (bc >= ab && bc >= ca) std::tie(a, b, c) = std::make_tuple(b, c, a);
    else if (ca >= ab && ca >= bc) std::tie(a, b, c) = std::make_tuple(c, a, b);
    BatchVertex m = Midpoint(vertices[a], vertices[b]);
    auto mi = static_cast<unsigned>(vertices.size());
    vertices.push_back(m);
    Split(vertices, a, mi, c, depth + 1, out);
    Split(vertices, mi, b, c, depth + 1, out);
}

/// Cache order, then an order that draws a cell's outer faces before the ones they hide.
void Order(std::vector<std::uint32_t>& list, const std::vector<BatchVertex>& vertices) {
    if (list.empty()) return;
    meshopt_optimizeVertexCache(list.data(), list.data(), list.size(), vertices.size());
    meshopt_optimizeOverdraw(list.data(), list.data(), list.size(), &vertices[0].position.x, vertices.size(),
                             sizeof(BatchVertex), kOverdrawThreshold);
}

/// The cell's triangles simplified with their outline held, so no crack opens against a neighbour drawn in full.
/// Works on the cell's own vertices: the simplifier's work and its error scale follow the cell, not the buffer.
/// `toLocal` is as long as `vertices`, all ~0u, and is left so.
std::vector<std::uint32_t> Coarse(const std::vector<std::uint32_t>& list, const std::vector<BatchVertex>& vertices,
                                  std::vector<std::uint32_t>& toLocal) {
    std::vector<std::uint32_t> global, local(list.size());
    std::vector<glm::vec3> positions;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::uint32_t& slot = toLocal[list[i]];
        if (slot == ~0u) {
            slot = static_cast<std::uint32_t>(global.size());
            global.push_back(list[i]);
            positions.push_back(vertices[list[i]].position);
        }
        local[i] = slot;
    }
    for (std::uint32_t g : global) toLocal[g] = ~0u;
    float scale = meshopt_simplifyScale(&positions[0].x, positions.size(), sizeof(glm::vec3));
    if (!(scale > 0)) return list;
    std::vector<std::uint32_t> out(list.size());
    std::size_t n = meshopt_simplify(out.data(), local.data(), local.size(), &positions[0].x, positions.size(),
                                     sizeof(glm::vec3), 0, kCoarseError / scale, meshopt_SimplifyLockBorder);
    out.resize(n);
    for (std::uint32_t& i : out) i = global[i];
    return out;
}

/// The mesh's content for the hash: built-in geometry by name, a file by its bytes.
void HashMesh(Fnv& f, const std::string& name) {
    f.Text(name);
    std::string file = name.substr(0, name.find('#'));
    if (name == "Cube" || name == "Plane") return;  // the name and the merge's version stand for the built-in data
    if (auto bytes = AssetFiles::ReadFile(file)) {
        f.Int(static_cast<std::int64_t>(bytes->size()));
        f.Bytes(bytes->data(), bytes->size());
    } else {
        f.Int(-1);
    }
}

/// A bounded reader over the payload: every read says whether the bytes were there.
struct Reader {
    const char* p;
    std::size_t left;
    template <class T>
    bool Get(T& v) {
        if (left < sizeof v) return false;
        std::memcpy(&v, p, sizeof v);
        p += sizeof v, left -= sizeof v;
        return true;
    }
    template <class T>
    bool Array(std::vector<T>& v, std::uint32_t n) {
        if (left / sizeof(T) < n) return false;
        v.resize(n);
        if (n) std::memcpy(v.data(), p, sizeof(T) * n);
        p += sizeof(T) * n, left -= sizeof(T) * n;
        return true;
    }
};

template <class T>
void Put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string Serialise(const StaticBatchData& data) {
    std::string out;
    Put(out, static_cast<std::uint32_t>(data.materials.size()));
    for (const BatchMaterial& m : data.materials) {
        Put(out, static_cast<std::uint8_t>(m.lit));
        Put(out, static_cast<std::uint32_t>(m.textureMesh.size()));
        out += m.textureMesh;
        Put(out, static_cast<std::int32_t>(m.texturePart));
        Put(out, static_cast<std::uint32_t>(m.vertices.size()));
        Put(out, static_cast<std::uint32_t>(m.indices.size()));
        out.append(reinterpret_cast<const char*>(m.vertices.data()), m.vertices.size() * sizeof(BatchVertex));
        out.append(reinterpret_cast<const char*>(m.indices.data()), m.indices.size() * sizeof(std::uint32_t));
    }
    Put(out, static_cast<std::uint32_t>(data.cells.size()));
    for (const BatchCell& c : data.cells) {
        Put(out, c.lo), Put(out, c.hi);
        Put(out, static_cast<std::uint32_t>(c.ranges.size()));
        for (const BatchRange& r : c.ranges) {
            Put(out, static_cast<std::int32_t>(r.material));
            Put(out, r.first), Put(out, r.count), Put(out, r.coarseFirst), Put(out, r.coarseCount);
            Put(out, r.charted), Put(out, r.coarseCharted);
        }
    }
    Put(out, static_cast<std::uint32_t>(data.light.width)), Put(out, static_cast<std::uint32_t>(data.light.height));
    Put(out, data.light.texel);
    out.append(reinterpret_cast<const char*>(data.light.texels.data()), data.light.texels.size());
    return out;
}

bool Within(std::uint32_t first, std::uint32_t count, std::size_t size) {
    return count % 3 == 0 && first <= size && count <= size - first;
}

/// False when the payload is cut short, runs on, or names a vertex, index or material that is not there.
bool Parse(const char* bytes, std::size_t size, StaticBatchData& data) {
    Reader in{bytes, size};
    std::uint32_t materials = 0;
    if (!in.Get(materials)) return false;
    for (std::uint32_t i = 0; i < materials; ++i) {
        BatchMaterial m;
        std::uint8_t lit = 0;
        std::uint32_t name = 0, vertices = 0, indices = 0;
        std::int32_t part = -1;
        std::vector<char> text;
        if (!in.Get(lit) || lit > 1 || !in.Get(name) || name > kMaxName || !in.Array(text, name) || !in.Get(part) ||
            part < -1 || !in.Get(vertices) || !in.Get(indices) || !in.Array(m.vertices, vertices) ||
            !in.Array(m.indices, indices))
            return false;
        m.lit = lit != 0;
        m.textureMesh.assign(text.begin(), text.end());
        m.texturePart = part;
        for (std::uint32_t index : m.indices)
            if (index >= vertices) return false;
        data.materials.push_back(std::move(m));
    }
    std::uint32_t cells = 0;
    if (!in.Get(cells)) return false;
    for (std::uint32_t i = 0; i < cells; ++i) {
        BatchCell c;
        std::uint32_t ranges = 0;
        if (!in.Get(c.lo) || !in.Get(c.hi) || !in.Get(ranges) || ranges > materials) return false;
        for (std::uint32_t r = 0; r < ranges; ++r) {
            BatchRange range;
            std::int32_t material = 0;
            if (!in.Get(material) || material < 0 || static_cast<std::uint32_t>(material) >= materials ||
                !in.Get(range.first) || !in.Get(range.count) || !in.Get(range.coarseFirst) || !in.Get(range.coarseCount) ||
                !in.Get(range.charted) || !in.Get(range.coarseCharted) || range.charted > range.count ||
                range.charted % 3 != 0 || range.coarseCharted > range.coarseCount || range.coarseCharted % 3 != 0)
                return false;
            range.material = material;
            std::size_t n = data.materials[material].indices.size();
            if (!Within(range.first, range.count, n) || !Within(range.coarseFirst, range.coarseCount, n)) return false;
            c.ranges.push_back(range);
        }
        data.cells.push_back(std::move(c));
    }
    std::uint32_t width = 0, height = 0;
    if (!in.Get(width) || !in.Get(height) || width > kLightMapMaxSize || height > kLightMapMaxSize ||
        (width == 0) != (height == 0) || !in.Get(data.light.texel) ||
        !in.Array(data.light.texels, width * height))
        return false;
    data.light.width = static_cast<int>(width), data.light.height = static_cast<int>(height);
    return in.left == 0;
}

}  // namespace

std::size_t StaticBatchData::Triangles() const {
    std::size_t n = 0;
    for (const BatchCell& c : cells)
        for (const BatchRange& r : c.ranges) n += r.count / 3;
    return n;
}

std::size_t StaticBatchData::CoarseTriangles() const {
    std::size_t n = 0;
    for (const BatchCell& c : cells)
        for (const BatchRange& r : c.ranges) n += r.coarseCount / 3;
    return n;
}

std::vector<SceneryPiece> SceneryUnder(const StaticGeometry& root) {
    std::vector<SceneryPiece> pieces;
    auto visit = [&](auto&& self, GameObject& object) -> void {
        if (!object.activeSelf()) return;
        if (&object != &root.gameObject())
            if (auto* nested = object.GetComponent<StaticGeometry>(); nested && nested->enabled()) return;  // its own batch
        for (MeshRenderer* mr : object.GetComponents<MeshRenderer>())
            if (mr->enabled()) pieces.push_back({mr->mesh, mr->transform().LocalToWorldMatrix(), mr->color, mr->lit});
        for (const auto& child : object.children()) self(self, *child);
    };
    visit(visit, root.gameObject());
    return pieces;
}

StaticBatchData MergeScenery(const std::vector<SceneryPiece>& pieces, float cellSize, const SceneryParts& partsOf,
                             const glm::vec3& sun) {
    cellSize = std::max(4.0f, cellSize);
    StaticBatchData data;
    // Per material: per cell (by the centre of each triangle) the triangles that fall in it.
    std::vector<std::map<std::pair<int, int>, std::vector<std::uint32_t>>> cellsOf;
    std::map<std::tuple<std::string, long long, bool>, int> materialIndex;
    std::map<std::string, std::vector<SceneryPart>> partsCache;
    for (const SceneryPiece& piece : pieces) {
        auto cached = partsCache.find(piece.mesh);
        if (cached == partsCache.end()) cached = partsCache.emplace(piece.mesh, partsOf(piece.mesh)).first;
        const std::vector<SceneryPart>& parts = cached->second;
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(piece.world)));
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const SceneryPart& part = parts[p];
            if (!part.data) continue;
            bool lit = piece.lit && part.lit;
            // Untextured materials of every mesh share one buffer; a texture belongs to its mesh.
            auto key = part.texture < 0 ? std::make_tuple(std::string(), -1LL, lit) : std::make_tuple(piece.mesh, part.texture, lit);
            auto [it, added] = materialIndex.try_emplace(key, static_cast<int>(data.materials.size()));
            if (added) {
                BatchMaterial m;
                m.lit = lit;
                if (part.texture >= 0) m.textureMesh = piece.mesh, m.texturePart = static_cast<int>(p);
                data.materials.push_back(std::move(m));
                cellsOf.emplace_back();
            }
            std::vector<BatchVertex>& vertices = data.materials[it->second].vertices;
            auto& cells = cellsOf[it->second];
            glm::vec4 c = piece.color * part.baseColor;
            auto base = static_cast<unsigned>(vertices.size());
            for (const MeshVertex& v : part.data->vertices) {
                glm::vec3 n = normalMatrix * v.normal;
                vertices.push_back({glm::vec3(piece.world * glm::vec4(v.position, 1.0f)),
                                    glm::length(n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0), v.uv,
                                    {Unorm(c.r), Unorm(c.g), Unorm(c.b), Unorm(c.a)}});
            }
            auto add = [&](unsigned i0, unsigned i1, unsigned i2) {
                glm::vec3 centre = (vertices[i0].position + vertices[i1].position + vertices[i2].position) / 3.0f;
                std::pair<int, int> cell{static_cast<int>(std::floor(centre.x / cellSize)),
                                         static_cast<int>(std::floor(centre.z / cellSize))};
                auto& list = cells[cell];
                list.insert(list.end(), {i0, i1, i2});
            };
            const auto& idx = part.data->indices;
            const std::size_t count = part.data->vertices.size();
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                if (idx[t] >= count || idx[t + 1] >= count || idx[t + 2] >= count) continue;
                Split(vertices, base + idx[t], base + idx[t + 1], base + idx[t + 2], 0, add);
            }
        }
    }
    if (glm::length(sun) > 0.0f) {
        std::vector<std::vector<std::vector<std::uint32_t>*>> lists(data.materials.size());
        for (std::size_t m = 0; m < data.materials.size(); ++m)
            for (auto& [where, list] : cellsOf[m]) lists[m].push_back(&list);
        data.light = BakeLightMap(data.materials, lists, sun);
    }
    std::map<std::pair<int, int>, int> cellIndex;
    for (std::size_t m = 0; m < data.materials.size(); ++m) {
        BatchMaterial& material = data.materials[m];
        auto& cells = cellsOf[m];
        // Weld identical corners (faces split beside each other share their midpoints), so the simplifier sees
        // connected surfaces and the vertex cache gets hits across triangles.
        std::vector<std::uint32_t> all;
        for (auto& [where, list] : cells) all.insert(all.end(), list.begin(), list.end());
        if (all.empty()) continue;
        std::vector<std::uint32_t> remap(material.vertices.size());
        std::size_t unique = meshopt_generateVertexRemap(remap.data(), all.data(), all.size(), material.vertices.data(),
                                                         material.vertices.size(), sizeof(BatchVertex));
        std::vector<BatchVertex> welded(unique);
        meshopt_remapVertexBuffer(welded.data(), material.vertices.data(), material.vertices.size(), sizeof(BatchVertex),
                                  remap.data());
        material.vertices = std::move(welded);
        for (auto& [where, list] : cells)
            for (std::uint32_t& i : list) i = remap[i];
        std::vector<std::uint32_t> toLocal(material.vertices.size(), ~0u);
        // Faces that read a chart first, those that read a shared block after them (see BatchRange::charted).
        auto charted = [&](std::vector<std::uint32_t>& triangles) {
            std::vector<std::uint32_t> reading, rest;
            for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
                const bool block = !data.light.Empty() && material.lit &&
                                   std::all_of(&triangles[t], &triangles[t] + 3, [&](std::uint32_t i) {
                                       return ReadsBlock(material.vertices[i].light, data.light);
                                   });
                (block ? rest : reading).insert((block ? rest : reading).end(), &triangles[t], &triangles[t] + 3);
            }
            const auto n = static_cast<std::uint32_t>(reading.size());
            reading.insert(reading.end(), rest.begin(), rest.end());
            triangles = std::move(reading);
            return n;
        };
        for (auto& [where, list] : cells) {
            std::vector<std::uint32_t> coarse = Coarse(list, material.vertices, toLocal);
            Order(list, material.vertices);
            const std::uint32_t chartedFull = charted(list);
            auto [it, added] = cellIndex.try_emplace(where, static_cast<int>(data.cells.size()));
            if (added) data.cells.emplace_back();
            BatchCell& cell = data.cells[it->second];
            for (std::uint32_t i : list) cell.lo = glm::min(cell.lo, material.vertices[i].position), cell.hi = glm::max(cell.hi, material.vertices[i].position);
            BatchRange range;
            range.material = static_cast<int>(m);
            range.first = static_cast<std::uint32_t>(material.indices.size());
            range.count = static_cast<std::uint32_t>(list.size());
            range.charted = chartedFull;
            material.indices.insert(material.indices.end(), list.begin(), list.end());
            if (coarse.size() < list.size()) {
                Order(coarse, material.vertices);
                range.coarseCharted = charted(coarse);
                range.coarseFirst = static_cast<std::uint32_t>(material.indices.size());
                range.coarseCount = static_cast<std::uint32_t>(coarse.size());
                material.indices.insert(material.indices.end(), coarse.begin(), coarse.end());
            } else {
                range.coarseFirst = range.first, range.coarseCount = range.count, range.coarseCharted = range.charted;
            }
            cell.ranges.push_back(range);
        }
        // Vertices in the order the triangles first use them; the coarse corners are a subset of the full ones.
        std::size_t used = meshopt_optimizeVertexFetch(material.vertices.data(), material.indices.data(),
                                                       material.indices.size(), material.vertices.data(),
                                                       material.vertices.size(), sizeof(BatchVertex));
        material.vertices.resize(used);
    }
    return data;
}

SceneryParts FileParts(std::vector<std::unique_ptr<MeshData>>& keep) {
    return [&keep](const std::string& name) {
        std::vector<SceneryPart> parts;
        if (name == "Cube" || name == "Plane") {
            keep.push_back(std::make_unique<MeshData>(name == "Cube" ? Mesh::CubeData() : Mesh::PlaneData()));
            parts.push_back({keep.back().get()});
            return parts;
        }
        std::string file = name.substr(0, name.find('#'));
        std::string node = file.size() < name.size() ? name.substr(file.size() + 1) : std::string();
        std::string ext = std::filesystem::path(file).extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".glb" && ext != ".gltf") {
            Log::Error("static batch: unknown mesh \"" + name + "\"; it is left out");
            return parts;
        }
        auto model = LoadGltf(file, node);
        if (!model) return parts;
        for (ModelPartData& p : model->parts) {
            keep.push_back(std::make_unique<MeshData>(MeshData{std::move(p.vertices), std::move(p.indices)}));
            parts.push_back({keep.back().get(), p.baseColor, p.lit, p.image});
        }
        return parts;
    };
}

ScenerySource SceneryOf(const std::vector<SceneryPiece>& pieces, float cellSize, const glm::vec3& sun) {
    ScenerySource source;
    Fnv f;
    f.Int(kVersion);
    for (float v : {std::max(4.0f, cellSize), kMaxEdge, kCoarseError, kOverdrawThreshold, kStreetTexel, kHighTexel,
                    kStreetBand, kShadowReach})
        f.Real(v);
    f.Int(kLightMapMaxSize), f.Int(kLightMapMips);
    const bool sunny = glm::length(sun) > 0.0f;
    f.Int(sunny);
    if (sunny) {
        const glm::vec3 d = glm::normalize(sun);
        for (int i = 0; i < 3; ++i) source.placements.push_back(d[i]);
    }
    f.Int(MESHOPTIMIZER_VERSION);
    f.Int(static_cast<std::int64_t>(pieces.size()));
    std::map<std::string, bool> meshes;
    source.placements.reserve(pieces.size() * ScenerySource::kPlacementFloats);
    for (const SceneryPiece& p : pieces) {
        f.Text(p.mesh);
        f.Int(p.lit);
        meshes[p.mesh] = true;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) source.placements.push_back(p.world[c][r]);
        for (int i = 0; i < 4; ++i) source.placements.push_back(p.color[i]);
    }
    for (const auto& [name, used] : meshes) HashMesh(f, name);
    source.hash = f.h;
    return source;
}

glm::vec3 BakedSun() {
    Light* light = FindObjectOfType<Light>();
    if (!light || !(light->intensity > 0.0f)) return glm::vec3(0.0f);
    return glm::normalize(light->transform().forward());
}

bool ScenerySource::Fits(const ScenerySource& baked) const {
    if (hash != baked.hash || placements.size() != baked.placements.size()) return false;
    for (std::size_t i = 0; i < placements.size(); ++i)
        if (!(std::abs(placements[i] - baked.placements[i]) <= 1e-3f + 1e-5f * std::abs(baked.placements[i]))) return false;
    return true;
}

const char* ToString(BakedBatchStatus status) {
    switch (status) {
        case BakedBatchStatus::Loaded: return "loaded";
        case BakedBatchStatus::Missing: return "missing";
        case BakedBatchStatus::Stale: return "stale";
        case BakedBatchStatus::Unreadable: return "unreadable";
    }
    return "unknown";
}

bool SaveStaticBatch(const std::filesystem::path& file, const StaticBatchData& data, const ScenerySource& source) {
    std::string payload;
    Put(payload, static_cast<std::uint32_t>(source.placements.size()));
    payload.append(reinterpret_cast<const char*>(source.placements.data()), source.placements.size() * sizeof(float));
    payload += Serialise(data);
    if (payload.size() > kMaxDataSize) {
        Log::Error("static batch: " + std::to_string(payload.size()) + " bytes is more than a baked batch may hold; " +
                   file.string() + " not written");
        return false;
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.sourceHash = source.hash;
    header.dataSize = payload.size();
    header.dataHash = Checksum(payload.data(), payload.size());
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += payload;
    return platform::WriteBuiltFile(file, bytes);
}

BakedBatchStatus LoadStaticBatch(const std::filesystem::path& file, const ScenerySource& source, StaticBatchData& out) {
    out = {};
    const std::optional<std::string> bytes = AssetFiles::ReadFile(file);
    if (!bytes) return BakedBatchStatus::Missing;
    Header header{};
    if (bytes->size() < sizeof header) return BakedBatchStatus::Unreadable;
    std::memcpy(&header, bytes->data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion || header.reserved != 0 ||
        header.dataSize > kMaxDataSize)
        return BakedBatchStatus::Unreadable;
    if (header.sourceHash != source.hash) return BakedBatchStatus::Stale;
    if (bytes->size() != sizeof header + header.dataSize) return BakedBatchStatus::Unreadable;
    const char* payload = bytes->data() + sizeof header;
    if (Checksum(payload, header.dataSize) != header.dataHash) return BakedBatchStatus::Unreadable;
    Reader in{payload, static_cast<std::size_t>(header.dataSize)};  // at most kMaxDataSize: fits a 32-bit size
    ScenerySource baked{header.sourceHash, {}};
    std::uint32_t placements = 0;
    if (!in.Get(placements) || !in.Array(baked.placements, placements)) return BakedBatchStatus::Unreadable;
    if (!source.Fits(baked)) return BakedBatchStatus::Stale;
    if (!Parse(in.p, in.left, out)) {
        out = {};
        return BakedBatchStatus::Unreadable;
    }
    return BakedBatchStatus::Loaded;
}

std::vector<BakedBatchCheck> CheckBakedBatches(GameObject& object) {
    std::vector<BakedBatchCheck> out;
    auto visit = [&](auto&& self, GameObject& o) -> void {
        if (!o.activeSelf()) return;
        for (StaticGeometry* g : o.GetComponents<StaticGeometry>()) {
            if (!g->enabled() || g->baked.empty()) continue;
            BakedBatchCheck check{o.Path(), g->baked, BakedBatchStatus::Unreadable};
            StaticBatchData data;
            if (std::filesystem::path file = BakedStaticBatchFile(g->baked); !file.empty())
                check.status = LoadStaticBatch(file, SceneryOf(SceneryUnder(*g), g->cellSize, BakedSun()), data);
            out.push_back(std::move(check));
        }
        for (const auto& child : o.children()) self(self, *child);
    };
    visit(visit, object);
    return out;
}

std::filesystem::path BakedStaticBatchFile(const std::string& path) {
    std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute() || path.find('\\') != std::string::npos) return {};
    for (const auto& part : relative)
        if (part == ".." || part == ".") return {};
    return Resources::AssetsRoot() / "Resources" / (path + ".batch");
}

}  // namespace engine::render
