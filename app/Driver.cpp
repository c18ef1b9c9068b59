// The automation driver's commands.
#include "app/Driver.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>

#include "app/Autoplay.h"
#include "engine/audio/AudioMixer.h"
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTypes.h"

namespace app {

// Walks the line once, with `quoted` and `inWord` as its whole state. Quotes only switch the
// splitting off, so they can open in the middle of a word: `ab"c d"e` gives the single word `abc
// de`. Returns nullopt when a quote is still open at the end, and an empty list for a blank line;
// RunLine treats the two differently.
std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes only a quote or another backslash, and `++i` steps
            // over the escaped character. Before anything else it stands for itself, so `"a\b"`
            // keeps all three characters.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) word += line[++i];
            else if (c == '"') quoted = false;
            else word += c;
        } else if (c == '"') {
            // Marking a word as begun here lets `""` count as an empty word, which is how a script
            // passes an empty value to `text`.
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // The exchange hands the word over and leaves `word` empty for the next one. Runs of
            // blanks add nothing because `inWord` is already false, and the carriage return of a
            // CRLF script is dropped the same way.
            if (inWord) words.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it, so it is added after the loop, once an open quote has
    // been ruled out.
    if (quoted) return std::nullopt;
    if (inWord) words.push_back(word);
    return words;
}

namespace {

// The whole text must be the number: for `1.5s` the parse stops at the `s`, `ptr` falls short of
// the end and the text is refused. So are an empty text, a leading blank or plus sign, and the
// `inf` and `nan` that from_chars itself would accept.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Same whole-text rule as ParseNumber, so `3.0` is refused, and a value too large for an int comes
// back as an error instead of wrapping.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

/// The longest a command may run the game. [Limit: seconds of real time, a day]
constexpr double kMaxSeconds = 86400;
// 86400 * 60 = 5,184,000, which fits an int with ample room.
constexpr int kMaxFrames = static_cast<int>(kMaxSeconds * 60);  ///< [Limit: frames, a day of 1/60 s]
/// A phone's ten fingers: the tenth is the driver's own, for `tap`, so a tap never mixes with a touch the script
/// holds down. [Limit: script fingers 0..8]
constexpr int kTapFinger = 9;
constexpr int kMaxFinger = kTapFinger - 1;
/// The most one `clock` command moves the clock, a century; the clock refuses to end up further than that.
/// [Limit: minutes]
constexpr double kMaxClockMinutes = 100.0 * 366 * 24 * 60;

/// Seconds a command may run: a number from 0 to kMaxSeconds.
std::optional<double> Seconds(const std::string& text) {
    auto s = ParseNumber(text);
    // NaN cannot get here, since ParseNumber returns finite values only; two comparisons are
    // therefore enough.
    if (!s || *s < 0 || *s > kMaxSeconds) return std::nullopt;
    return s;
}
std::string SecondsRange() { return "0 to " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds"; }

/// A number as a person writes it, to a float's precision: 0.01 for 0.01f.
std::string Describe(double value) {
    char text[32];
    // Seven significant digits hide the float's rounding: 0.01f widened to double is about
    // 0.0099999998 and prints as 0.01. The longest such text is well under the 32 bytes.
    std::snprintf(text, sizeof text, "%.7g", value);
    return text;
}

/// The tail of a refusal that quotes what was given.
std::string Not(const std::string& given) { return ", not \"" + given + "\""; }

/// The pref's value with its stored type; the store answers typed reads with the default on a type mismatch.
nlohmann::json PrefValue(const std::string& key) {
    if (!engine::PlayerPrefs::HasKey(key)) return nullptr;
    // The marker is passed as the default, so getting it back means the key holds something other
    // than a string.
    const std::string marker = "\x01none";
    std::string text = engine::PlayerPrefs::GetString(key, marker);
    if (text != marker) return text;
    // Asks twice with different defaults: a stored int answers the same both times, while another
    // type gives back 1 and then 2. Only a float is left after that.
    if (engine::PlayerPrefs::GetInt(key, 1) == engine::PlayerPrefs::GetInt(key, 2)) return engine::PlayerPrefs::GetInt(key);
    return engine::PlayerPrefs::GetFloat(key);
}

}  // namespace

// `out` is kept by reference, as a stream cannot be copied, so it must outlive the driver.
Driver::Driver(GameApp& game, std::ostream& out) : game(game), out(out) {}

// Adding a name again replaces the earlier command. Execute tries its built-in names first, so an
// added command called `wait` would never be reached.
void Driver::AddCommand(std::string name, Command command) { extra[std::move(name)] = std::move(command); }

// Stops early once the game has shut down, so a caller cannot assume that all `count` frames ran.
// A count of zero or less runs none.
void Driver::Frames(int count) {
    for (int i = 0; i < count && !game.IsShutDown(); ++i) game.Frame(GameApp::kHeadlessFrame);
}

// Strips the comment, splits the words and executes them. `error` is written only when it returns
// false, in the form `script:12: message (line)`.
bool Driver::RunLine(std::string line, int number, const std::string& scriptName, std::string& error) {
    bool quoted = false;  // a '#' starts a comment unless it stands inside quotes
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted) {
            // Cutting the line itself also keeps the comment out of the error text, which quotes
            // `line`.
            line.resize(i);
            break;
        }
    }
    // The order of the checks matters: a blank or comment line succeeds even after the game has
    // quit, while a real command is refused there before Execute can touch the game.
    auto words = SplitWords(line);
    std::string message;
    if (!words) message = "unclosed quote";
    else if (words->empty()) return true;
    else if (game.IsShutDown()) message = "the game has already quit";
    else if (Execute(*words, message)) return true;
    error = scriptName + ":" + std::to_string(number) + ": " + message + " (" + line + ")";
    return false;
}

