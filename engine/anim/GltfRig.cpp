// Reading and writing rigs in glTF: accessors checked against their buffers, joints ordered parents first.
#include "engine/anim/GltfRig.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

#include <tiny_gltf.h>

#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"
#include "engine/platform/ShippedFiles.h"

namespace engine {

namespace {

using tinygltf::Model;

// Reflects across the plane x = 0, which turns glTF's handedness into the engine's. A reflection
// undoes itself, so Load and Save both use this pair, and anything passed through one way must
// pass through the other way too.
glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// The matching reflection of a rotation: turns about x stay as they are, while turns about y and z
// reverse. A quarter turn about y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707). The
// constructor takes w first.
glm::quat Mirror(glm::quat q) { return {q.w, q.x, -q.y, -q.z}; }

// Typed reads of accessors. Floats and Uints both go through Base, which does the bounds checks,
// and then convert element by element. `why` refers to the caller's string, so after a false the
// caller finds the reason there.
struct Reader {
    const Model& model;
    std::string& why;

    /// The bytes of element i of an accessor, checked against its buffer; nullptr (with `why`) when broken.
    const unsigned char* Base(int index, int components, std::size_t& stride, int& type, std::size_t& count) {
        // The checks follow the chain from accessor to buffer view to buffer, and each index is
        // tested before it is used to look up the next link.
        if (index < 0 || index >= static_cast<int>(model.accessors.size())) return Fail("an accessor index is out of range");
        const auto& a = model.accessors[index];
        if (a.sparse.isSparse) return Fail("sparse accessors are not supported");
        if (tinygltf::GetNumComponentsInType(a.type) != components) return Fail("an accessor has the wrong element type");
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) return Fail("a buffer view index is out of range");
        const auto& view = model.bufferViews[a.bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return Fail("a buffer index is out of range");
        const auto& buffer = model.buffers[view.buffer].data;
        int size = tinygltf::GetComponentSizeInBytes(a.componentType);
        if (size <= 0) return Fail("an accessor has an unknown component type");
        // A byteStride of zero means the elements are tightly packed, so the stride is then the
        // element's own size: 4 * 3 = 12 bytes for three floats.
        stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(size * components);
        std::size_t start = view.byteOffset + a.byteOffset;
        // The last element needs only its own bytes, not a whole stride. Ten three-float elements
        // at stride 16 need 16 * 9 + 12 = 156 bytes past the start. An empty accessor needs only
        // its start, and the test for zero also keeps count - 1 from wrapping round.
        std::size_t need = a.count ? start + stride * (a.count - 1) + static_cast<std::size_t>(size * components) : start;
        if (need > buffer.size() || need > view.byteOffset + view.byteLength + stride) return Fail("an accessor runs past its buffer");
        type = a.componentType;
        count = a.count;
        return buffer.data() + start;
    }
    // Keeps the first reason it is given and ignores later ones until the string is emptied. It
    // returns nullptr so that Base can report and leave in one statement.
    const unsigned char* Fail(const char* reason) {
        if (why.empty()) why = reason;
        return nullptr;
    }

