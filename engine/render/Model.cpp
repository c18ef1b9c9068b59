// glTF 2.0 reading through tinygltf, and models on the GPU. glTF is right-handed (+Y up, +Z forward, -X right);
// the engine is left-handed with +X right, so every position and normal has its X negated, with the node
// transforms baked into the vertices first. Mirroring and changing handedness together leave a triangle's winding
// as seen on screen unchanged, so indices are kept in their order.
#include "engine/render/Model.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tiny_gltf.h>

#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Texture.h"

namespace engine::render {

namespace {

/// An accessor's elements, checked to lie inside their buffer.
struct Elements {
    // Points into the tinygltf model's own buffer, so an Elements must not outlive that model.
    const unsigned char* first = nullptr;
    // The stride is in bytes from one element to the next, so interleaved attributes are read in
    // place without unpacking.
    size_t stride = 0, count = 0;
    int componentType = 0, components = 0;
    bool normalized = false;

    // Reads one component as float whatever its storage. Neither the element nor the component is
    // range-checked here, so callers stay below `count` and `components`.
    float Component(size_t element, int c) const {
        const unsigned char* p = first + element * stride;
        // The argument serves only to choose the type to read. The bytes go through memcpy because
        // an element may start at an address that is not aligned for its type.
        auto read = [&](auto zero) {
            decltype(zero) v;
            std::memcpy(&v, p + c * sizeof v, sizeof v);
            return v;
        };
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: return read(0.0f);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? read(std::uint8_t{}) / 255.0f : read(std::uint8_t{});
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return normalized ? read(std::uint16_t{}) / 65535.0f : read(std::uint16_t{});
            // Signed types have one more negative step than positive ones: -128 / 127 is about
            // -1.008, so the result is clamped to -1.
            case TINYGLTF_COMPONENT_TYPE_BYTE: return normalized ? std::max(read(std::int8_t{}) / 127.0f, -1.0f) : read(std::int8_t{});
            case TINYGLTF_COMPONENT_TYPE_SHORT: return normalized ? std::max(read(std::int16_t{}) / 32767.0f, -1.0f) : read(std::int16_t{});
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return static_cast<float>(read(std::uint32_t{}));
            default: return 0.0f;
        }
    }
    // Vertex indices stay integers, since a float cannot hold each 32-bit value exactly. Anything
    // but a byte or short is read as four bytes, so ReadPrimitive checks the component type before
    // calling this.
    std::uint32_t Index(size_t element) const {
        const unsigned char* p = first + element * stride;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t v; std::memcpy(&v, p, 2); return v; }
            default: { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
        }
    }
};

/// Nullopt when the accessor is missing, of another type, sparse, or reaches past its buffer.
std::optional<Elements> Access(const tinygltf::Model& m, int index, int type) {
    // An index of -1 means the attribute or accessor is absent. Refusing it here lets callers pass
    // on the result of a failed lookup unchecked.
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) return std::nullopt;
    const tinygltf::Accessor& a = m.accessors[index];
    // A sparse accessor keeps replacement values outside its buffer view, which a plain pointer
    // and stride cannot express.
    if (a.type != type || a.sparse.isSparse || a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return std::nullopt;
    const tinygltf::BufferView& view = m.bufferViews[a.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) return std::nullopt;
    const auto& data = m.buffers[view.buffer].data;
    int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (componentSize <= 0 || components <= 0) return std::nullopt;
    size_t element = static_cast<size_t>(componentSize) * components;
    // A byteStride of 0 means tightly packed: a VEC3 of floats then advances by 3 * 4 = 12 bytes.
    size_t stride = view.byteStride ? view.byteStride : element;
    if (view.byteOffset + view.byteLength > data.size() || a.byteOffset > view.byteLength) return std::nullopt;
    // The last element needs its own bytes but not a full stride. With stride 32, three 12-byte
    // elements at offset 0 end at 2 * 32 + 12 = 76, not 96. A count of 0 is tested first because
    // count - 1 would wrap around.
    if (a.count > 0 && a.byteOffset + stride * (a.count - 1) + element > view.byteLength) return std::nullopt;
    return Elements{data.data() + view.byteOffset + a.byteOffset, stride, a.count, a.componentType, components, a.normalized};
}