// Reads and runs one line. `number` goes up for blank and comment lines too, so the number in an
// error matches the script as an editor shows it.
Driver::Step Driver::RunNext(std::istream& script, const std::string& scriptName, int& number, std::string& error) {
    std::string line;
    bool ended = false;
    // Byte by byte, so an endless line is refused at the limit instead of filling memory.
    for (int c; (c = script.get()) != std::char_traits<char>::eof();) {
        if (c == '\n') {
            ended = true;
            break;
        }
        // Tested after the newline and before the byte is added, so a line of exactly kMaxLine
        // bytes still runs and one more byte is refused.
        if (line.size() == kMaxLine) {
            error = scriptName + ":" + std::to_string(++number) + ": the line is longer than " +
                    std::to_string(kMaxLine) + " bytes";
            return Step::Failed;
        }
        line += static_cast<char>(c);
    }
    // A last line without a newline still runs; only end of input with nothing read counts as the
    // end of the script.
    if (!ended && line.empty()) return Step::Ended;
    return RunLine(std::move(line), ++number, scriptName, error) ? Step::Ran : Step::Failed;
}

// Ends successfully at the end of the script or as soon as the game shuts down, in which case the
// remaining lines are not read. The first failed line stops the run.
bool Driver::Run(std::istream& script, const std::string& scriptName, std::string& error) {
    int number = 0;
    while (!game.IsShutDown()) {
        switch (RunNext(script, scriptName, number, error)) {
            case Step::Ran: break;
            case Step::Ended: return true;
            case Step::Failed: return false;
        }
    }
    return true;
}

