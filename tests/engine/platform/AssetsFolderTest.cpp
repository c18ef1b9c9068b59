// Finding the assets: --assets, then LONGSHOT_ASSETS, then beside the binary; a named folder that holds no
// scenes is reported and passed over, never used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/AssetsFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::platform::FindAssetsFolder;

TEST(AssetsFolder, OptionThenEnvironmentThenBesideTheBinary) {
    const fs::path mine = fs::temp_directory_path() / ("longshot-assets-" + std::to_string(getpid()));
    const fs::path other = mine.string() + "-env";
    fs::create_directories(mine / "Scenes");
    fs::create_directories(other / "Scenes");
    const fs::path source = fs::path(LONGSHOT_SOURCE_DIR) / "assets";  // the tests run from the build tree
    unsetenv("LONGSHOT_ASSETS");

    EXPECT_FALSE(engine::platform::ExecutableFolder().empty());
    EXPECT_EQ(fs::weakly_canonical(FindAssetsFolder()), fs::weakly_canonical(source));
    EXPECT_EQ(FindAssetsFolder(mine.string()), mine);
    setenv("LONGSHOT_ASSETS", other.c_str(), 1);
    EXPECT_EQ(FindAssetsFolder(), other);
    EXPECT_EQ(FindAssetsFolder(mine.string()), mine) << "the command line wins";
    {
        engine::LogCapture log;
        EXPECT_EQ(FindAssetsFolder((mine / "Scenes").string()), other) << "a folder without Scenes/ is passed over";
        EXPECT_TRUE(log.Contains("holds no Scenes/ folder"));
    }
    setenv("LONGSHOT_ASSETS", (mine / "nothing").c_str(), 1);
    EXPECT_EQ(fs::weakly_canonical(FindAssetsFolder()), fs::weakly_canonical(source));
    unsetenv("LONGSHOT_ASSETS");
    fs::remove_all(mine);
    fs::remove_all(other);
}

}  // namespace
