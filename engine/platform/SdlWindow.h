// The game's SDL window with its OpenGL ES 3.0 context, and the SDL input backend that feeds engine::Input.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine {

/// What the system says about the app as a whole: it goes out of sight (a phone's home button, a minimised
/// window), comes back, or is about to be ended.
enum class AppEvent { Background, Foreground, Terminating };

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Opens a resizable window of `width` x `height` pixels with a GLES 3.0 context made current.
    /// False (with a logged error naming SDL's reason) when no window or context can be had.
    bool Open(const std::string& title, int width, int height);
    bool IsOpen() const { return window != nullptr; }

    /// Drains SDL's queue into engine::Input. Returns false once the window was asked to close.
    bool PollEvents();
    /// Sleeps until an event arrives or `milliseconds` pass (while the app is away there is nothing to draw).
    void WaitForEvents(int milliseconds);
    /// Shows the frame drawn into the back buffer.
    void Present();
    void ToggleFullscreen();
    /// Asks for the on-screen keyboard (and text events) while a field wants typing; no-op when unchanged.
    void SetTextInput(bool wanted);

    /// Called from PollEvents for each change of the app's state, once per change: a phone's "will enter
    /// background" and a minimised window are one Background; Terminating comes once, last.
    std::function<void(AppEvent)> onAppEvent;
    bool IsInBackground() const { return background; }
    /// Posts the SDL event a system would send for `event` (Background: SDL_APP_WILLENTERBACKGROUND,
    /// Foreground: SDL_APP_DIDENTERFOREGROUND, Terminating: SDL_APP_TERMINATING); the next PollEvents handles
    /// it like the real one. For the automation driver and tests.
    static bool PostAppEvent(AppEvent event);
    /// Posts the window-manager event of the window being minimised (true) or restored (false).
    bool PostMinimised(bool minimised);

    /// Called when the platform reports that the GL context was lost and made anew (SDL_RENDER_DEVICE_RESET:
    /// Android, back from the background): every GL object is gone, and whatever drew must build its own again.
    std::function<void()> onGraphicsReset;
    /// Does to the GL context what a phone may do while the app is away: destroys it, makes a new one current and
    /// posts SDL_RENDER_DEVICE_RESET, which the next PollEvents reports. False (logged) when no new context can be
    /// had. For tests.
    bool ReplaceContext();

    /// The drawable size in pixels (what the renderer draws and the input reports).
    glm::ivec2 DrawableSize() const;

    /// Sleeps so that frames start `1 / Application::targetFrameRate` apart; no pacing when it is <= 0.
    void PaceFrame();
    /// Seconds of real time since the previous call (the first call: one frame at the target rate).
    double FrameSeconds();

private:
    void Handle(const SDL_Event& event);
    glm::vec2 ToScreen(float x, float y) const;  ///< SDL's top-left window pixels to bottom-left drawable pixels.
    int FingerId(std::int64_t sdlFinger, bool add);
    void ChangeAppState(AppEvent event);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool closeRequested = false;
    bool touchUsed = false;     ///< Once a real finger touched, the mouse stops acting as finger 0.
    bool mouseDown = false;
    bool textInput = false;
    bool background = false;   ///< Out of sight: told Background and not yet Foreground.
    bool terminating = false;
    std::map<std::int64_t, int> fingers;  ///< SDL finger id to our small id.
    std::uint64_t lastFrameTicks = 0, nextFrameTicks = 0;
};

}  // namespace engine