// A chain of commands, each checking its word count before it reads its arguments. A built-in
// refusal uses `return error = ..., false`: the comma operator stores the message, then yields
// false.
bool Driver::Execute(const std::vector<std::string>& w, std::string& error) {
    if (w.empty()) return error = "no command", false;
    const std::string& cmd = w[0];
    // Counts the words after the command name. The subtraction cannot wrap, because an empty `w`
    // was refused above.
    auto need = [&](std::size_t min, std::size_t max, const char* usage) {
        if (w.size() - 1 < min || w.size() - 1 > max) {
            error = std::string("usage: ") + usage;
            return false;
        }
        return true;
    };
    if (cmd == "frames") {
        if (!need(1, 1, "frames N")) return false;
        auto n = ParseInt(w[1]);
        if (!n || *n < 0 || *n > kMaxFrames) return error = "frames takes 0 to " + std::to_string(kMaxFrames) + Not(w[1]), false;
        Frames(*n);
        return true;
    }
    if (cmd == "wait") {
        if (!need(1, 1, "wait SECONDS")) return false;
        auto s = Seconds(w[1]);
        if (!s) return error = "wait takes " + SecondsRange() + Not(w[1]), false;
        // Rounded, not truncated, since the division can land a hair below a whole number. With a
        // frame of 1/60 s, `wait 0.5` runs 30 frames.
        Frames(static_cast<int>(std::llround(*s / GameApp::kHeadlessFrame)));
        return true;
    }
    if (cmd == "wait-scene") {
        if (!need(1, 2, "wait-scene NAME [SECONDS]")) return false;
        double limit = 30;
        if (w.size() == 3) {
            auto s = Seconds(w[2]);
            if (!s) return error = "wait-scene takes " + SecondsRange() + Not(w[2]), false;
            limit = *s;
        }
        // Rounded up, so a limit shorter than one frame still allows one.
        int maxFrames = static_cast<int>(std::ceil(limit / GameApp::kHeadlessFrame));
        // The name is checked before a frame runs, so a scene that is already open passes at once,
        // even with a limit of 0.
        for (int i = 0; i <= maxFrames; ++i) {
            if (game.World().ActiveScene().Name() == w[1]) {
                Frames(1);  // the new scene's components have started by the time the next command runs
                return true;
            }
            // After a shutdown Frames does nothing, so the loop would only spin through its
            // remaining count; leaving it reports the failure straight away.
            if (game.IsShutDown()) break;
            Frames(1);
        }
        error = "scene " + w[1] + " did not open within " + Describe(limit) + " s (now " +
                game.World().ActiveScene().Name() + ")";
        return false;
    }
    // The `&&` keeps `w[1]` from being read until `need` has confirmed that it exists.
    if (cmd == "tap") return need(1, 1, "tap PATH") && Tap(w[1], error);
    if (cmd == "call") return need(2, 3, "call PATH TYPE.METHOD [ARG]") && Call(w, error);
    if (cmd == "touch") {
        if (!need(4, 4, "touch begin|move|end|cancel FINGER X Y")) return false;
        static const std::map<std::string, engine::TouchPhase> phases = {
            {"begin", engine::TouchPhase::Began}, {"move", engine::TouchPhase::Moved},
            {"end", engine::TouchPhase::Ended}, {"cancel", engine::TouchPhase::Canceled}};
        auto phase = phases.find(w[1]);
        if (phase == phases.end()) return error = "touch takes begin, move, end or cancel" + Not(w[1]), false;
        auto finger = ParseInt(w[2]);
        if (!finger || *finger < 0 || *finger > kMaxFinger)
            return error = "touch takes a finger from 0 to " + std::to_string(kMaxFinger) + Not(w[2]), false;
        const glm::vec2 screen = engine::Input::ScreenSize();
        auto x = ParseNumber(w[3]), y = ParseNumber(w[4]);
        if (!x || !y || *x < 0 || *y < 0 || *x > screen.x || *y > screen.y)
            return error = "touch takes X Y on the " + Describe(screen.x) + "x" + Describe(screen.y) + " screen" +
                           Not(w[3] + " " + w[4]),
                   false;
        // Only pushes the event. Unlike `tap`, no frame runs here, so the script has to follow
        // with `frames` or `wait` for the game to act on it.
        engine::Input::PushTouch(*finger, phase->second, {static_cast<float>(*x), static_cast<float>(*y)});
        return true;
    }
    if (cmd == "key") {
        if (!need(2, 2, "key down|up NAME")) return false;
        if (w[1] != "down" && w[1] != "up") return error = "key takes down or up" + Not(w[1]), false;
        auto key = engine::ParseKeyCode(w[2]);
        if (!key) return error = "unknown key " + w[2], false;
        engine::Input::PushKey(*key, w[1] == "down");
        return true;
    }
    if (cmd == "slider" || cmd == "text" || cmd == "dropdown") {
        if (!need(2, 2, "slider|text|dropdown PATH VALUE")) return false;
        return SetWidget(cmd, w[1], w[2], error);
    }
    if (cmd == "clock") {
        if (!need(1, 1, "clock +MINUTES|-MINUTES")) return false;
        const std::string range =
            "clock takes +MINUTES or -MINUTES, at most " + std::to_string(std::llround(kMaxClockMinutes)) + " minutes";
        // The sign is required and cut off before parsing, so `5` and a lone `+` are refused.
        // `+-5` parses as -5 and is caught by the test for negatives.
        auto minutes = w[1].size() > 1 && (w[1][0] == '+' || w[1][0] == '-') ? ParseNumber(w[1].substr(1)) : std::nullopt;
        if (!minutes || *minutes < 0 || *minutes > kMaxClockMinutes) return error = range + Not(w[1]), false;
        if (!engine::WallClock::MoveMinutes(w[1][0] == '-' ? -*minutes : *minutes))
            return error = "the clock cannot move " + w[1] + " minutes: it would end more than 100 years from where it started", false;
        return true;
    }
    if (cmd == "pause" || cmd == "resume") {
        if (!need(0, 0, "pause | resume")) return false;
        game.SetPaused(cmd == "pause");
        return true;
    }
    if (cmd == "load") {
        if (!need(1, 1, "load SCENE")) return false;
        engine::World& world = game.World();
        engine::SceneManager::LoadScene(w[1]);
        Frames(1);
        // Judged by the active scene's name after one frame, so a scene that needs longer to open
        // is reported as a failure here; `wait-scene` is the command that waits.
        if (world.ActiveScene().Name() != w[1]) return error = "scene " + w[1] + " could not be loaded", false;
        return true;
    }
    if (cmd == "spawn") {
        // Opens an object template (a popup, say) under PARENT, as the screens that own it will.
        if (!need(1, 2, "spawn TEMPLATE [PARENT]")) return false;
        engine::GameObject* parent = nullptr;
        // `parent` is assigned inside the condition; it stays null when PARENT is not given and is
        // an error only when a given path finds nothing.
        if (w.size() == 3 && !(parent = engine::GameObject::FindPath(w[2]))) return error = "no object at " + w[2], false;
        auto asset = engine::Resources::LoadTemplate(w[1]);
        if (!asset) return error = "no template " + w[1], false;
        if (!engine::Instantiate(*asset, parent)) return error = "template " + w[1] + " made no object", false;
        return true;
    }
    if (cmd == "autoplay") {
        if (!need(0, 1, "autoplay [SECONDS]")) return false;
        double limit = 180;
        if (w.size() == 2) {
            auto s = Seconds(w[1]);
            if (!s) return error = "autoplay takes " + SecondsRange() + Not(w[1]), false;
            limit = *s;
        }
        // Without this check Run would find no mission on its first look and report "left" after
        // no frames at all.
        if (!Autoplay::MissionInPlay()) return error = "autoplay needs a mission in play (no PlayerLook with a play screen)", false;
        // Run counts its time as frames times the length given here, so that length must be the
        // one Frames uses. `Frames(1)` also makes the callback harmless after a shutdown.
        Autoplay player([this] { Frames(1); }, GameApp::kHeadlessFrame);
        // The command succeeds however the mission ended; a script learns of a loss or a timeout
        // from the printed outcome.
        PrintLine(player.Run(limit).ToJson());
        return true;
    }
    if (cmd == "seed") {
        // Missions started from now on draw from this seed; one already in play keeps its dice.
        if (!need(1, 1, "seed N")) return false;
        auto seed = engine::Random::ParseSeed(w[1]);
        if (!seed) return error = std::string("seed takes ") + engine::Random::kSeedRange + Not(w[1]), false;
        engine::Random::UseSeed(seed);
        return true;
    }
    if (cmd == "quit") {
        if (!need(0, 0, "quit")) return false;
        // Run stops before its next line after this, and RunLine refuses any further command.
        game.Shutdown();
        return true;
    }
    if (cmd == "print") return Print(w, error);
    // Added commands get only the words after their name, check those themselves and fill in
    // `error` on their own.
    if (auto it = extra.find(cmd); it != extra.end()) return it->second({w.begin() + 1, w.end()}, error);
    error = "unknown command " + cmd;
    return false;
}

