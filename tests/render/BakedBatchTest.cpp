// The cities' scenery merged ahead of time: the baked file is read only while it fits (a damaged, foreign, cut-short
// or stale file is refused and the scenery merged as it loads), the picture from the file is the picture of the
// merge at load, the committed files fit the cities, and coarse cells are drawn only where they are small on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <cmath>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "DrawnWorldTest.h"
#include "app/GameApp.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/render/ScenePass.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/StaticBatchBake.h"
#include "engine/render/SunOnFloors.h"

namespace {

namespace fs = std::filesystem;
namespace render = engine::render;
using engine::GameObject;
using render_testing::Picture;

const fs::path kAssets = fs::path(LONGSHOT_SOURCE_DIR) / "assets";

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteAll(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

/// A few boxes on a ground of 100 units (split into long faces the coarse cells merge again) and a textured crate.
std::vector<render::SceneryPiece> SmallStreet() {
    std::vector<render::SceneryPiece> pieces;
    pieces.push_back({"Plane", glm::scale(glm::mat4(1.0f), glm::vec3(10.0f, 1.0f, 10.0f)), {0.4f, 0.5f, 0.3f, 1}, true});
    for (int i = 0; i < 6; ++i)
        pieces.push_back({"Cube", glm::translate(glm::mat4(1.0f), glm::vec3(i * 15.0f - 40.0f, 2.0f, 10.0f)) *
                                      glm::scale(glm::mat4(1.0f), glm::vec3(4.0f)),
                          {0.8f, 0.2f, 0.1f, 1}, true});
    pieces.push_back({"Models/crate.glb", glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -10)), {1, 1, 1, 1}, true});
    return pieces;
}