// The node's transform relative to its parent. A full matrix takes precedence; otherwise each
// missing translation, rotation or scale counts as identity.
glm::mat4 NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        float f[16];
        for (int i = 0; i < 16; ++i) f[i] = static_cast<float>(n.matrix[i]);
        return glm::make_mat4(f);  // both column-major
    }
    // Built as translation * rotation * scale, so a vertex is scaled first and moved last: with
    // scale 2 and translation 5 along X, x = 1 ends at 7. Another order would let the scale
    // stretch the translation too.
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3) m = glm::translate(m, glm::vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF stores a quaternion as x, y, z, w while this glm constructor takes w first, hence
    // element 3 in front.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3) m = glm::scale(m, glm::vec3(n.scale[0], n.scale[1], n.scale[2]));
    return m;
}

// Brings 1 to 4 channels of 8 or 16 bits to RGBA8. An image it cannot convert comes back with
// empty `rgba`, which LoadGltf takes as "no texture".
ImageData ToRgba8(const tinygltf::Image& image) {
    ImageData out;
    int c = image.component, bytes = image.bits == 16 ? 2 : 1;
    size_t pixels = static_cast<size_t>(std::max(0, image.width)) * std::max(0, image.height);
    // The size check covers each byte the loop below reads, so `channel` needs no bounds test of
    // its own.
    if (pixels == 0 || c < 1 || c > 4 || (image.bits != 8 && image.bits != 16) || image.image.size() < pixels * c * bytes)
        return out;
    out.size = {image.width, image.height};
    out.rgba.resize(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
        auto channel = [&](int k) -> std::uint8_t {
            // 16-bit channels are stored in the machine's order; their high byte is the 8-bit value.
            if (bytes == 2) { std::uint16_t v; std::memcpy(&v, &image.image[(i * c + k) * 2], 2); return static_cast<std::uint8_t>(v >> 8); }
            return image.image[i * c + k];
        };
        std::uint8_t* px = &out.rgba[i * 4];
        // One or two channels mean grey, or grey and alpha, so the first is spread over red, green
        // and blue.
        if (c <= 2) px[0] = px[1] = px[2] = channel(0);
        else for (int k = 0; k < 3; ++k) px[k] = channel(k);
        // Alpha is the last channel of a 2- or 4-channel image. With 1 or 3 channels there is none
        // and the pixel is opaque.
        px[3] = c == 2 ? channel(1) : c == 4 ? channel(3) : 255;
    }
    return out;
}

