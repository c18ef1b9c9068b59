// The game binary built next to the tests, run in its own process in a window (SDL's offscreen driver) on a
// script, with a fresh temporary folder for the script, its data and what it prints.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace render_testing {

class WindowedBinaryTest : public ::testing::Test {
protected:
    /// `name` tells the temporary folders of different test programs apart.
    explicit WindowedBinaryTest(std::string name) : name_(std::move(name)) {}

    void SetUp() override {
        std::error_code ec;
        binary = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "longshot";
        ASSERT_TRUE(std::filesystem::exists(binary)) << "the game binary is always built next to the tests: " << binary;
        folder = std::filesystem::temp_directory_path() / ("longshot-" + name_ + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }

    /// Runs the game on `script` (data in folder/data, output in out.txt and err.txt) and gives its exit status.
    int Run(const std::string& script) {
        std::ofstream(folder / "s.txt") << script;
        std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + Emulator() + " '" + binary.string() + "' --script '" +
                              (folder / "s.txt").string() + "' --data-dir '" + (folder / "data").string() + "' > '" +
                              (folder / "out.txt").string() + "' 2> '" + (folder / "err.txt").string() + "'";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// What runs the binary when it is built for another processor (qemu-user in a cross build), else nothing.
    static std::string Emulator() {
#ifdef LONGSHOT_EMULATOR
        return LONGSHOT_EMULATOR;
#else
        return "";
#endif
    }
    std::string Read(const char* name) {
        std::ifstream in(folder / name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path binary, folder;

private:
    std::string name_;
};

}  // namespace render_testing