class BakedFile : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetAssetsRoot(kAssets);
        std::random_device rd;
        dir = fs::temp_directory_path() / ("longshot-batch-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(BakedFile, OnlyAFreshWholeFileIsRead) {
    std::vector<std::unique_ptr<render::MeshData>> keep;
    const auto pieces = SmallStreet();
    const render::StaticBatchData merged = render::MergeScenery(pieces, 40.0f, render::FileParts(keep));
    ASSERT_EQ(merged.materials.size(), 2u) << "one untextured material, one for the crate's texture";
    ASSERT_LT(merged.CoarseTriangles(), merged.Triangles()) << "the split ground merges again in the coarse cells";
    const render::ScenerySource source = render::SceneryOf(pieces, 40.0f);
    const fs::path good = dir / "good.batch";
    ASSERT_TRUE(render::SaveStaticBatch(good, merged, source));
    const std::string bytes = ReadAll(good);

    render::StaticBatchData loaded;
    ASSERT_EQ(render::LoadStaticBatch(good, source, loaded), render::BakedBatchStatus::Loaded);
    EXPECT_EQ(loaded.cells.size(), merged.cells.size());
    EXPECT_EQ(loaded.Triangles(), merged.Triangles());
    EXPECT_EQ(loaded.CoarseTriangles(), merged.CoarseTriangles());
    EXPECT_EQ(loaded.materials[1].textureMesh, "Models/crate.glb");
    EXPECT_EQ(loaded.materials[0].vertices.size(), merged.materials[0].vertices.size());

    // Whole, checksummed, but naming a vertex that is not there: the saver writes what it is given.
    render::StaticBatchData broken = merged;
    broken.materials[0].indices[4] = static_cast<std::uint32_t>(broken.materials[0].vertices.size());
    ASSERT_TRUE(render::SaveStaticBatch(dir / "index.batch", broken, source));
    render::StaticBatchData rangeBroken = merged;
    rangeBroken.cells[0].ranges[0].count += 3 * 1000000;
    ASSERT_TRUE(render::SaveStaticBatch(dir / "range.batch", rangeBroken, source));

    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x10;
    std::string flippedVersion = bytes, flippedHeader = bytes;
    flippedVersion[8] ^= 0x01;
    flippedHeader[13] ^= 0x01;  // the reserved word, which no hash covers
    WriteAll(dir / "flipped-version.batch", flippedVersion);
    WriteAll(dir / "flipped.batch", flipped);
    WriteAll(dir / "flipped-header.batch", flippedHeader);
    WriteAll(dir / "short.batch", bytes.substr(0, bytes.size() - 7));
    WriteAll(dir / "header-only.batch", bytes.substr(0, 20));
    WriteAll(dir / "longer.batch", bytes + "tail");
    WriteAll(dir / "empty.batch", "");
    fs::copy_file(kAssets / "Resources/NavMeshes/PortCalder.navmesh", dir / "navmesh.batch");

    render::ScenerySource otherHash = source, moved = source, jittered = source;
    otherHash.hash += 1;
    moved.placements[16 + 12] += 0.01f;  // the second piece, a hundredth of a unit along X
    for (float& v : jittered.placements) v = std::nextafter(std::nextafter(v, 1e9f), 1e9f);  // another compiler's last bits
    const struct {
        const char* file;
        const render::ScenerySource& source;
        render::BakedBatchStatus status;
    } cases[] = {
        {"good.batch", jittered, render::BakedBatchStatus::Loaded},
        {"good.batch", otherHash, render::BakedBatchStatus::Stale},
        {"good.batch", moved, render::BakedBatchStatus::Stale},
        {"missing.batch", source, render::BakedBatchStatus::Missing},
        {"flipped.batch", source, render::BakedBatchStatus::Unreadable},
        {"flipped-header.batch", source, render::BakedBatchStatus::Unreadable},
        {"flipped-version.batch", source, render::BakedBatchStatus::Unreadable},
        {"short.batch", source, render::BakedBatchStatus::Unreadable},
        {"header-only.batch", source, render::BakedBatchStatus::Unreadable},
        {"longer.batch", source, render::BakedBatchStatus::Unreadable},
        {"empty.batch", source, render::BakedBatchStatus::Unreadable},
        {"navmesh.batch", source, render::BakedBatchStatus::Unreadable},
        {"index.batch", source, render::BakedBatchStatus::Unreadable},
        {"range.batch", source, render::BakedBatchStatus::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        render::StaticBatchData out = merged;
        EXPECT_EQ(render::LoadStaticBatch(dir / c.file, c.source, out), c.status);
        if (c.status != render::BakedBatchStatus::Loaded) {
            EXPECT_TRUE(out.materials.empty() && out.cells.empty()) << "a refused file leaves nothing half read";
        }
    }
}

TEST_F(BakedFile, TheSourceFollowsEverythingTheMergeReads) {
    // A model of our own, so that its bytes can change.
    fs::copy_file(kAssets / "Models/crate.glb", dir / "crate.glb");
    auto pieces = [&] {
        auto p = SmallStreet();
        p.back().mesh = (dir / "crate.glb").string();
        return p;
    };
    const render::ScenerySource base = render::SceneryOf(pieces(), 40.0f);
    EXPECT_TRUE(render::SceneryOf(pieces(), 40.0f).Fits(base));
    EXPECT_FALSE(render::SceneryOf(pieces(), 30.0f).Fits(base)) << "cell size";
    const struct {
        const char* what;
        std::function<void(std::vector<render::SceneryPiece>&)> change;
    } changes[] = {
        {"moved", [](auto& p) { p[1].world[3].x += 0.5f; }},
        {"turned", [](auto& p) { p[1].world = glm::rotate(p[1].world, 0.01f, glm::vec3(0, 1, 0)); }},
        {"recoloured", [](auto& p) { p[1].color.g += 0.01f; }},
        {"unlit", [](auto& p) { p[2].lit = false; }},
        {"another mesh", [](auto& p) { p[3].mesh = "Plane"; }},
        {"one fewer", [](auto& p) { p.pop_back(); }},
        {"two swapped", [](auto& p) { std::swap(p[0], p[1]); }},
    };
    for (const auto& c : changes) {
        auto p = pieces();
        c.change(p);
        EXPECT_FALSE(render::SceneryOf(p, 40.0f).Fits(base)) << c.what;
    }
    std::string model = ReadAll(dir / "crate.glb");
    model[model.size() - 5] ^= 0x01;
    WriteAll(dir / "crate.glb", model);
    EXPECT_FALSE(render::SceneryOf(pieces(), 40.0f).Fits(base)) << "the model file's bytes";

    const glm::vec3 sun = glm::normalize(glm::vec3(0.3f, -1.0f, 0.2f));
    const render::ScenerySource sunny = render::SceneryOf(pieces(), 40.0f, sun);
    EXPECT_FALSE(sunny.Fits(base)) << "a sun to bake shadows for";
    EXPECT_TRUE(render::SceneryOf(pieces(), 40.0f, sun + glm::vec3(1e-6f)).Fits(sunny)) << "the same sun, to the last bits";
    EXPECT_FALSE(render::SceneryOf(pieces(), 40.0f, glm::normalize(sun + glm::vec3(0.05f, 0, 0))).Fits(sunny)) << "another sun";
}

// The sun's shadow baked into a light map: where a box stands between the ground and the sun the ground reads
// shaded, out in the open and on the box's own sunny side it reads lit, the shadow's edge is crisp (a texel or two
// of fade, not the metre a per-corner bake needed), no face is split for it, and the file keeps it.
TEST_F(BakedFile, TheSunsShadowIsBakedIntoTheLightMap) {
    std::vector<render::SceneryPiece> pieces;
    pieces.push_back({"Plane", glm::scale(glm::mat4(1.0f), glm::vec3(10.0f, 1.0f, 10.0f)), {0.5f, 0.5f, 0.5f, 1}, true});
    // A tall box at the middle; the sun falls at 45 degrees from +x, so its shadow lies towards -x.
    pieces.push_back({"Cube", glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 5.0f, 0.0f)) * glm::scale(glm::mat4(1.0f), glm::vec3(4.0f, 10.0f, 4.0f)),
                      {0.8f, 0.2f, 0.1f, 1}, true});
    // An unlit sign far off: it neither casts nor is shaded.
    pieces.push_back({"Cube", glm::translate(glm::mat4(1.0f), glm::vec3(30.0f, 5.0f, 30.0f)), {1, 1, 1, 1}, false});
    const glm::vec3 sun = glm::normalize(glm::vec3(-1.0f, -1.0f, 0.0f));
    std::vector<std::unique_ptr<render::MeshData>> keep;
    const render::StaticBatchData plain = render::MergeScenery(pieces, 40.0f, render::FileParts(keep));
    const render::StaticBatchData baked = render::MergeScenery(pieces, 40.0f, render::FileParts(keep), sun);
    EXPECT_TRUE(plain.light.Empty()) << "no sun, no light map";
    ASSERT_FALSE(baked.light.Empty());
    EXPECT_LE(std::max(baked.light.width, baked.light.height), render::kLightMapMaxSize);
    EXPECT_EQ(baked.light.texel, render::kStreetTexel);
    EXPECT_EQ(baked.Triangles(), plain.Triangles()) << "no face is split for the shadow";

    auto check = [&](const render::StaticBatchData& data, const char* what) {
        SCOPED_TRACE(what);
        render::SunOnFloors floors;
        floors.Add(data, data.light);
        // Inside the shadow: from the box's foot at x = -2 out to x = -12 (10 high, at 45 degrees), z within 2.
        for (glm::vec3 p : {glm::vec3(-3.0f, 0, 0), glm::vec3(-7.0f, 0, 1.5f), glm::vec3(-11.5f, 0, -1.5f)})
            EXPECT_LT(floors.At(p), 0.05f) << "shaded at " << p.x << ", " << p.z;
        for (glm::vec3 p : {glm::vec3(5.0f, 0, 0), glm::vec3(-7.0f, 0, 3.0f), glm::vec3(-13.0f, 0, 0), glm::vec3(-40.0f, 0, 40.0f)})
            EXPECT_GT(floors.At(p), 0.95f) << "lit at " << p.x << ", " << p.z;
        EXPECT_GT(floors.At({25.0f, 0, 30.0f}), 0.95f) << "the unlit sign casts no shadow";
        // Across the shadow's side edge at z = 2: the fade is as wide as the sun's disc makes it, under a unit.
        int fading = 0;
        for (float z = 0.0f; z <= 4.0f; z += 0.05f) {
            const float share = floors.At({-7.0f, 0, z});
            fading += share > 0.05f && share < 0.95f;
        }
        EXPECT_GT(fading, 0) << "a soft edge";
        EXPECT_LE(fading * 0.05f, 0.8f) << "a crisp edge";
        // The box's top is in the sun; a person on it reads it, not the shaded ground ten units below.
        EXPECT_GT(floors.At({-1.5f, 10.0f, 0}), 0.95f);
        EXPECT_LT(floors.At({-3.0f, 0.2f, 0}), 0.05f) << "a step below the feet still counts as the floor";
    };
    check(baked, "as merged");

    const fs::path file = dir / "sunny.batch";
    const render::ScenerySource source = render::SceneryOf(pieces, 40.0f, sun);
    ASSERT_TRUE(render::SaveStaticBatch(file, baked, source));
    render::StaticBatchData loaded;
    ASSERT_EQ(render::LoadStaticBatch(file, source, loaded), render::BakedBatchStatus::Loaded);
    EXPECT_EQ(loaded.light.texels, baked.light.texels);
    check(loaded, "as read");
    EXPECT_EQ(render::LoadStaticBatch(file, render::SceneryOf(pieces, 40.0f), loaded), render::BakedBatchStatus::Stale)
        << "baked for a sun, read without one";

    // A light map larger than a phone takes, or of no height, is refused like any other damage.
    render::StaticBatchData huge = baked;
    huge.light.width = render::kLightMapMaxSize * 2;
    huge.light.texels.resize(static_cast<std::size_t>(huge.light.width) * huge.light.height);
    ASSERT_TRUE(render::SaveStaticBatch(dir / "huge.batch", huge, source));
    EXPECT_EQ(render::LoadStaticBatch(dir / "huge.batch", source, loaded), render::BakedBatchStatus::Unreadable);
    render::StaticBatchData flat = baked;
    flat.light.height = 0;
    flat.light.texels.clear();
    ASSERT_TRUE(render::SaveStaticBatch(dir / "flat.batch", flat, source));
    EXPECT_EQ(render::LoadStaticBatch(dir / "flat.batch", source, loaded), render::BakedBatchStatus::Unreadable);
}

