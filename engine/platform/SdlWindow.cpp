// The SDL window and input backend. Every SDL coordinate is turned into bottom-left screen pixels here, once.
#include "engine/platform/SdlWindow.h"

#include <optional>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlDevices.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {

// Letters, digits and F1 to F12 are mapped by their distance from the first of the run, so KeyCode
// must keep A to Z, Alpha0 to Alpha9 and F1 to F12 consecutive and in this order. SDLK_c is 2 past
// SDLK_a and becomes KeyCode::A + 2. A key with no match gives nothing, and Handle then pushes no
// key event for it.
std::optional<KeyCode> MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key is Escape
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return std::nullopt;
    }
}

}  // namespace

// The context goes before the window it was made for, and the video subsystem last. Open's failure
// paths quit the subsystem themselves and leave both pointers null, so the last test keeps it from
// being quit twice.
SdlWindow::~SdlWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    // The mouse and the fingers are told apart here, so SDL must not fake one from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The GL attributes only count for windows and contexts created after them, so they all stand
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);  // people's flat shadows keep the light they may take in it
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // One bad dimension replaces both: 800 x 0 opens as 1280 x 720, not 800 x 720.
    if (width <= 0 || height <= 0) width = 1280, height = 720;
    // With high DPI allowed the drawable may have more pixels than the window has units. That is
    // why DrawableSize and ToScreen exist, and why the window size must not be used for drawing.
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        // Cleared so that IsOpen tells the truth and the destructor does not destroy the window a
        // second time.
        window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // pacing is ours, at the application's target frame rate
    SDL_StopTextInput();          // typing starts when an input field asks for it
    // The input gets its screen size now, so it is known before the first PollEvents and does not
    // depend on a size event arriving.
    glm::ivec2 size = DrawableSize();
    Input::SetScreenSize(glm::vec2(size));
    return true;
}

bool SdlWindow::ReplaceContext() {
    if (!window) return false;
    // The old context is released from the window before it is deleted. SDL makes the new one
    // current as it creates it.
    SDL_GL_MakeCurrent(window, nullptr);
    if (context) SDL_GL_DeleteContext(context);
    context = SDL_GL_CreateContext(window);
    // On failure the window stays open with a null context, which the destructor accepts and a
    // later call may try to fill again.
    if (!context) {
        Log::Error(std::string("cannot make a new OpenGL ES 3.0 context: ") + SDL_GetError());
        return false;
    }
    // The swap interval is set again for the new context, otherwise Present could start waiting
    // for the display.
    SDL_GL_SetSwapInterval(0);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    // SDL_PushEvent returns 1 only when the event was queued; 0 means an event filter dropped it
    // and a negative value is an error. The same test is used in PostAppEvent and PostMinimised.
    return SDL_PushEvent(&reset) == 1;
}

// Gives 0 x 0 without a window. Callers that must not pass on an empty size, such as the resize
// case in Handle, check for it.
glm::ivec2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

// Scales by drawable over window size, then flips y. In an 800 x 600 window with a 1600 x 1200
// drawable, (100, 50) becomes (200, 1100). A window size of 0 counts as 1, so there is no division
// by zero.
glm::vec2 SdlWindow::ToScreen(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    glm::vec2 drawable(DrawableSize());
    float sx = drawable.x / static_cast<float>(ww > 0 ? ww : 1);
    float sy = drawable.y / static_cast<float>(wh > 0 ? wh : 1);
    return {x * sx, drawable.y - y * sy};
}

// Finds the small id of an SDL finger. With `add` an unknown finger gets one, without it the
// answer is -1. If ids 0 and 2 are in use, the next finger gets 1.
int SdlWindow::FingerId(std::int64_t sdlFinger, bool add) {
    auto it = fingers.find(sdlFinger);
    if (it != fingers.end()) return it->second;
    if (!add) return -1;
    // The lowest id not in use, as a phone numbers its fingers.
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& [_, used] : fingers) taken |= used == id;
        if (!taken) break;
    }
    fingers[sdlFinger] = id;
    return id;
}

bool SdlWindow::PollEvents() {
    SDL_Event event;
    sdl::PrepareDevices();
    while (SDL_PollEvent(&event)) Handle(event);
    // Nothing clears closeRequested, so after the first false each later call returns false too.
    return !closeRequested;
}

