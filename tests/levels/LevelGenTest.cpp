// The committed levels are what tools/levelgen writes from its missions: nobody edited a level by hand, and a
// change of the city kit that moves a route point off the floor or out of sight shows up here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

TEST(LevelGen, TheCommittedLevelsAreWhatTheGeneratorWrites) {
    const std::string command =
        "python3 " LONGSHOT_SOURCE_DIR "/tools/levelgen/levelgen.py --check > /dev/null";
    int status = std::system(command.c_str());
    ASSERT_NE(status, -1) << "could not run: " << command;
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0) << command << " (its complaints are on standard error)";
}

}  // namespace