/// One triangle primitive under `world` (glTF space) as a part in engine space; false (with `why`) to skip it.
bool ReadPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& prim, const glm::mat4& world, ModelPartData& part,
                   std::string& why) {
    // tinygltf leaves the mode at -1 when it is unset, and glTF's default is triangles.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) return why = "not triangles", false;
    auto attribute = [&](const char* name) { auto it = prim.attributes.find(name); return it == prim.attributes.end() ? -1 : it->second; };
    auto positions = Access(m, attribute("POSITION"), TINYGLTF_TYPE_VEC3);
    if (!positions || positions->count == 0) return why = "no readable POSITION", false;
    // The position count sets the vertex count. Normals or texture coordinates of another length
    // are dropped rather than read out of step with the positions.
    size_t n = positions->count;
    auto normals = Access(m, attribute("NORMAL"), TINYGLTF_TYPE_VEC3);
    if (normals && normals->count != n) normals.reset();

    // The fields below are overwritten only where the material says something valid; otherwise the
    // part keeps its defaults: white, lit, repeating and without an image.
    int texCoord = 0;
    if (prim.material >= 0 && prim.material < static_cast<int>(m.materials.size())) {
        const tinygltf::Material& mat = m.materials[prim.material];
        const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) part.baseColor = glm::vec4(f[0], f[1], f[2], f[3]);
        part.lit = mat.extensions.find("KHR_materials_unlit") == mat.extensions.end();
        int t = mat.pbrMetallicRoughness.baseColorTexture.index;
        if (t >= 0 && t < static_cast<int>(m.textures.size())) {
            const tinygltf::Texture& tex = m.textures[t];
            if (tex.source >= 0 && tex.source < static_cast<int>(m.images.size())) part.image = tex.source;
            if (tex.sampler >= 0 && tex.sampler < static_cast<int>(m.samplers.size()))
                part.repeat = m.samplers[tex.sampler].wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
            texCoord = mat.pbrMetallicRoughness.baseColorTexture.texCoord;
        }
    }
    // The material's texture names which coordinate set it uses, so this lookup has to come after
    // the material is read. Set 1, for example, is TEXCOORD_1.
    auto uvs = Access(m, attribute(("TEXCOORD_" + std::to_string(texCoord)).c_str()), TINYGLTF_TYPE_VEC2);
    if (uvs && uvs->count != n) uvs.reset();

    if (prim.indices >= 0) {
        auto idx = Access(m, prim.indices, TINYGLTF_TYPE_SCALAR);
        if (!idx || (idx->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                     idx->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                     idx->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
            return why = "unreadable indices", false;
        // Leftover indices that do not fill a triangle are ignored: with 8 indices the loop runs
        // at 0 and 3 and stops at 6, as 6 + 2 is not below 8.
        for (size_t i = 0; i + 2 < idx->count; i += 3) {
            std::uint32_t a = idx->Index(i), b = idx->Index(i + 1), c = idx->Index(i + 2);
            // Failing here leaves `part` half filled, so a caller must discard it when the result
            // is false.
            if (a >= n || b >= n || c >= n) return why = "an index past the last vertex", false;
            part.indices.insert(part.indices.end(), {a, b, c});
        }
    } else {
        // Without indices, each three vertices in a row form a triangle.
        for (unsigned i = 0; i + 2 < n; i += 3) part.indices.insert(part.indices.end(), {i, i + 1, i + 2});
    }
    if (part.indices.empty()) return why = "no triangles", false;

    // Normals need the inverse transpose to stay perpendicular under uneven scaling. With scale
    // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), whereas the plain matrix would tilt it
    // the wrong way. The 3x3 part leaves the translation out.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    part.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        MeshVertex& v = part.vertices[i];
        glm::vec3 p(positions->Component(i, 0), positions->Component(i, 1), positions->Component(i, 2));
        v.position = glm::vec3(world * glm::vec4(p, 1.0f));
        if (normals) {
            glm::vec3 nn(normals->Component(i, 0), normals->Component(i, 1), normals->Component(i, 2));
            nn = normalMatrix * nn;
            // A zero-length normal cannot be normalized without dividing by zero, so straight up
            // stands in for it.
            v.normal = glm::length(nn) > 0 ? glm::normalize(nn) : glm::vec3(0, 1, 0);
        }
        if (uvs) v.uv = {uvs->Component(i, 0), uvs->Component(i, 1)};
        // Mirrored after the node transforms, which are expressed in glTF space. Negating X before
        // them would apply their rotations and translations in the wrong space.
        v.position.x = -v.position.x;
        v.normal.x = -v.normal.x;
    }
    // This has to follow the loop above, because the order of the cross product assumes positions
    // that are already mirrored.
    if (!normals) {
        // Smooth normals from the triangles, area-weighted. Front faces wind counter-clockwise as seen, which in
        // left-handed space puts the outward normal along (c - a) x (b - a).
        for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
            MeshVertex &a = part.vertices[part.indices[t]], &b = part.vertices[part.indices[t + 1]], &c = part.vertices[part.indices[t + 2]];
            glm::vec3 face = glm::cross(c.position - a.position, b.position - a.position);
            // The cross product's length is twice the triangle's area, so leaving it unnormalized
            // is what gives larger faces more weight in the sum.
            a.normal += face, b.normal += face, c.normal += face;
        }
        // A vertex that no triangle uses, or whose faces cancel out, has no direction and gets
        // straight up.
        for (MeshVertex& v : part.vertices) v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
    }
    return true;
}

}  // namespace

