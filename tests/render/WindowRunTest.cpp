// The game binary in a window (SDL's offscreen driver): a script drives it as in headless runs and its
// `screenshot` command saves the frame; a failing command names the script line and fails the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        binary = fs::read_symlink("/proc/self/exe", ec).parent_path() / "longshot";
        ASSERT_TRUE(fs::exists(binary)) << "the game binary is always built next to the tests: " << binary;
        folder = fs::temp_directory_path() / ("longshot-window-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        if (!folder.empty()) fs::remove_all(folder);
    }
    int Run(const std::string& script) {
        std::ofstream(folder / "s.txt") << script;
        std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + binary.string() + "' --script '" +
                              (folder / "s.txt").string() + "' --data-dir '" + (folder / "data").string() + "' > '" +
                              (folder / "out.txt").string() + "' 2> '" + (folder / "err.txt").string() + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const char* name) {
        std::ifstream in(folder / name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path binary, folder;
};

TEST_F(WindowRunTest, AScriptDrivesTheWindowAndSavesAScreenshot) {
    fs::path shot = folder / "menu.png";
    ASSERT_EQ(Run("frames 2  # the splash\nload MainMenu\nframes 2\nscreenshot \"" + shot.string() + "\"\nprint state\n"), 0)
        << Read("err.txt");
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 2000u);  // a PNG of a drawn screen, not an empty frame
    EXPECT_NE(Read("out.txt").find("\"scene\":\"MainMenu\""), std::string::npos);
}

TEST_F(WindowRunTest, AFailingCommandNamesItsLineAndFailsTheRun) {
    EXPECT_EQ(Run("frames 1\nscreenshot\n"), 1);
    EXPECT_NE(Read("err.txt").find("s.txt:2: usage: screenshot FILE.png"), std::string::npos) << Read("err.txt");
}

}  // namespace
