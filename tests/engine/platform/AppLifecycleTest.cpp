// The app going out of sight and back: the window's reading of SDL's events (a phone's background and
// foreground, a minimised window), and the game binary in a window paused and resumed by them as the driver's
// pause and resume do.
#include <gtest/gtest.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/platform/SdlWindow.h"
#include "tests/render/WindowedBinary.h"

namespace {

using engine::AppEvent;
using engine::SdlWindow;

class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(window.Open("lifecycle", 320, 240)) << SDL_GetError();
        window.onAppEvent = [this](AppEvent e) { seen.push_back(e); };
    }
    std::vector<AppEvent> Poll() {
        window.PollEvents();
        return std::exchange(seen, {});
    }
    SdlWindow window;
    std::vector<AppEvent> seen;
};

TEST_F(WindowEvents, BackgroundAndMinimiseAreOneAbsenceAndTerminatingComesLast) {
    using V = std::vector<AppEvent>;
    ASSERT_TRUE(SdlWindow::PostAppEvent(AppEvent::Background));
    ASSERT_TRUE(window.PostMinimised(true));  // a phone may also minimise the window: still one absence
    EXPECT_EQ(Poll(), V{AppEvent::Background});
    EXPECT_TRUE(window.IsInBackground());

    ASSERT_TRUE(SdlWindow::PostAppEvent(AppEvent::Foreground));
    ASSERT_TRUE(window.PostMinimised(false));
    EXPECT_EQ(Poll(), V{AppEvent::Foreground});
    EXPECT_FALSE(window.IsInBackground());

    ASSERT_TRUE(window.PostMinimised(false));  // restored while in sight (un-maximised): no event
    EXPECT_EQ(Poll(), V{});
    ASSERT_TRUE(window.PostMinimised(true));
    EXPECT_EQ(Poll(), V{AppEvent::Background});

    ASSERT_TRUE(SdlWindow::PostAppEvent(AppEvent::Terminating));
    ASSERT_TRUE(SdlWindow::PostAppEvent(AppEvent::Foreground));  // nothing follows the end
    EXPECT_FALSE(window.PollEvents()) << "terminating closes the window's loop";
    EXPECT_EQ(std::exchange(seen, {}), V{AppEvent::Terminating});
}

// The game binary in a window, driven by a script whose `app` command posts the system's events.
class WindowedGame : public render_testing::WindowedBinaryTest {
protected:
    WindowedGame() : WindowedBinaryTest("lifecycle") {}
    std::vector<nlohmann::json> Printed() {
        std::vector<nlohmann::json> lines;
        std::istringstream out(Read("out.txt"));
        for (std::string line; std::getline(out, line);)
            if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

bool ThemePlays(const nlohmann::json& audio) {
    for (const auto& clip : audio["audio"]["playing"])
        if (clip == "Sounds/theme.wav") return true;
    return false;
}

TEST_F(WindowedGame, TimeAwayIsCreditedOnReturnAndTheMusicStopsWhileAway) {
    ASSERT_EQ(Run("wait-scene MainMenu 5\n"
                  "call MainScripts EnergyManager.PlayGame\ncall MainScripts EnergyManager.PlayGame\n"
                  "call MainScripts EnergyManager.PlayGame\n"
                  "print state\nprint audio\n"
                  "app background\nprint audio\nprint pref UserEnergy\n"
                  "clock +25\napp foreground\nframes 1\nprint state\nprint audio\n"
                  "app minimise\nclock +10\napp restore\nframes 1\nprint state\n"),
              0)
        << Read("err.txt");
    auto lines = Printed();
    ASSERT_EQ(lines.size(), 7u) << Read("out.txt");
    EXPECT_EQ(lines[0]["energy"], 2);
    EXPECT_NEAR(lines[0]["remainingTime"].get<double>(), 600, 3);
    EXPECT_FALSE(lines[1]["audio"]["paused"].get<bool>());
    EXPECT_TRUE(ThemePlays(lines[1])) << lines[1];

    // Away: nothing is heard, and what the player owns is in the store already.
    EXPECT_TRUE(lines[2]["audio"]["paused"].get<bool>());
    EXPECT_EQ(lines[3]["value"], 2);

    // 25 minutes away: two units are due and the third interval is half run, as after the driver's pause.
    EXPECT_EQ(lines[4]["energy"], 4);
    EXPECT_NEAR(lines[4]["remainingTime"].get<double>(), 300, 5);
    EXPECT_FALSE(lines[5]["audio"]["paused"].get<bool>());
    EXPECT_TRUE(ThemePlays(lines[5])) << lines[5];

    // A minimised desktop window is the same absence: ten more minutes fill the energy.
    EXPECT_EQ(lines[6]["energy"], 5);
}

TEST_F(WindowedGame, TerminatingEndsTheRunWithTheStoreWritten) {
    ASSERT_EQ(Run("wait-scene MainMenu 5\ncall MainScripts EnergyManager.PlayGame\napp terminate\nframes 1\n"
                  "print state\n"),
              0)
        << Read("err.txt");
    EXPECT_TRUE(Printed().empty()) << "the run ends at the terminating event: " << Read("out.txt");
    ASSERT_EQ(Run("wait-scene MainMenu 5\nprint pref UserEnergy\n"), 0) << Read("err.txt");
    auto lines = Printed();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["value"], 4);
}

}  // namespace