    // Integers become fractions of their type's range, as glTF defines for normalised values: a
    // byte of 255 gives 1.0. The signed types reach one step further below zero than above, so
    // -128 / 127 is clamped to -1. Values wider than a byte are copied out with memcpy because the
    // pointer need not be aligned for them.
    static float Component(const unsigned char* p, int type) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: { float f; std::memcpy(&f, p, 4); return f; }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p / 255.0f;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t v; std::memcpy(&v, p, 2); return v / 65535.0f; }
            case TINYGLTF_COMPONENT_TYPE_BYTE: return std::max(static_cast<std::int8_t>(*p) / 127.0f, -1.0f);
            case TINYGLTF_COMPONENT_TYPE_SHORT: { std::int16_t v; std::memcpy(&v, p, 2); return std::max(v / 32767.0f, -1.0f); }
            default: return 0.0f;
        }
    }
    // Widens the three unsigned types to 32 bits without scaling. Uints refuses other types
    // beforehand, so the default is not reached through it.
    static std::uint32_t Unsigned(const unsigned char* p, int type) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t v; std::memcpy(&v, p, 2); return v; }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
            default: return 0;
        }
    }

    // Fills `out` with count * components floats, element after element, whatever the stride in
    // the file was. `out` is changed only once the accessor has passed its checks.
    bool Floats(int index, int components, std::vector<float>& out) {
        std::size_t stride, count;
        int type;
        const unsigned char* base = Base(index, components, stride, type, count);
        if (!base) return false;
        // Component has no conversion for 32-bit integers and would give zeros for them, so they
        // are refused here.
        if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT || type == TINYGLTF_COMPONENT_TYPE_INT) {
            why = "a float accessor holds integers";
            return false;
        }
        int size = tinygltf::GetComponentSizeInBytes(type);
        out.resize(count * components);
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < components; ++c) out[i * components + c] = Component(base + i * stride + c * size, type);
        return true;
    }
    // The integer counterpart of Floats, used for joint numbers and triangle indices. Signed and
    // float accessors are refused rather than reinterpreted.
    bool Uints(int index, int components, std::vector<std::uint32_t>& out) {
        std::size_t stride, count;
        int type;
        const unsigned char* base = Base(index, components, stride, type, count);
        if (!base) return false;
        if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
            type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
            why = "an index accessor is not unsigned";
            return false;
        }
        int size = tinygltf::GetComponentSizeInBytes(type);
        out.resize(count * components);
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < components; ++c) out[i * components + c] = Unsigned(base + i * stride + c * size, type);
        return true;
    }
};

// Returns false in every case, so a caller can log the problem and fail with a single return.
bool Broken(const std::filesystem::path& file, const std::string& why) {
    Log::Error("glTF " + file.string() + ": " + why);
    return false;
}

/// The nodes a node names as its lower levels of detail (MSFT_lod), in order; none when it has no such extension.
std::vector<int> LodIds(const tinygltf::Node& node) {
    // An entry that is not an integer is kept as -1 instead of being skipped. The list keeps its
    // length, and ReadLowerDetail then rejects that level by its range check.
    std::vector<int> ids;
    auto it = node.extensions.find("MSFT_lod");
    if (it == node.extensions.end() || !it->second.Has("ids") || !it->second.Get("ids").IsArray()) return ids;
    const tinygltf::Value& list = it->second.Get("ids");
    for (std::size_t i = 0; i < list.ArrayLen(); ++i)
        ids.push_back(list.Get(static_cast<int>(i)).IsInt() ? list.Get(static_cast<int>(i)).GetNumberAsInt() : -1);
    return ids;
}