class BakedCity : public render_testing::DrawnWorldTest {
protected:
    void SetUp() override {
        DrawnWorldTest::SetUp();
        app::RegisterAllTypes();
    }
    GameObject* City(const std::string& name) {
        auto asset = engine::Resources::LoadTemplate("Environments/" + name);
        return asset ? engine::Instantiate(*asset) : nullptr;
    }
    render::Camera* Eye(const glm::vec3& at, const glm::vec3& look, float fov = 60.0f) {
        if (!camera) {
            GameObject* o = GameObject::Create("Camera");
            camera = o->AddComponent<render::Camera>();
        }
        camera->transform().localPosition = at;
        camera->transform().LookAt(look);
        camera->fieldOfView = fov;
        return camera;
    }
    Picture Draw(const std::string& save = {}) {
        renderer.Invalidate();
        renderer.DrawFrame({1280, 720});
        Picture p{render::Renderer::ReadPixels({1280, 720}), 1280, 720};
        if (!save.empty()) render::Renderer::SaveScreenshot(render_testing::ScreenshotFolder() / save, {1280, 720});
        return p;
    }
    void Remove(GameObject* city) {
        engine::Object::Destroy(city);
        world.Step(1.0 / 60.0);
    }
    /// Pixels whose colour differs by more than `tolerance` in any channel, and the largest difference.
    static std::pair<int, int> Difference(const Picture& a, const Picture& b, int tolerance = 0) {
        int n = 0, most = 0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(a.rgba[i + k] - b.rgba[i + k]));
            n += d > tolerance;
            most = std::max(most, d);
        }
        return {n, most};
    }
    const render::StaticBatch& Batch() { return renderer.Scene().Batch(); }
    render::Camera* camera = nullptr;
};

