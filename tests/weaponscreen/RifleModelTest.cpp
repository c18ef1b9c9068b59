// The generated rifles: every rifle of the catalogue has its model file and its two templates, each with the six
// upgrade parts as children that draw their own node of the file, and a node name the file lacks is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/render/Model.h"
#include "game/data/Enums.h"

namespace weaponscreen {
namespace {

// The macro must expand to a string literal, because it is joined with the next literal at compile
// time.
const std::filesystem::path kAssets = LONGSHOT_SOURCE_DIR "/assets";

// Reads the names straight from the JSON, without the game's own loader. A file that cannot be
// opened or parsed throws, but a catalogue without a Weapons list just gives no names, so callers
// must assert that the result is not empty before looping over it.
std::vector<std::string> CatalogueNames() {
    std::ifstream in(kAssets / "Resources/weapons.json");
    std::vector<std::string> names;
    nlohmann::json catalogue = nlohmann::json::parse(in);
    for (const auto& w : catalogue["Weapons"]) names.push_back(w["Name"].get<std::string>());
    return names;
}

TEST(RifleModels, EveryCatalogueRifleHasBothTemplatesWithSixDrawableParts) {
    engine::Resources::SetAssetsRoot(kAssets);
    std::vector<std::string> names = CatalogueNames();
    ASSERT_FALSE(names.empty()) << "the catalogue lists its rifles";
    // Collects the model files named by both sets of templates. Matching the number of rifles at
    // the end means that the two templates of a rifle add one file between them.
    std::set<std::string> files;
    for (const std::string& name : names) {
        for (const char* set : {"Weapons/", "WeaponScreenWeapons/"}) {
            SCOPED_TRACE(set + name);
            auto asset = engine::Resources::LoadTemplate(set + name);
            ASSERT_NE(asset, nullptr);
            const nlohmann::json& root = asset->Root();
            EXPECT_EQ(root["name"], name);
            ASSERT_TRUE(root.contains("children"));
            std::set<std::string> parts;
            for (const auto& child : root["children"]) {
                std::string part = child["name"];
                parts.insert(part);
                // The mesh has to be in the part's first component. It is written as file#node:
                // "Models/rifle-svd.glb#Scope" splits into the file to load and the node Scope,
                // which must equal the child's name.
                std::string mesh = child["components"][0]["mesh"];
                auto hash = mesh.find('#');
                ASSERT_NE(hash, std::string::npos) << mesh;
                EXPECT_EQ(mesh.substr(hash + 1), part) << "a part draws the node of its own name";
                files.insert(mesh.substr(0, hash));
                auto data = engine::render::LoadGltf(kAssets / mesh.substr(0, hash), part);
                ASSERT_TRUE(data) << mesh;
                size_t triangles = 0;
                for (const auto& p : data->parts) triangles += p.indices.size() / 3;
                // Three indices make a triangle, and a plain box has twelve, so each part must be
                // more than a box.
                EXPECT_GT(triangles, 12u) << mesh;
            }
            // The expected names come from the enum, so adding an upgrade there requires a part of
            // that name in both templates of each rifle.
            std::set<std::string> expected;
            for (auto n : game::Enums::Names<game::Enums::Upgrade>()) expected.insert(std::string(n));
            EXPECT_EQ(parts, expected);
        }
    }
    EXPECT_EQ(files.size(), names.size()) << "one model file per rifle";
}

TEST(RifleModels, ThePlayRifleIsBuiltAlongItsForwardAxisWithTheMuzzleInFront) {
    engine::Resources::SetAssetsRoot(kAssets);
    std::vector<std::string> names = CatalogueNames();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        auto asset = engine::Resources::LoadTemplate("Weapons/" + name);
        ASSERT_NE(asset, nullptr);
        // Keeps each part's local z, its offset from the rifle's root along the forward axis. The
        // order from back to front must be Ammo, Body, Muzzle.
        std::map<std::string, float> z;
        for (const auto& child : asset->Root()["children"]) z[child["name"]] = child["transform"]["position"][2];
        EXPECT_GT(z["Muzzle"], z["Body"]);
        EXPECT_GT(z["Body"], z["Ammo"]) << "the cartridges ride on the stock, behind the action";
        // The whole rifle file draws all six parts together.
        std::string mesh = asset->Root()["children"][0]["components"][0]["mesh"];
        // Without a node name the whole file is loaded, so the path of any one part will do. A
        // node may hold several drawable pieces, hence at least six and not exactly six.
        auto whole = engine::render::LoadGltf(kAssets / mesh.substr(0, mesh.find('#')));
        ASSERT_TRUE(whole);
        EXPECT_GE(whole->parts.size(), 6u);
    }
}

TEST(RifleModels, ANodeTheFileDoesNotHaveIsRefused) {
    EXPECT_FALSE(engine::render::LoadGltf(kAssets / "Models/rifle-svd.glb", "Bayonet"));
    // The same file with a node it does have must load, which shows that the refusal above is
    // about the node name and not the file.
    EXPECT_TRUE(engine::render::LoadGltf(kAssets / "Models/rifle-svd.glb", "Scope"));
}

}  // namespace
}  // namespace weaponscreen