/// The body's lower levels of detail: each level's mesh must draw the body's own vertices (the same POSITION
/// accessor, primitive by primitive). A level that does not is reported and all are dropped, so the renderer makes
/// its own; the body itself still loads.
void ReadLowerDetail(const Model& model, const tinygltf::Node& body, const std::vector<std::uint32_t>& bases,
                     const std::filesystem::path& file, Reader& read, SkinnedMesh& mesh) {
    const auto& bodyPrims = model.meshes[body.mesh].primitives;
    std::vector<int> ids = LodIds(body);
    const auto vertices = static_cast<std::uint32_t>(mesh.positions.size());
    for (std::size_t l = 0; l < ids.size(); ++l) {
        // Clears the levels already accepted as well as the current one, so the mesh ends up with
        // either all its levels or none. Callers return straight after it, which ends the whole
        // read.
        auto drop = [&](const std::string& why) {
            Log::Warning("glTF " + file.string() + ": level of detail " + std::to_string(l + 1) + " " + why +
                         "; the body's levels of detail are made when it is drawn");
            mesh.lowerDetail.clear();
        };
        int id = ids[l];
        if (id < 0 || id >= static_cast<int>(model.nodes.size()) || model.nodes[id].mesh < 0 ||
            model.nodes[id].mesh >= static_cast<int>(model.meshes.size()))
            return drop("names no node with a mesh");
        const auto& prims = model.meshes[model.nodes[id].mesh].primitives;
        if (prims.size() != bodyPrims.size()) return drop("has other primitives than the body");
        std::vector<std::uint32_t> level;
        for (std::size_t p = 0; p < prims.size(); ++p) {
            // Accessor numbers are compared, not vertex data: a level with its own copy of
            // identical positions is still rejected, because its indices would refer to that other
            // copy.
            auto position = [](const tinygltf::Primitive& prim) {
                auto it = prim.attributes.find("POSITION");
                return it == prim.attributes.end() ? -1 : it->second;
            };
            if (position(prims[p]) != position(bodyPrims[p]) || p >= bases.size()) return drop("does not use the body's vertices");
            std::vector<std::uint32_t> indices;
            std::string& why = read.why;
            // Fail keeps an earlier reason, so the string is emptied first to let the warning
            // quote this read.
            why.clear();
            if (prims[p].indices < 0 || !read.Uints(prims[p].indices, 1, indices)) return drop(why.empty() ? "has no readable triangles" : "has no readable triangles (" + why + ")");
            // A primitive's vertices run from its base up to the next primitive's base, or to the
            // end of the mesh for the last one. With bases 0 and 100 and 160 vertices, the second
            // primitive accepts indices 0 to 59, and its index 5 becomes vertex 105.
            std::uint32_t end = p + 1 < bases.size() ? bases[p + 1] : vertices;
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                for (std::size_t k = 0; k < 3; ++k)
                    if (indices[i + k] >= end - bases[p]) return drop("has an index out of range");
                // The mirror turns the winding, as for the body.
                for (std::uint32_t k : {indices[i], indices[i + 2], indices[i + 1]}) level.push_back(bases[p] + k);
            }
        }
        if (level.empty()) return drop("has no triangles");
        mesh.lowerDetail.push_back(std::move(level));
    }
}

}  // namespace

