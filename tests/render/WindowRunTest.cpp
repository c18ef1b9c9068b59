// The game binary in a window (SDL's offscreen driver): a script drives it as in headless runs and its
// `screenshot` command saves the frame; a failing command names the script line and fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "WindowedBinary.h"

namespace {

namespace fs = std::filesystem;

class WindowRunTest : public render_testing::WindowedBinaryTest {
protected:
    WindowRunTest() : WindowedBinaryTest("window") {}
    /// Runs the game on `script` in its own process and gives its peak memory in megabytes (-1 when it failed).
    double PeakMegabytes(const std::string& script) {
        std::ofstream(folder / "s.txt") << script;
        std::string s = (folder / "s.txt").string(), d = (folder / "data").string(), out = (folder / "out.txt").string();
        pid_t pid = fork();
        if (pid == 0) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!freopen(out.c_str(), "w", stdout) || !freopen((folder / "err.txt").c_str(), "w", stderr)) _exit(127);
            std::string emulator = Emulator();  // one program name at most: qemu-user finds its libraries itself
            if (emulator.empty())
                execl(binary.c_str(), binary.c_str(), "--script", s.c_str(), "--data-dir", d.c_str(), static_cast<char*>(nullptr));
            else
                execlp(emulator.c_str(), emulator.c_str(), binary.c_str(), "--script", s.c_str(), "--data-dir", d.c_str(),
                       static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
        return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
};

TEST_F(WindowRunTest, AScriptDrivesTheWindowAndSavesAScreenshot) {
    fs::path shot = folder / "menu.png";
    ASSERT_EQ(Run("frames 2  # the splash\nload MainMenu\nframes 2\nscreenshot \"" + shot.string() + "\"\nprint state\n"), 0)
        << Read("err.txt");
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 2000u);  // a PNG of a drawn screen, not an empty frame
    EXPECT_NE(Read("out.txt").find("\"scene\":\"MainMenu\""), std::string::npos);
    EXPECT_NE(Read("out.txt").find("\"seed\":null"), std::string::npos) << "a window without --seed stays random";
}

TEST_F(WindowRunTest, AFailingCommandNamesItsLineAndFailsTheRun) {
    EXPECT_EQ(Run("frames 1\nscreenshot\n"), 1);
    EXPECT_NE(Read("err.txt").find("s.txt:2: usage: screenshot FILE.png"), std::string::npos) << Read("err.txt");
}

// Each drawn frame is handed to the GL at once: neither a script that runs hundreds of frames between two presents
// nor one that presents after every frame (the offscreen driver's present waits for nothing) may pile their
// drawing up in the driver.
TEST_F(WindowRunTest, SixHundredFramesOfTheCrowdKeepMemoryFlat) {
    // Through qemu-user the peak is the emulator's as well (its translated code alone is some 150 MB).
    if (!Emulator().empty()) GTEST_SKIP() << "the game's own memory cannot be told from the emulator's";
    std::string oneByOne;
    for (int i = 0; i < 600; ++i) oneByOne += "frames 1\n";
    const struct { const char* what; std::string frames; } runs[] = {{"in one command", "frames 600\n"}, {"one by one", oneByOne}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        double peak = PeakMegabytes("load CrowdTest\n" + run.frames + "print state\n");
        ASSERT_GT(peak, 0) << Read("err.txt");
        EXPECT_NE(Read("out.txt").find("\"scene\":\"CrowdTest\""), std::string::npos);
        ::testing::Test::RecordProperty(std::string("peakMegabytes ") + run.what, static_cast<int>(peak));
        EXPECT_LT(peak, 250.0) << "peak memory of 600 windowed frames of the crowd scene";
    }
}

}  // namespace
