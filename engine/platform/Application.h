// Application-level services: target frame rate, quit, identifier, headless mode and web pages.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    /// Frames per second the app loop paces to; -1 (or any value <= 0) means unlimited.
    static int targetFrameRate;

    /// Asks the app loop to stop after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    static void ResetQuit();

    /// The application identifier, as the app stores know it.
    static std::string Identifier();

    static void SetHeadless(bool headless);
    static bool IsHeadless();

    /// Opens a web page in the device's browser (windowed) or only logs and records it (headless). Only
    /// http and https addresses without spaces or control characters are opened; anything else is refused
    /// with a log line, so data can never start another program through this door.
    static void OpenURL(std::string_view url);
    /// Every address OpenURL accepted, in order; for tests and the automation driver.
    static const std::vector<std::string>& OpenedURLs();
};

}  // namespace engine