// Builds everything in a local Rig and moves it to `out` at the very end, so a failed load leaves
// `out` as it was. The order matters: joints come first because vertices and animation channels
// are translated to joint numbers, then the body, then its lower levels, which index the body's
// finished vertex list.
bool GltfRig::Load(const std::filesystem::path& file, Rig& out) {
    Model model;
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    bool binary = file.extension() == ".glb";
    auto bytes = AssetFiles::ReadFile(file);
    if (!bytes) return Broken(file, "cannot be read");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    const auto size = static_cast<unsigned>(bytes->size());
    // The parent directory is passed so that tinygltf can resolve buffers kept in files beside
    // this one.
    bool ok = binary ? loader.LoadBinaryFromMemory(&model, &err, &warn, data, size, file.parent_path().string())
                     : loader.LoadASCIIFromString(&model, &err, &warn, bytes->data(), size, file.parent_path().string());
    if (!ok) return Broken(file, err.empty() ? "cannot be read" : err);
    if (model.skins.empty()) return Broken(file, "no skin");
    const tinygltf::Skin& skin = model.skins[0];
    const int nodeCount = static_cast<int>(model.nodes.size());
    // Vertices store joint numbers in eight bits, so the count has to be bounded before any number
    // is narrowed.
    if (skin.joints.empty() || skin.joints.size() > 255) return Broken(file, "the skin has no joints or more than 255");

    // Joints in an order where every parent comes before its children.
    std::vector<int> parentOf(nodeCount, -1);
    // glTF lists only children, so the links are inverted here to let the joint walk go upwards.
    // Child numbers that name no node are ignored.
    for (int n = 0; n < nodeCount; ++n)
        for (int c : model.nodes[n].children)
            if (c >= 0 && c < nodeCount) parentOf[c] = n;
    // Its keys are the nodes that are joints; visit uses them to tell joints from ordinary nodes
    // among the ancestors.
    std::map<int, int> skinIndexOfNode;
    for (std::size_t i = 0; i < skin.joints.size(); ++i) {
        int node = skin.joints[i];
        if (node < 0 || node >= nodeCount) return Broken(file, "a joint names no node");
        skinIndexOfNode[node] = static_cast<int>(i);
    }
    Rig rig;
    std::map<int, int> jointOfNode;
    // Adds a node's nearest joint ancestor before the node itself, recursing as far up as needed,
    // so the parent's number already exists when AddJoint wants it. Nodes between the two that are
    // not joints are stepped over. It returns false only for a cycle.
    std::function<bool(int, int)> visit = [&](int node, int depth) -> bool {
        // A joint may already have been added as another joint's ancestor, or be listed twice in
        // the skin; either way it is added once.
        if (jointOfNode.count(node)) return true;
        if (depth > nodeCount) return false;  // a cycle
        int parent = parentOf[node];
        while (parent >= 0 && !skinIndexOfNode.count(parent)) parent = parentOf[parent];
        if (parent >= 0 && !visit(parent, depth + 1)) return false;
        const tinygltf::Node& n = model.nodes[node];
        glm::vec3 t(0.0f);
        glm::quat r(1, 0, 0, 0);
        if (n.translation.size() == 3) t = {n.translation[0], n.translation[1], n.translation[2]};
        // glTF stores a quaternion as x, y, z, w, while this constructor takes w first, hence the
        // index 3 in front. The file's {0, 0, 0, 1} becomes the identity.
        if (n.rotation.size() == 4) r = glm::normalize(glm::quat(n.rotation[3], n.rotation[0], n.rotation[1], n.rotation[2]));
        if (!n.matrix.empty()) Log::Warning("glTF " + file.string() + ": joint \"" + n.name + "\" has a matrix; its rest pose is taken as identity");
        jointOfNode[node] = rig.skeleton.AddJoint(n.name, parent >= 0 ? jointOfNode[parent] : -1, Mirror(t), Mirror(r));
        return true;
    };
    for (int node : skin.joints)
        if (!visit(node, 0)) return Broken(file, "the node hierarchy has a cycle");
    // JOINTS_0 holds positions in skin.joints, whose order need not put parents first, so this
    // table translates them to skeleton joints. If the skin lists nodes 5 and 3 and 3 is the
    // parent of 5, node 3 is added first and the table reads {1, 0}.
    std::vector<int> jointOfSkinIndex(skin.joints.size());
    for (std::size_t i = 0; i < skin.joints.size(); ++i) jointOfSkinIndex[i] = jointOfNode[skin.joints[i]];

    std::string why;
    Reader read{model, why};
    // The body is the node wearing the skin that names lower levels of detail, or else the last one wearing it that
    // is not itself named as a level.
    std::vector<int> lodIds;
    for (const auto& n : model.nodes)
        for (int id : LodIds(n)) lodIds.push_back(id);
    const tinygltf::Node* meshNode = nullptr;
    for (int i = 0; i < nodeCount; ++i) {
        const auto& n = model.nodes[i];
        // Only skin 0 was read above, so a node wearing another skin cannot be the body. The mesh
        // number is checked here because it is used as an index below without another test.
        if (n.skin != 0 || n.mesh < 0 || n.mesh >= static_cast<int>(model.meshes.size())) continue;
        bool top = !LodIds(n).empty();
        if (top || (std::find(lodIds.begin(), lodIds.end(), i) == lodIds.end() && !(meshNode && !LodIds(*meshNode).empty())))
            meshNode = &n;
        // The first node that names levels settles the choice; otherwise the loop runs on and a
        // later plain candidate replaces an earlier one.
        if (top) break;
    }
    if (!meshNode) return Broken(file, "no mesh uses the skin");
    SkinnedMesh& mesh = rig.mesh;
    std::vector<std::uint32_t> bases;  ///< Where each primitive's vertices start, to read the lower levels.
    for (const auto& prim : model.meshes[meshNode->mesh].primitives) {
        // A mode of -1 is tinygltf's mark for one that was never set, and glTF's default is
        // triangles.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
        auto attr = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        std::vector<float> pos, weights;
        std::vector<std::uint32_t> joints, indices;
        if (!read.Floats(attr("POSITION"), 3, pos) || !read.Uints(attr("JOINTS_0"), 4, joints) ||
            !read.Floats(attr("WEIGHTS_0"), 4, weights))
            return Broken(file, "a primitive's positions or skin weights: " + why);
        std::size_t n = pos.size() / 3;
        // Three floats make a position, while joints and weights come in fours: 300 position
        // floats mean 100 vertices and so 400 values in each of the others. The loop below relies
        // on this when it indexes all three by vertex.
        if (joints.size() / 4 != n || weights.size() / 4 != n) return Broken(file, "a primitive's attributes differ in length");
        if (prim.indices >= 0) {
            if (!read.Uints(prim.indices, 1, indices)) return Broken(file, "a primitive's indices: " + why);
        } else {
            // Without an index list, glTF takes the vertices in order, three to a triangle.
            for (std::uint32_t i = 0; i < n; ++i) indices.push_back(i);
        }
        // All primitives share one vertex list, so each one's local indices are shifted by the
        // number of vertices that came before it.
        auto base = static_cast<std::uint32_t>(mesh.positions.size());
        bases.push_back(base);
        for (std::size_t v = 0; v < n; ++v) {
            mesh.positions.push_back(Mirror(glm::vec3(pos[v * 3], pos[v * 3 + 1], pos[v * 3 + 2])));
            std::array<std::uint8_t, 4> j{};
            glm::vec4 w(weights[v * 4], weights[v * 4 + 1], weights[v * 4 + 2], weights[v * 4 + 3]);
            for (int k = 0; k < 4; ++k) {
                std::uint32_t s = joints[v * 4 + k];
                // A joint number outside the skin loses its weight and leaves its slot at joint 0,
                // where a zero weight has no pull. For the others the narrowing cast fits, since
                // there are at most 255 joints.
                if (s >= jointOfSkinIndex.size()) w[k] = 0;
                else j[k] = static_cast<std::uint8_t>(jointOfSkinIndex[s]);
            }
            mesh.joints.push_back(j);
            mesh.weights.push_back(w);
        }
        // The mirror turns the winding: swap two corners to keep faces facing out.
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            // Checked against this primitive's own count before the base is added; afterwards a
            // bad index could pass as a vertex of another primitive.
            if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) return Broken(file, "an index is out of range");
            for (std::uint32_t k : {indices[i], indices[i + 2], indices[i + 1]}) mesh.indices.push_back(base + k);
        }
    }
    if (mesh.indices.empty()) return Broken(file, "the skinned mesh has no triangles");
    // Needs the finished skeleton and the complete vertex list, so it follows both.
    mesh.Bind(rig.skeleton);
    ReadLowerDetail(model, *meshNode, bases, file, read, mesh);

    for (const auto& anim : model.animations) {
        AnimationClip clip;
        clip.name = anim.name;
        // glTF animates translation and rotation through separate channels, while the clip keeps
        // one JointChannel per joint. This map finds the channel a joint already has, so both
        // kinds of key land in it.
        std::map<int, std::size_t> channelOfJoint;
        for (const auto& ch : anim.channels) {
            // Channels aimed at nodes that are not joints are passed over, as are targets other
            // than translation and rotation just below. The rest of the clip still loads.
            auto joint = jointOfNode.find(ch.target_node);
            if (joint == jointOfNode.end() || ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size())) continue;
            bool isT = ch.target_path == "translation", isR = ch.target_path == "rotation";
            if (!isT && !isR) continue;
            const auto& sampler = anim.samplers[ch.sampler];
            std::vector<float> times, values;
            int comps = isT ? 3 : 4;
            if (!read.Floats(sampler.input, 1, times) || !read.Floats(sampler.output, comps, values))
                return Broken(file, "animation \"" + anim.name + "\": " + why);
            // Cubic splines store in-tangent, value, out-tangent per key: the values alone give a linear curve.
            std::size_t per = sampler.interpolation == "CUBICSPLINE" ? 3 : 1;
            // A spline stores three values per key: ten rotation keys give 120 floats, which is 30
            // values for 10 * 3. The indexing below depends on this match.
            if (values.size() / comps != times.size() * per) return Broken(file, "animation \"" + anim.name + "\": key counts differ");
            auto [it, added] = channelOfJoint.try_emplace(joint->second, clip.channels.size());
            if (added) clip.channels.push_back(JointChannel{joint->second, {}, {}, {}, {}});
            JointChannel& c = clip.channels[it->second];
            for (std::size_t k = 0; k < times.size(); ++k) {
                // For splines this skips the in-tangent to reach the value itself. Key 2 of a
                // rotation spline starts at float (2 * 3 + 1) * 4 = 28; in a linear track it
                // starts at 2 * 4 = 8.
                const float* v = &values[(k * per + (per == 3 ? 1 : 0)) * comps];
                if (isT) {
                    c.translationTimes.push_back(times[k]);
                    c.translations.push_back(Mirror(glm::vec3(v[0], v[1], v[2])));
                } else {
                    c.rotationTimes.push_back(times[k]);
                    c.rotations.push_back(Mirror(glm::normalize(glm::quat(v[3], v[0], v[1], v[2]))));
                }
                // The clip lasts until the latest key of any channel that was read.
                clip.duration = std::max(clip.duration, times[k]);
            }
        }
        rig.clips.push_back(std::move(clip));
    }
    out = std::move(rig);
    return true;
}