// Parses the file, converts its images, then walks the chosen nodes and turns each mesh primitive
// into a part. A mesh used by several nodes is read once per use, since the transform is baked
// into the vertices.
std::optional<ModelData> LoadGltf(const std::filesystem::path& file, std::string_view node) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model m;
    std::string err, warn;
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    bool ok = false;
    auto bytes = AssetFiles::ReadFile(file);
    if (!bytes) {
        err = "no such file";
    } else {
        // From memory, so a model packed in a phone's package loads as one on disk; only .glb and embedded
        // buffers are shipped, so nothing else is opened beside it.
        const std::string base = file.parent_path().string();
        // An exception thrown while parsing ends in the same logged failure as an error the loader
        // reports itself.
        try {
            ok = ext == ".glb" ? loader.LoadBinaryFromMemory(&m, &err, &warn,
                                                             reinterpret_cast<const unsigned char*>(bytes->data()),
                                                             static_cast<unsigned>(bytes->size()), base)
                               : loader.LoadASCIIFromString(&m, &err, &warn, bytes->data(),
                                                            static_cast<unsigned>(bytes->size()), base);
        } catch (const std::exception& e) {
            err = e.what();
        }
    }
    if (!ok) {
        Log::Error("model " + file.string() + " cannot be read: " + (err.empty() ? "not a glTF 2.0 file" : err));
        return std::nullopt;
    }
    if (!warn.empty()) Log::Warning("model " + file.string() + ": " + warn);

    ModelData data;
    // Each image gets an entry even when its conversion fails, so the image indices in the
    // materials stay valid for `data.images`.
    for (const tinygltf::Image& image : m.images) data.images.push_back(ToRgba8(image));
    auto addMesh = [&](int meshIndex, const glm::mat4& world, const std::string& where) {
        // A node without a mesh carries -1 and is passed over silently; it may exist only to place
        // its children.
        if (meshIndex < 0 || meshIndex >= static_cast<int>(m.meshes.size())) return;
        const tinygltf::Mesh& mesh = m.meshes[meshIndex];
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            ModelPartData part;
            std::string why;
            if (!ReadPrimitive(m, mesh.primitives[p], world, part, why)) {
                Log::Warning("model " + file.string() + ": " + where + " mesh \"" + mesh.name + "\" primitive " +
                             std::to_string(p) + " skipped (" + why + ")");
                continue;
            }
            // Drops the reference to an image that could not be converted, so the part is drawn in
            // its base colour and no empty image is uploaded.
            if (part.image >= 0 && data.images[part.image].rgba.empty()) part.image = -1;
            data.parts.push_back(std::move(part));
        }
    };
    // A std::function, because the lambda has to call itself by name.
    std::function<void(int, const glm::mat4&, int)> visit = [&](int node, const glm::mat4& parent, int depth) {
        // A depth bound keeps a file whose nodes form a cycle from recursing forever.
        if (node < 0 || node >= static_cast<int>(m.nodes.size()) || depth > 64) return;
        const tinygltf::Node& n = m.nodes[node];
        glm::mat4 world = parent * NodeMatrix(n);
        addMesh(n.mesh, world, "node \"" + n.name + "\"");
        for (int child : n.children) visit(child, world, depth + 1);
    };
    if (!node.empty()) {
        // One node of the file in its own space: the object that draws it stands where the node stood.
        auto it = std::find_if(m.nodes.begin(), m.nodes.end(), [&](const tinygltf::Node& n) { return n.name == node; });
        if (it == m.nodes.end()) {
            Log::Error("model " + file.string() + " has no node \"" + std::string(node) + "\"");
            return std::nullopt;
        }
        // Identity replaces the node's own matrix, while its children still apply theirs relative
        // to it. The first node with a matching name is taken.
        addMesh(it->mesh, glm::mat4(1.0f), "node \"" + it->name + "\"");
        for (int child : it->children) visit(child, glm::mat4(1.0f), 1);
    } else if (!m.scenes.empty()) {
        // A missing or out-of-range default scene falls back to the first one.
        int scene = m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size()) ? m.defaultScene : 0;
        for (int node : m.scenes[scene].nodes) visit(node, glm::mat4(1.0f), 0);
    } else {
        // With no scene to place them, the meshes are each read once at the origin.
        for (size_t i = 0; i < m.meshes.size(); ++i) addMesh(static_cast<int>(i), glm::mat4(1.0f), "unplaced");
    }
    if (data.parts.empty()) {
        Log::Error("model " + file.string() + " has no triangles to draw");
        return std::nullopt;
    }
    return data;
}