const char* const kCities[] = {"PortCalder", "Castelmora", "Meridian"};

TEST_F(BakedCity, TheCommittedBatchesFitTheCities) {
    for (const char* name : kCities) {
        SCOPED_TRACE(name);
        GameObject* city = City(name);
        ASSERT_NE(city, nullptr);
        auto checks = render::CheckBakedBatches(*city);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].status, render::BakedBatchStatus::Loaded)
            << checks[0].baked << " is " << render::ToString(checks[0].status) << ": run longshot-batchbake";
        // What the checker reports once the city changes without a new bake: a building moved by half a unit.
        GameObject* buildings = city->FindChild("Buildings");
        ASSERT_NE(buildings, nullptr);
        ASSERT_FALSE(buildings->children().empty());
        buildings->children()[0]->transform().localPosition.x += 0.5f;
        checks = render::CheckBakedBatches(*city);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_EQ(checks[0].status, render::BakedBatchStatus::Stale);
        EXPECT_EQ(checks[0].object, city->Path());
        Remove(city);
    }
}

TEST_F(BakedCity, TheBakedPictureIsTheMergedOne) {
    for (const char* name : kCities) {
        SCOPED_TRACE(name);
        GameObject* city = City(name);
        ASSERT_NE(city, nullptr);
        GameObject* view = city->FindChild("StreetView");
        ASSERT_NE(view, nullptr);
        const glm::vec3 at = view->transform().position();
        Eye(at, at + view->transform().forward());
        Picture baked = Draw(std::string("batch-") + name + "-baked.png");
        ASSERT_EQ(Batch().Sources().size(), 1u);
        EXPECT_EQ(Batch().Sources()[0].status, render::BakedBatchStatus::Loaded);
        EXPECT_FALSE(Batch().Sources()[0].merged);
        Remove(city);

        city = City(name);
        city->GetComponent<render::StaticGeometry>()->baked.clear();
        Picture merged = Draw(std::string("batch-") + name + "-merged.png");
        EXPECT_TRUE(Batch().Sources()[0].merged);
        EXPECT_GT(baked.CountDifferentFromCorner(), 1280 * 720 / 4) << "the city shows";
        auto [different, most] = Difference(baked, merged);
        EXPECT_EQ(different, 0) << "up to " << most << " levels apart";
        Remove(city);
    }
}