// Taps as a player could: the object must be visible, interactable and not covered at its centre.
// The press and the release each get a frame, so a successful tap takes two frames.
bool Driver::Tap(const std::string& path, std::string& error) {
    engine::GameObject* object = engine::GameObject::FindPath(path);
    if (!object) return error = "no object at " + path, false;
    if (!object->activeInHierarchy()) return error = path + " is hidden", false;
    if (!engine::ui::IsInteractable(*object)) return error = path + " is not interactable", false;
    auto at = engine::ui::ScreenCenter(*object);
    if (!at) return error = path + " is not a widget", false;
    glm::vec2 centre = *at;
    // What lies under the point is often a child, such as a button's label, so the walk goes up
    // from the hit to see whether it belongs to `object`. Finding no widget there is not a
    // refusal.
    if (engine::GameObject* hit = engine::ui::EventSystem::WidgetAt(centre)) {
        bool inside = false;
        for (engine::GameObject* o = hit; o; o = o->parent())
            if (o == object) inside = true;
        if (!inside) return error = path + " is covered by " + hit->Path(), false;
    }
    engine::Input::PushTouch(kTapFinger, engine::TouchPhase::Began, centre);
    Frames(1);
    // Released in a later frame than the press, so the game sees the finger down before it goes
    // up. The frame after it lets the tap's effects begin before the next command.
    engine::Input::PushTouch(kTapFinger, engine::TouchPhase::Ended, centre);
    Frames(1);
    return true;
}