// The part's remaining fields keep their defaults, which makes a built-in primitive white,
// untextured and lit.
Model::Model(const MeshData& single) {
    parts.push_back({std::make_unique<Mesh>(single.vertices, single.indices)});
    parts.back().data = single;
    Bound();
}

// Both constructors call this last, because it reads the CPU copies held in `parts`.
void Model::Bound() {
    // The box starts inside out, so the first vertex sets both corners. If there was none, `lo` is
    // still above `hi` and the box collapses to the origin.
    lo = glm::vec3(1e30f), hi = glm::vec3(-1e30f);
    for (const Part& part : parts)
        for (const MeshVertex& v : part.data.vertices) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
    if (lo.x > hi.x) lo = hi = glm::vec3(0.0f);
}

Model::Model(const ModelData& data) {
    // GL texture name per image, 0 while not uploaded. Parts that use the same image share one
    // texture, and unused images never reach the GPU.
    std::vector<unsigned> uploaded(data.images.size(), 0);
    for (const ModelPartData& p : data.parts) {
        Part part{std::make_unique<Mesh>(p.vertices, p.indices), p.baseColor, 0, p.lit, {p.vertices, p.indices}};
        if (p.image >= 0) {
            unsigned& id = uploaded[p.image];
            if (!id) {
                const ImageData& image = data.images[p.image];
                id = UploadTexture(image.rgba.data(), image.size, p.repeat);
                // Recorded once per upload rather than per part, so the destructor does not delete
                // a shared texture twice.
                textures.push_back(id);
            }
            part.texture = id;
        }
        parts.push_back(std::move(part));
    }
    Bound();
}

Model::~Model() {
    // Deleting textures needs the GL context to be current, so a model has to go before its
    // context does.
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
}

// The returned pointer belongs to the cache and stays valid as long as it does, since entries are
// not erased or replaced. Null means there is nothing to draw.
const Model* ModelCache::Get(const std::string& name) {
    auto it = models.find(name);
    if (it != models.end()) return it->second.get();
    std::unique_ptr<Model> model;
    // "Models/rifle.glb#Scope" draws only the node named Scope of the file.
    std::string file = name.substr(0, name.find('#'));
    // Without a '#', `file` is the whole name and `node` stays empty, which makes LoadGltf read
    // the whole scene.
    std::string node = file.size() < name.size() ? name.substr(file.size() + 1) : std::string();
    std::string ext = std::filesystem::path(file).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // Built-in names are compared whole and case-sensitively, whereas the file extension was
    // lowered first, so ".GLB" works too.
    if (name == "Cube") {
        model = std::make_unique<Model>(Mesh::CubeData());
    } else if (name == "Plane") {
        model = std::make_unique<Model>(Mesh::PlaneData());
    } else if (ext == ".glb" || ext == ".gltf") {
        if (auto data = LoadGltf(file, node)) model = std::make_unique<Model>(*data);
    } else {
        Log::Error("MeshRenderer: unknown mesh \"" + name +
                   "\" (built-in meshes: Cube, Plane; models: a .glb or .gltf file under assets/); it is not drawn");
    }
    // A failure is stored as null as well, so later calls find it above and neither read the file
    // nor log again.
    return (models[name] = std::move(model)).get();
}

}  // namespace engine::render
