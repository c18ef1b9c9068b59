// glTF models: the committed crate, small files written here to pin down the conversion into the engine's
// left-handed space and the material fields, and broken files that must log and draw nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <tiny_gltf.h>

#include "engine/core/Log.h"
#include "engine/render/Model.h"

namespace {

namespace render = engine::render;

// Checks the glTF loader against files whose right answer is known: the crate asset, a
// one-triangle model and several broken inputs. Triangle builds that model in memory, Write saves
// it as a binary file in a folder from Temp, and the tests load it back through LoadGltf to
// compare positions, indices, normals and material. The folder carries the process id, so test
// programs running side by side do not share files. Temp creates it on demand, so the tests need
// no order, though the last one deletes it.
std::filesystem::path Temp(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("longshot-models-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

/// One triangle (0,0,0) (1,0,0) (0,1,0), counter-clockwise seen from +Z, under a node moved by (2, 0, 0).
/// `indices` lets a test point an index past the vertices.
tinygltf::Model Triangle(std::vector<std::uint16_t> indices = {0, 1, 2}, bool unlit = false) {
    tinygltf::Model m;
    m.asset.version = "2.0";
    float pos[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    m.buffers.emplace_back();
    auto& data = m.buffers[0].data;
    // Positions come first, then the indices, then two spare bytes that no view covers. With three
    // indices that is 36 + 6 + 2 = 44 bytes, a multiple of four.
    data.resize(sizeof pos + indices.size() * 2 + 2);
    std::memcpy(data.data(), pos, sizeof pos);
    std::memcpy(data.data() + sizeof pos, indices.data(), indices.size() * 2);
    tinygltf::BufferView v0, v1;
    v0.buffer = v1.buffer = 0;
    v0.byteLength = sizeof pos;
    v1.byteOffset = sizeof pos;
    v1.byteLength = indices.size() * 2;
    m.bufferViews = {v0, v1};
    tinygltf::Accessor a0, a1;
    a0.bufferView = 0, a0.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT, a0.type = TINYGLTF_TYPE_VEC3, a0.count = 3;
    // glTF requires these bounds on a position accessor; they must follow the numbers in pos if
    // the triangle changes.
    a0.minValues = {0, 0, 0}, a0.maxValues = {1, 1, 0};
    a1.bufferView = 1, a1.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, a1.type = TINYGLTF_TYPE_SCALAR;
    a1.count = indices.size();
    m.accessors = {a0, a1};
    tinygltf::Material mat;
    mat.pbrMetallicRoughness.baseColorFactor = {0.2, 0.4, 0.6, 1.0};
    // The extension has no settings: an empty object is enough, since its presence marks the
    // material as unlit.
    if (unlit) mat.extensions["KHR_materials_unlit"] = tinygltf::Value(tinygltf::Value::Object());
    m.materials = {mat};
    tinygltf::Primitive prim;
    // No normals are listed, which forces the loader to make them. The numbers here and in
    // prim.indices are places in m.accessors.
    prim.attributes = {{"POSITION", 0}};
    prim.indices = 1;
    prim.material = 0;
    prim.mode = TINYGLTF_MODE_TRIANGLES;
    m.meshes.emplace_back().primitives = {prim};
    tinygltf::Node node;
    node.mesh = 0;
    node.translation = {2, 0, 0};
    m.nodes = {node};
    m.scenes.emplace_back().nodes = {0};
    m.defaultScene = 0;
    return m;
}

std::filesystem::path Write(tinygltf::Model m, const std::string& name) {
    auto file = Temp(name);
    tinygltf::TinyGLTF writer;
    // The flags embed images and buffers, skip pretty printing and write binary, so the file
    // stands alone. EXPECT is used because gtest's ASSERT macros cannot return from a function
    // that has a result.
    EXPECT_TRUE(writer.WriteGltfSceneToFile(&m, file.string(), true, true, false, true));
    return file;
}

TEST(Model, CrateHasTexturedBoxStandingOnTheOrigin) {
    auto crate = render::LoadGltf(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets/Models/crate.glb");
    ASSERT_TRUE(crate);
    ASSERT_EQ(crate->parts.size(), 1u);
    const auto& part = crate->parts[0];
    // Six faces with four corners each: corners are not shared between faces, as each face needs
    // its own normal. Two triangles a face give 6 * 2 * 3 = 36 indices.
    EXPECT_EQ(part.vertices.size(), 24u);
    EXPECT_EQ(part.indices.size(), 36u);
    EXPECT_TRUE(part.lit);
    ASSERT_EQ(part.image, 0);
    EXPECT_EQ(crate->images[0].size, glm::ivec2(128, 128));
    EXPECT_EQ(crate->images[0].rgba.size(), 128u * 128u * 4u);
    // The box reaches 0.5 to each side and from 0 to 1 in height, so its middle is (0, 0.5, 0). An
    // outward face normal dotted with the offset from there gives 0.5, an inward one -0.5.
    for (const auto& v : part.vertices) {
        EXPECT_NEAR(std::max(std::abs(v.position.x), std::abs(v.position.z)), 0.5f, 1e-5f);
        EXPECT_TRUE(v.position.y > -1e-5f && v.position.y < 1 + 1e-5f);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
        EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1);
        // Flat faces: the normal points out of the face the vertex is on.
        EXPECT_GT(glm::dot(v.normal, v.position - glm::vec3(0, 0.5f, 0)), 0.49f);
    }
}

TEST(Model, MirrorsIntoLeftHandedSpaceWithNodeTransformAndMaterial) {
    auto model = render::LoadGltf(Write(Triangle(), "triangle.glb"));
    ASSERT_TRUE(model);
    ASSERT_EQ(model->parts.size(), 1u);
    const auto& p = model->parts[0];
    ASSERT_EQ(p.vertices.size(), 3u);
    // The node's move comes first, then x changes sign: the second corner goes from 1 to 3 to -3.
    // Leaving out either step gives a different number.
    EXPECT_EQ(p.vertices[0].position, glm::vec3(-2, 0, 0));
    EXPECT_EQ(p.vertices[1].position, glm::vec3(-3, 0, 0));
    EXPECT_EQ(p.vertices[2].position, glm::vec3(-2, 1, 0));
    // The index order stays because the mirror itself reverses the winding. A plain cross product
    // of the mirrored edges, (-1, 0, 0) and (0, 1, 0), would point to -Z, so the normals checked
    // next also catch a missed sign.
    EXPECT_EQ(p.indices, (std::vector<unsigned>{0, 1, 2}));
    // No normals in the file: made from the triangle, facing where it faced (+Z, which the mirror keeps).
    for (const auto& v : p.vertices) EXPECT_NEAR(glm::distance(v.normal, glm::vec3(0, 0, 1)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(p.baseColor, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)), 0.0f, 1e-6f);
    // -1 stands for no texture; otherwise the value is a place in the model's images, as with the
    // crate.
    EXPECT_EQ(p.image, -1);
    EXPECT_TRUE(p.lit);

    auto unlit = render::LoadGltf(Write(Triangle({0, 1, 2}, true), "unlit.glb"));
    ASSERT_TRUE(unlit);
    EXPECT_FALSE(unlit->parts[0].lit);
}

TEST(Model, BrokenFilesLogAndLoadNothing) {
    auto garbage = Temp("garbage.glb");
    // Begins with the four letters that open a real binary glTF file, so only what follows them is
    // wrong.
    std::ofstream(garbage, std::ios::binary) << "glTF this is not";
    auto text = Temp("broken.gltf");
    std::ofstream(text) << "{ \"asset\": { \"version\": \"2.0\" }, \"meshes\": [ ";
    // The first file is not created at all. The last one is well-formed glTF whose index 7 exceeds
    // the three vertices, so it must fail on the loader's own check with a different message.
    const struct { std::filesystem::path file; const char* log; } cases[] = {
        {Temp("missing.glb"), "cannot be read"},
        {garbage, "cannot be read"},
        {text, "cannot be read"},
        {Write(Triangle({0, 1, 7}), "past-end.glb"), "index past the last vertex"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Made anew for each case and before the load, so a message from an earlier file cannot
        // satisfy the checks.
        engine::LogCapture log;
        EXPECT_FALSE(render::LoadGltf(c.file));
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_TRUE(log.Contains(c.file.string()));
    }
    // Joining an empty name leaves a trailing separator, and parent_path drops it, giving the
    // folder itself.
    std::filesystem::remove_all(Temp("").parent_path());
}

}  // namespace