// Resolves the object, type, component and method in turn, each with its own message, and then
// calls the method directly. No finger is involved, so a hidden or covered object is not refused
// here as it is by Tap.
bool Driver::Call(const std::vector<std::string>& w, std::string& error) {
    engine::GameObject* object = engine::GameObject::FindPath(w[1]);
    if (!object) return error = "no object at " + w[1], false;
    auto dot = w[2].find('.');
    if (dot == std::string::npos) return error = "call needs TYPE.METHOD", false;
    const engine::TypeInfo* type = engine::TypeRegistry::Find(w[2].substr(0, dot));
    if (!type) return error = "unknown component type " + w[2].substr(0, dot), false;
    engine::Component* component = object->GetComponent(*type);
    if (!component) return error = w[1] + " has no " + type->name, false;
    std::string method = w[2].substr(dot + 1);
    const engine::MethodInfo* info = type->FindMethod(method);
    if (!info) return error = type->name + " has no method " + method, false;
    // Four words mean an argument was given. The count must match the method both ways, so a
    // missing argument and a surplus one are both refused.
    const bool takesArg = info->arg != engine::ArgKind::None;
    if (takesArg != (w.size() == 4))
        return error = w[2] + (takesArg ? std::string(" takes ") + engine::ArgKindName(info->arg) : " takes no argument"), false;
    engine::Value arg;
    // The argument is passed on as text; when Call reports that it could not use it, the command
    // fails and quotes that text.
    if (w.size() == 4) arg = w[3];
    if (!type->Call(*component, method, arg)) return error = "cannot call " + w[2] + " with \"" + (w.size() == 4 ? w[3] : "") + "\"", false;
    return true;
}

