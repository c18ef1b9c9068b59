// The asset seam: SDL's reader returns a file's exact bytes and nothing for what is not a file, asset paths
// cannot leave the assets, and once the reader is installed the content loaders read through it alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/AssetFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/ShippedFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetFiles;

// Checks how asset files are read, from the raw reader up to the content loaders. Tests install
// Spy as the reader: it notes each location in this list and passes the request on to the real
// one, so a test can tell what was asked for as well as what came back. The fixture builds a
// temporary assets folder and points the root at it. List, reader and root are all global, so they
// are cleared or restored around each test.
std::vector<std::string> seen;
std::optional<std::string> Spy(const std::string& location) {
    seen.push_back(location);
    return engine::platform::ReadShippedFile(location);
}

class ShippedFiles : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder. The old
    // root has to be noted before it is replaced.
    void SetUp() override {
        root = fs::temp_directory_path() / ("longshot-shipped-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "Scenes");
        fs::create_directories(root / "Resources");
        previous = AssetFiles::Root();
        engine::Resources::SetAssetsRoot(root);
        seen.clear();
    }
    // Removes the spy and restores the root before the folder is deleted, so nothing still points
    // at it.
    void TearDown() override {
        AssetFiles::InstallReader(nullptr);
        engine::Resources::SetAssetsRoot(previous);
        fs::remove_all(root);
    }
    // Binary mode keeps line breaks from being translated, which the exact comparison of bytes
    // relies on.
    void Write(const fs::path& relative, const std::string& bytes) {
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
    fs::path root, previous;
};

TEST_F(ShippedFiles, SdlReadsExactBytesAndNothingForWhatIsNoFile) {
    // The length is given because the text holds a zero byte; without it the string would end
    // after "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    Write("Resources/blob.bin", bytes);
    EXPECT_EQ(engine::platform::ReadShippedFile((root / "Resources/blob.bin").string()), bytes);
    Write("Resources/empty.txt", "");
    // An empty file yields an empty string, which differs from the empty optional for a missing
    // one.
    EXPECT_EQ(engine::platform::ReadShippedFile((root / "Resources/empty.txt").string()), std::string());
    EXPECT_FALSE(engine::platform::ReadShippedFile((root / "Resources/missing.txt").string()));
    EXPECT_FALSE(engine::platform::ReadShippedFile((root / "Scenes").string())) << "a folder is not a file";
}

TEST_F(ShippedFiles, AssetPathsStayInsideTheAssets) {
    Write("Resources/ok.txt", "fine");
    fs::create_directories(root / "outside");
    std::ofstream(root.parent_path() / ("longshot-secret-" + std::to_string(getpid()))) << "secret";
    AssetFiles::InstallReader(&Spy);
    engine::LogCapture log;
    EXPECT_EQ(AssetFiles::Read("Resources/ok.txt"), "fine");
    for (const char* refused : {"", "/etc/passwd", "../longshot-secret", "Resources/../../x", "Resources\\ok.txt"})
        EXPECT_FALSE(AssetFiles::Read(refused)) << refused;
    // The whole list is compared, so it shows two things: the accepted path arrives joined to the
    // root, and none of the others arrive at all.
    EXPECT_EQ(seen, std::vector<std::string>{(root / "Resources/ok.txt").string()}) << "refused paths never reach the reader";
    EXPECT_TRUE(log.Contains("asset path refused"));
    fs::remove(root.parent_path() / ("longshot-secret-" + std::to_string(getpid())));
}

TEST_F(ShippedFiles, ContentIsReadThroughTheInstalledReaderOnly) {
    Write("Scenes/Level.json", R"({ "objects": [ { "name": "Crate", "children": [ { "template": "Props/Box" } ] } ] })");
    fs::create_directories(root / "Resources/Props");
    Write("Resources/Props/Box.json", R"({ "name": "Box" })");
    Write("Resources/words.txt", "hello");
    // Installed before the first load, so that the scene, its nested template and the text all
    // pass through the spy.
    AssetFiles::InstallReader(&Spy);

    EXPECT_EQ(engine::Resources::LoadText("words"), "hello");
    engine::World world;
    ASSERT_TRUE(world.LoadFirstScene("Level"));
    // The box from the template is a child of the crate, so the crate is the only root.
    EXPECT_EQ(world.ActiveScene().GetRootGameObjects().size(), 1u);

    auto read = [](const std::string& location) { return std::find(seen.begin(), seen.end(), location) != seen.end(); };
    EXPECT_TRUE(read((root / "Resources/words.json").string())) << "a text resource tries .json first";
    EXPECT_TRUE(read((root / "Resources/words.txt").string()));
    EXPECT_TRUE(read((root / "Scenes/Level.json").string()));
    EXPECT_TRUE(read((root / "Resources/Props/Box.json").string()));

    // With no folder (a phone's package) the asset path itself goes to the reader.
    seen.clear();
    engine::Resources::SetAssetsRoot("");
    EXPECT_FALSE(engine::Resources::LoadTemplate("Props/Gone"));
    // The loader adds folder and extension to the name itself, and a missing template costs
    // exactly one request.
    EXPECT_EQ(seen, std::vector<std::string>{"Resources/Props/Gone.json"});
}

}  // namespace