namespace {

/// Appends data to the one buffer and returns a new accessor over it.
struct Writer {
    Model& model;
    // `bytes` is the size of the whole block and `count` the number of elements, not of
    // components. The view's stride stays zero, so the data must be tightly packed. The model must
    // already have its first buffer.
    int Add(const void* data, std::size_t bytes, int componentType, int type, std::size_t count,
            std::vector<double> min = {}, std::vector<double> max = {}) {
        auto& buffer = model.buffers[0].data;
        while (buffer.size() % 4) buffer.push_back(0);
        tinygltf::BufferView view;
        view.buffer = 0;
        // Taken after the padding, so each block starts on a multiple of four, which suits every
        // component type written here: a buffer of 10 bytes grows to 12 and the new block starts
        // there.
        view.byteOffset = buffer.size();
        view.byteLength = bytes;
        const auto* p = static_cast<const unsigned char*>(data);
        buffer.insert(buffer.end(), p, p + bytes);
        model.bufferViews.push_back(view);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
        a.componentType = componentType;
        a.type = type;
        a.count = count;
        a.minValues = std::move(min);
        a.maxValues = std::move(max);
        model.accessors.push_back(a);
        return static_cast<int>(model.accessors.size()) - 1;
    }
};

}  // namespace

// Lays the nodes out as joints first, then the body, then its lower levels. A joint's number is
// therefore also its node number and its place in the skin, and the child lists, vertex joints and
// animation targets are written without translation.
bool GltfRig::Save(const Rig& rig, const std::filesystem::path& file) {
    Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Longshot";
    model.buffers.resize(1);
    Writer w{model};
    const Skeleton& sk = rig.skeleton;
    const int jointCount = static_cast<int>(sk.joints.size());

    tinygltf::Scene scene;
    for (int j = 0; j < jointCount; ++j) {
        tinygltf::Node n;
        n.name = sk.joints[j].name;
        glm::vec3 t = Mirror(sk.joints[j].bindTranslation);
        glm::quat r = Mirror(sk.joints[j].bindRotation);
        n.translation = {t.x, t.y, t.z};
        n.rotation = {r.x, r.y, r.z, r.w};
        model.nodes.push_back(n);
    }
    // A second pass, once every joint has its node, links children to parents. Joints without a
    // parent become roots of the scene.
    for (int j = 0; j < jointCount; ++j) {
        if (sk.joints[j].parent >= 0) model.nodes[sk.joints[j].parent].children.push_back(j);
        else scene.nodes.push_back(j);
    }

    tinygltf::Skin skin;
    std::vector<glm::mat4> bind;
    sk.GlobalMatrices(sk.BindPose(), bind);
    const glm::mat4 mirror = glm::mat4(glm::vec4(-1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
    std::vector<float> inverse;
    for (const glm::mat4& m : bind) {
        // Reflecting on both sides expresses the bind matrix in glTF's space; the reflection is
        // its own inverse, so the same matrix serves on each side. glm and glTF both store
        // matrices by column, so the 16 floats are copied as they lie.
        glm::mat4 inv = glm::inverse(mirror * m * mirror);
        inverse.insert(inverse.end(), &inv[0][0], &inv[0][0] + 16);
    }
    skin.inverseBindMatrices = w.Add(inverse.data(), inverse.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, bind.size());
    for (int j = 0; j < jointCount; ++j) skin.joints.push_back(j);
    model.skins.push_back(skin);

    const SkinnedMesh& m = rig.mesh;
    std::vector<float> pos;
    // glTF requires bounds on POSITION. They are gathered after the reflection because it swaps
    // the ends of x: a body from -1 to 3 is written as -3 to 1.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& p0 : m.positions) {
        glm::vec3 p = Mirror(p0);
        pos.insert(pos.end(), {p.x, p.y, p.z});
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    std::vector<std::uint8_t> joints;
    for (const auto& j : m.joints) joints.insert(joints.end(), j.begin(), j.end());
    std::vector<float> weights;
    for (const glm::vec4& v : m.weights) weights.insert(weights.end(), {v.x, v.y, v.z, v.w});
    std::vector<std::uint32_t> indices;
    // Swaps the same two corners that Load swaps, so a triangle written and read again returns to
    // its first order: {0, 1, 2} is stored as {0, 2, 1}.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) indices.insert(indices.end(), {m.indices[i], m.indices[i + 2], m.indices[i + 1]});
    tinygltf::Primitive prim;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    prim.attributes["POSITION"] = w.Add(pos.data(), pos.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3,
                                        m.positions.size(), {lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z});
    prim.attributes["JOINTS_0"] = w.Add(joints.data(), joints.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, m.joints.size());
    prim.attributes["WEIGHTS_0"] = w.Add(weights.data(), weights.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, m.weights.size());
    prim.indices = w.Add(indices.data(), indices.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size());
    tinygltf::Mesh gm;
    gm.name = "Body";
    gm.primitives.push_back(prim);
    model.meshes.push_back(gm);
    tinygltf::Node body;
    body.name = "Body";
    body.mesh = 0;
    body.skin = 0;
    // Lower levels of detail as MSFT_lod: a node per level, outside the scene, whose mesh reads the body's own
    // vertices through other triangle lists.
    tinygltf::Value::Array lodNodes;
    for (std::size_t l = 0; l < m.lowerDetail.size(); ++l) {
        const auto& level = m.lowerDetail[l];
        std::vector<std::uint32_t> mirrored;
        for (std::size_t i = 0; i + 2 < level.size(); i += 3) mirrored.insert(mirrored.end(), {level[i], level[i + 2], level[i + 1]});
        // Copying the body's primitive keeps its attribute accessors, and only the indices are
        // replaced. ReadLowerDetail accepts a level just because its POSITION accessor is the
        // body's own.
        tinygltf::Primitive lodPrim = prim;
        lodPrim.indices = w.Add(mirrored.data(), mirrored.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR,
                                mirrored.size());
        tinygltf::Mesh lodMesh;
        lodMesh.name = "Body LOD" + std::to_string(l + 1);
        lodMesh.primitives.push_back(lodPrim);
        model.meshes.push_back(lodMesh);
        tinygltf::Node lodNode;
        lodNode.name = lodMesh.name;
        lodNode.mesh = static_cast<int>(model.meshes.size()) - 1;
        lodNode.skin = 0;
        // The number the node will have once the body is inserted in front of the levels, not the
        // one it has now. With 20 joints the first level is pushed at 20, but is named 21 because
        // the body takes 20.
        lodNodes.emplace_back(jointCount + 1 + static_cast<int>(l));
        model.nodes.push_back(lodNode);
    }
    if (!lodNodes.empty()) {
        tinygltf::Value::Object lod;
        lod["ids"] = tinygltf::Value(lodNodes);
        // Must be set before the body is inserted below, since the node list receives a copy.
        body.extensions["MSFT_lod"] = tinygltf::Value(lod);
        model.extensionsUsed.push_back("MSFT_lod");
    }
    // Inserting after the joints moves only the level nodes, so joint numbers already used in
    // child lists and the skin stay valid.
    model.nodes.insert(model.nodes.begin() + jointCount, body);
    // Only the body joins the scene's roots; the level nodes are reached through its extension
    // alone.
    scene.nodes.push_back(jointCount);
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    for (const AnimationClip& clip : rig.clips) {
        tinygltf::Animation anim;
        anim.name = clip.name;
        // Writes one track as a sampler and the channel that uses it. Key times carry their
        // minimum and maximum because glTF requires them on animation inputs. `values` must hold
        // one element of `type` per key time, and a track without keys is left out.
        auto addSampler = [&](int joint, const char* path, const std::vector<float>& times, const std::vector<float>& values, int type) {
            if (times.empty()) return;
            float tmin = *std::min_element(times.begin(), times.end()), tmax = *std::max_element(times.begin(), times.end());
            tinygltf::AnimationSampler s;
            s.input = w.Add(times.data(), times.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, times.size(), {tmin}, {tmax});
            s.output = w.Add(values.data(), values.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, type, times.size());
            // Load reduces splines to their key values, so a straight blend between keys is all a
            // clip needs.
            s.interpolation = "LINEAR";
            anim.samplers.push_back(s);
            tinygltf::AnimationChannel c;
            c.sampler = static_cast<int>(anim.samplers.size()) - 1;
            c.target_node = joint;
            c.target_path = path;
            anim.channels.push_back(c);
        };
        for (const JointChannel& c : clip.channels) {
            std::vector<float> t, r;
            for (const glm::vec3& v : c.translations) {
                glm::vec3 m3 = Mirror(v);
                t.insert(t.end(), {m3.x, m3.y, m3.z});
            }
            for (const glm::quat& q : c.rotations) {
                glm::quat m4 = Mirror(q);
                r.insert(r.end(), {m4.x, m4.y, m4.z, m4.w});
            }
            // The output accessor is declared with as many elements as there are key times, so a
            // track whose two lists differ in length is not written.
            if (c.translations.size() == c.translationTimes.size()) addSampler(c.joint, "translation", c.translationTimes, t, TINYGLTF_TYPE_VEC3);
            if (c.rotations.size() == c.rotationTimes.size()) addSampler(c.joint, "rotation", c.rotationTimes, r, TINYGLTF_TYPE_VEC4);
        }
        model.animations.push_back(anim);
    }

    // Serialised in memory and written by the platform layer, the one place that writes files by path.
    tinygltf::TinyGLTF writer;
    const bool binary = file.extension() == ".glb";
    std::ostringstream bytes;
    // The last two arguments are pretty printing and binary output, so a text file is indented and
    // a .glb is not.
    if (!writer.WriteGltfSceneToStream(&model, bytes, !binary, binary)) return Broken(file, "cannot be serialised");
    if (!platform::WriteBuiltFile(file, bytes.str())) return Broken(file, "cannot be written");
    return true;
}

}  // namespace engine
