// Plays the real game in-process through the automation driver, with a fresh data folder per test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/Driver.h"
#include "app/GameApp.h"

namespace scenario {

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dataDir = std::filesystem::temp_directory_path() / ("longshot-scenario-" + std::to_string(rd()));
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        driver.reset();
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    /// Starts (or restarts, keeping the data folder) the game headless.
    void Launch(std::string culture = "en-US", std::string clock = "2026-12-22 18:00:00") {
        driver.reset();
        game.reset();
        app::Options options;
        options.headless = true;
        options.dataDir = dataDir.string();
        options.culture = std::move(culture);
        options.clock = std::move(clock);
        options.width = screen.x;
        options.height = screen.y;
        game = std::make_unique<app::GameApp>(options, std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        ASSERT_TRUE(game->Start());
        output.str("");
        driver = std::make_unique<app::Driver>(*game, output);
    }

    /// Runs script lines; fails the test with the driver's message when one fails.
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string error;
        ASSERT_TRUE(driver->Run(in, "scenario", error)) << error;
    }

    /// The JSON lines printed so far, then forgets them.
    std::vector<nlohmann::json> Printed() {
        std::vector<nlohmann::json> lines;
        std::istringstream in(output.str());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
        output.str("");
        return lines;
    }

    nlohmann::json State() {
        Run("print state");
        return Printed().back();
    }

    glm::ivec2 screen{1280, 720};  ///< The screen of the next Launch.
    std::filesystem::path dataDir;
    std::unique_ptr<app::GameApp> game;
    std::unique_ptr<app::Driver> driver;
    std::ostringstream output;
};

}  // namespace scenario