TEST_F(BakedCity, AFileThatDoesNotFitIsMergedAtLoadAndStillDraws) {
    const struct {
        const char* baked;
        render::BakedBatchStatus status;
    } cases[] = {
        {"StaticBatches/Castelmora", render::BakedBatchStatus::Stale},  // another city's
        {"StaticBatches/Nowhere", render::BakedBatchStatus::Missing},
        {"../StaticBatches/PortCalder", render::BakedBatchStatus::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baked);
        GameObject* city = City("PortCalder");
        ASSERT_NE(city, nullptr);
        city->GetComponent<render::StaticGeometry>()->baked = c.baked;
        GameObject* view = city->FindChild("StreetView");
        Eye(view->transform().position(), view->transform().position() + view->transform().forward());
        Picture p = Draw();
        ASSERT_EQ(Batch().Sources().size(), 1u);
        EXPECT_EQ(Batch().Sources()[0].status, c.status);
        EXPECT_TRUE(Batch().Sources()[0].merged);
        EXPECT_GT(Batch().Triangles(), 10000u);
        EXPECT_GT(p.CountDifferentFromCorner(), 1280 * 720 / 4);
        Remove(city);
    }
}

}  // namespace

namespace {

/// The `index`th object named "Vantage" of the city, in hierarchy order (a rooftop the shooter stands on).
GameObject* Vantage(GameObject& o, int& index) {
    if (o.name == "Vantage" && index-- == 0) return &o;
    for (const auto& child : o.children())
        if (GameObject* found = Vantage(*child, index)) return found;
    return nullptr;
}

TEST_F(BakedCity, CoarseCellsOnlyWhereTheChangeCannotBeSeen) {
    const float threshold = render::StaticBatch::coarsePixels;
    ASSERT_GT(threshold, 0.0f);
    std::size_t savedOverall = 0;
    int coarseShows = 0;
    for (const char* name : kCities) {
        SCOPED_TRACE(name);
        GameObject* city = City(name);
        ASSERT_NE(city, nullptr);
        int index = 3;
        GameObject* vantage = Vantage(*city, index);
        ASSERT_NE(vantage, nullptr);
        const glm::vec3 eye = vantage->transform().position() + glm::vec3(0, 1.7f, 0);
        glm::vec3 ahead = vantage->transform().forward();
        ahead.y = 0;
        ahead = glm::normalize(ahead);
        // Through the scope: the middle of the cell whose middle lies nearest to 150 units away, far cells magnified.
        Eye(eye, eye + ahead);
        Draw();
        glm::vec3 far = eye + ahead * 150.0f;
        for (const auto& cell : Batch().Cells()) {
            glm::vec3 middle = (cell.lo + cell.hi) * 0.5f;
            middle.y = cell.lo.y + 1.0f;
            if (std::abs(glm::distance(middle, eye) - 150.0f) < std::abs(glm::distance(far, eye) - 150.0f)) far = middle;
        }
        const struct {
            const char* view;
            glm::vec3 look;
            float fov;
        } views[] = {
            {"vantage", eye + vantage->transform().forward(), 60.0f},
            {"horizon", eye + ahead, 60.0f},  // level over the city: far cells are small on screen
            {"scope", far, 7.0f},
        };
        for (const auto& v : views) {
            SCOPED_TRACE(v.view);
            Eye(eye, v.look, v.fov);
            render::StaticBatch::coarsePixels = 0.0f;
            Picture full = Draw(std::string("batch-") + name + "-" + v.view + "-full.png");
            render::StaticBatch::coarsePixels = 1e9f;
            Picture allCoarse = Draw(std::string("batch-") + name + "-" + v.view + "-coarse.png");
            render::StaticBatch::coarsePixels = threshold;
            Picture game = Draw(std::string("batch-") + name + "-" + v.view + ".png");
            // The coarse cells are not the same triangles (checked over all views below)...
            coarseShows += Difference(full, allCoarse, 2).first;
            // ...but where the game draws them, no pixel changes by more than a rounding step.
            auto [changed, most] = Difference(full, game, 2);
            EXPECT_EQ(changed, 0) << "up to " << most << " levels apart";

            const float pixelsPerRadian = 720.0f / (2.0f * std::tan(glm::radians(v.fov) * 0.5f));
            const render::Frustum frustum(camera->ProjectionMatrix(1280.0f / 720.0f) * camera->ViewMatrix());
            std::size_t inView = 0, drawn = 0, coarsest = 0;
            for (int c = 0; c < static_cast<int>(Batch().Cells().size()); ++c) {
                const auto& cell = Batch().Cells()[c];
                if (!frustum.Box(cell.lo, cell.hi)) continue;
                const bool coarse = Batch().Coarse(c, eye, pixelsPerRadian);
                for (const auto& r : cell.ranges)
                    inView += r.count / 3, drawn += (coarse ? r.coarseCount : r.count) / 3, coarsest += r.coarseCount / 3;
            }
            if (std::string(v.view) == "scope") {
                EXPECT_EQ(drawn, inView) << "a scope shows every cell it sees in full";
            }
            savedOverall += inView - drawn;
            ::testing::Test::RecordProperty(std::string(name) + "-" + v.view + "-triangles", std::to_string(inView) + " -> " + std::to_string(drawn) + " (all coarse " + std::to_string(coarsest) + ")");
        }
        Remove(city);
    }
    EXPECT_GT(savedOverall, 0u) << "some far cell is drawn coarse somewhere";
    EXPECT_GT(coarseShows, 0) << "every cell drawn coarse changes the picture somewhere, or nothing was simplified";
}

}  // namespace