void SdlWindow::Handle(const SDL_Event& e) {
    sdl::HandleDeviceEvent(e);  // mouse buttons, wheel, game controllers
    switch (e.type) {
        case SDL_QUIT: closeRequested = true; break;
        case SDL_RENDER_DEVICE_RESET:
            if (onGraphicsReset) onGraphicsReset();
            break;
        // A phone says "will enter background" while the app may still save; after that it may be killed
        // without another word, so that is the moment to pause. SDL also sends the "did" halves; they add nothing.
        case SDL_APP_WILLENTERBACKGROUND: ChangeAppState(AppEvent::Background); break;
        case SDL_APP_DIDENTERFOREGROUND: ChangeAppState(AppEvent::Foreground); break;
        case SDL_APP_TERMINATING:
            ChangeAppState(AppEvent::Terminating);
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                glm::ivec2 size = DrawableSize();
                // An empty size is skipped and the input keeps the last usable one.
                if (size.x > 0 && size.y > 0) Input::SetScreenSize(glm::vec2(size));
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                ChangeAppState(AppEvent::Background);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                ChangeAppState(AppEvent::Foreground);  // no change when the window was only resized back
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeats are dropped, so a held key counts as one press until it is released.
            if (e.key.repeat) break;
            // F11 is also in MapKey's range, so the game still receives it as a key after the
            // switch.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
            if (auto key = MapKey(e.key.keysym.sym)) Input::PushKey(*key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT: Input::PushText(e.text.text); break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Movement is the difference of two converted points: the origin's offset cancels out,
            // leaving scale and flip. At scale 2, a yrel of 5 (down) becomes -10.
            glm::vec2 a = ToScreen(0, 0), b = ToScreen(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            Input::PushMouseMotion(b - a);
            // A drag with the left button held acts as finger 0, until a real finger has been
            // seen.
            if (mouseDown && !touchUsed) Input::PushTouch(0, TouchPhase::Moved, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || touchUsed) break;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Passes on changes only: a second press, or a release whose press was never taken,
            // would break the Began and Ended pairs.
            if (down == mouseDown) break;
            mouseDown = down;
            Input::PushTouch(0, down ? TouchPhase::Began : TouchPhase::Ended,
                             ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse's touch is cancelled first because the finger map is still empty here, so
            // the new finger will get the same id 0.
            if (!touchUsed && mouseDown) {  // a finger takes over from a held mouse
                Input::PushTouch(0, TouchPhase::Canceled, {0, 0});
                mouseDown = false;
            }
            touchUsed = true;
            int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // motion of a finger that went down before the window saw it
            glm::vec2 size(DrawableSize());
            // SDL gives finger positions as fractions of the window from the top left, so ToScreen
            // does not apply. On a 1000 x 500 drawable, (0.25, 0.1) becomes (250, 450).
            glm::vec2 pos(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            Input::PushTouch(id, phase, pos);
            // The id is freed only after Ended was pushed with it; the next finger down may then
            // reuse it.
            if (e.type == SDL_FINGERUP) fingers.erase(e.tfinger.fingerId);
            break;
        }
        default: break;
    }
}

// Filters repeated reports, so onAppEvent hears real changes only. After Terminating nothing more
// gets through. The flags are set before the callback, so IsInBackground already gives the new
// state inside it.
void SdlWindow::ChangeAppState(AppEvent event) {
    if (terminating) return;
    switch (event) {
        case AppEvent::Background:
            if (background) return;
            background = true;
            break;
        case AppEvent::Foreground:
            if (!background) return;
            background = false;
            lastFrameTicks = nextFrameTicks = 0;  // the time away is no frame: the first one back is a normal step
            break;
        case AppEvent::Terminating: terminating = true; break;
    }
    if (onAppEvent) onAppEvent(event);
}

// Only queues the event: the state changes, and onAppEvent runs, when PollEvents next reaches it.
bool SdlWindow::PostAppEvent(AppEvent event) {
    SDL_Event e{};
    e.type = event == AppEvent::Background   ? SDL_APP_WILLENTERBACKGROUND
             : event == AppEvent::Foreground ? SDL_APP_DIDENTERFOREGROUND
                                             : SDL_APP_TERMINATING;
    return SDL_PushEvent(&e) == 1;
}

bool SdlWindow::PostMinimised(bool minimised) {
    if (!window) return false;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.event = minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
    return SDL_PushEvent(&e) == 1;
}

// With a null event pointer SDL leaves the event in the queue, so the next PollEvents still
// handles it.
void SdlWindow::WaitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

void SdlWindow::Present() {
    if (window) SDL_GL_SwapWindow(window);
}

void SdlWindow::ToggleFullscreen() {
    if (!window) return;
    // Asks SDL instead of keeping a flag, so the answer holds even if the mode was changed
    // elsewhere. The new size reaches the input through the size event.
    bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
}

void SdlWindow::SetTextInput(bool wanted) {
    // The early return relies on textInput matching SDL's state, which is why Open stops text
    // input while the flag is false.
    if (!window || wanted == textInput) return;
    textInput = wanted;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// Waits until nextFrameTicks, then moves it on by one period. Planning from the schedule and not
// from the wake-up time keeps small delays from adding up: with a period of 16, a frame planned
// for 100 that starts at 105 still puts the next at 116.
void SdlWindow::PaceFrame() {
    int fps = Application::targetFrameRate;
    std::uint64_t freq = SDL_GetPerformanceFrequency();
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (fps <= 0) {
        // Keeps the schedule at the present, so pacing starts cleanly if a target rate is set
        // later.
        nextFrameTicks = now;
        return;
    }
    std::uint64_t period = freq / static_cast<std::uint64_t>(fps);
    if (nextFrameTicks == 0 || now > nextFrameTicks + period) nextFrameTicks = now;  // fell behind: do not race to catch up
    while (now < nextFrameTicks) {
        std::uint64_t ms = (nextFrameTicks - now) * 1000 / freq;
        // SDL_Delay may oversleep, so it is asked for 1 ms less and the loop spins through the
        // rest. With 5.4 ms left it sleeps 4 ms, then checks the clock again.
        if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
        now = SDL_GetPerformanceCounter();
    }
    nextFrameTicks += period;
}

double SdlWindow::FrameSeconds() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    double seconds;
    // Zero means there is no previous frame: the first call, or the first after ChangeAppState
    // reported Foreground. One nominal frame is returned, 1/60 s when no target rate is set.
    if (lastFrameTicks == 0) {
        int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
        seconds = 1.0 / fps;
    } else {
        seconds = static_cast<double>(now - lastFrameTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
    }
    lastFrameTicks = now;
    return seconds;
}

}  // namespace engine