// Sets the value on the component itself, without checking that the widget is visible or
// interactable.
bool Driver::SetWidget(const std::string& what, const std::string& path, const std::string& value, std::string& error) {
    engine::GameObject* object = engine::GameObject::FindPath(path);
    if (!object) return error = "no object at " + path, false;
    if (what == "slider") {
        auto* slider = object->GetComponent<engine::ui::Slider>();
        auto v = ParseNumber(value);
        if (!slider) return error = path + " has no Slider", false;
        // Compared as the float it becomes, so "0.3" reaches a slider that ends at 0.3f.
        const float lo = std::min(slider->minValue, slider->maxValue), hi = std::max(slider->minValue, slider->maxValue);
        // Text that is no number, or one beyond float's range, becomes NaN, so the single range
        // test below refuses it too. The range is checked before the cast because converting a
        // double too large for a float is undefined.
        const float f = v && std::fabs(*v) <= std::numeric_limits<float>::max() ? static_cast<float>(*v)
                                                                                 : std::numeric_limits<float>::quiet_NaN();
        // Written as a negated "inside" test because comparisons with NaN are false; `f < lo || f
        // > hi` would let NaN through.
        if (!(f >= lo && f <= hi)) return error = path + " takes " + Describe(lo) + " to " + Describe(hi) + Not(value), false;
        slider->SetValue(f);
        return true;
    }
    if (what == "text") {
        auto* field = object->GetComponent<engine::ui::InputField>();
        if (!field) return error = path + " has no InputField", false;
        field->SetText(value);
        // Listeners get the text the field holds after SetText, not the raw argument.
        field->onEndEdit.Invoke(field->text());
        return true;
    }
    auto* dropdown = object->GetComponent<engine::ui::Dropdown>();
    auto index = ParseInt(value);
    if (!dropdown) return error = path + " has no Dropdown", false;
    const int count = static_cast<int>(dropdown->options.size());
    // Handled before the index, as the range message below would otherwise read "from 0 to -1".
    if (count == 0) return error = path + " has no options", false;
    if (!index || *index < 0 || *index >= count)
        return error = path + " has " + std::to_string(count) + " options: it takes an index from 0 to " +
                       std::to_string(count - 1) + Not(value),
               false;
    dropdown->SetValue(*index);
    return true;
}

// Each form fills `line` and the single PrintLine at the end writes it, so a refused request
// prints nothing. Word counts are exact: `print state x` gets the usage message.
bool Driver::Print(const std::vector<std::string>& w, std::string& error) {
    if (w.size() < 2) return error = "usage: print state|audio|pref KEY|text PATH|active PATH|objects TAG", false;
    nlohmann::json line;
    const std::string& what = w[1];
    if (what == "state" && w.size() == 2) {
        line = game.State();
    } else if (what == "audio" && w.size() == 2) {
        engine::AudioMixer& mixer = engine::AudioMixer::Get();
        line = {{"audio", {{"paused", mixer.IsPaused()}, {"playing", mixer.PlayingClips()}, {"heard", mixer.HeardClips()}}}};
    } else if (what == "pref" && w.size() == 3) {
        line = {{"pref", w[2]}, {"value", PrefValue(w[2])}};
    } else if (what == "text" && w.size() == 3) {
        engine::GameObject* object = engine::GameObject::FindPath(w[2]);
        if (!object) return error = "no object at " + w[2], false;
        if (auto* text = object->GetComponent<engine::ui::Text>()) line = {{"path", w[2]}, {"text", text->text}};
        else if (auto* field = object->GetComponent<engine::ui::InputField>()) line = {{"path", w[2]}, {"text", field->text()}};
        else return error = w[2] + " has no Text", false;
    } else if (what == "active" && w.size() == 3) {
        engine::GameObject* object = engine::GameObject::FindPath(w[2]);
        // A missing object is an answer here, not an error, so a script can check that something
        // is gone. The `&&` also keeps a null `object` from being used.
        line = {{"path", w[2]}, {"active", object && object->activeInHierarchy()}, {"exists", object != nullptr}};
    } else if (what == "objects" && w.size() == 3) {
        line = {{"tag", w[2]}, {"count", engine::GameObject::FindGameObjectsWithTag(w[2]).size()}};
    } else {
        return error = "usage: print state|audio|pref KEY|text PATH|active PATH|objects TAG", false;
    }
    PrintLine(line);
    return true;
}

void Driver::PrintLine(const nlohmann::json& line) {
    // An indent of -1 keeps the JSON on one line. Bytes that are not valid UTF-8 are replaced,
    // where the default handler would throw, and std::endl flushes so that a program reading the
    // output gets each line at once.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

}  // namespace app
