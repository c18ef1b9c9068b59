// Quit flag, identifier and the guarded opening of web pages.
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Checks two parts of the static Application state: the quit flag, which is raised by a request
// and stays up until reset, and the list of opened addresses, which headless mode fills in. This
// state outlives a test, so each test puts back what it changed.
TEST(Application, QuitIsAFlagTheLoopReads) {
    Application::ResetQuit();
    EXPECT_FALSE(Application::IsQuitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    Application::ResetQuit();
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Application::Identifier(), "com.longshot.sniper");
}

TEST(Application, HeadlessOpenURLRecordsOnlyWebAddresses) {
    Application::SetHeadless(true);
    // The list keeps growing for the whole process, so the test counts from its present size.
    const std::size_t before = Application::OpenedURLs().size();
    LogCapture log;

    Application::OpenURL("https://play.example.com/store/apps/details?id=com.longshot.sniper");
    // The scheme is matched without regard to case, and the address is recorded as given.
    Application::OpenURL("HTTP://example.com/privacy");
    for (const char* refused : {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "ftp://example.com",
                                "https://example.com/a b", "https://example.com/\n--evil", "mailto:a@b.c"})
        Application::OpenURL(refused);

    const auto& opened = Application::OpenedURLs();
    ASSERT_EQ(opened.size(), before + 2);
    EXPECT_EQ(opened[before], "https://play.example.com/store/apps/details?id=com.longshot.sniper");
    EXPECT_EQ(opened[before + 1], "HTTP://example.com/privacy");
    EXPECT_TRUE(log.Contains("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("https://example.com/?--evil"));  // the line break does not reach the log
    // A line break inside one entry could pass for a separate log line.
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    Application::SetHeadless(false);
}

}  // namespace
}  // namespace engine
