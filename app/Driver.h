// The automation driver: plays the game from a script, one command a line, and prints state as JSON lines.
// Headless runs and the scenario tests use it alike.
#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"

namespace app {

/// Splits a line as a shell splits words: blanks separate, double quotes group, backslash escapes in quotes.
/// nullopt for an unclosed quote.
std::optional<std::vector<std::string>> SplitWords(const std::string& line);

class Driver {
public:
    /// Output lines (print ...) go to `out`.
    Driver(GameApp& game, std::ostream& out);

    /// The longest script line read; a longer one (or an endless one, --script /dev/zero) is refused unread.
    /// [Limit: bytes, the line's end excluded]
    static constexpr std::size_t kMaxLine = 64 * 1024;

    /// Runs a whole script; on the first failing command writes "NAME:LINE: message" to `error` and returns false.
    bool Run(std::istream& script, const std::string& scriptName, std::string& error);
    enum class Step { Ran, Ended, Failed };
    /// Reads and runs the script's next line, counting lines in `number`: Ended at the script's end, Failed with
    /// `error` naming the line.
    Step RunNext(std::istream& script, const std::string& scriptName, int& number, std::string& error);
    /// Runs one script line (comments and blank lines do nothing); on failure `error` names the script and line.
    bool RunLine(std::string line, int number, const std::string& scriptName, std::string& error);
    /// Runs one command; false with `error` set when it fails.
    bool Execute(const std::vector<std::string>& words, std::string& error);
    /// True once `quit` ran (or the game asked to quit).
    bool Finished() const { return game.IsShutDown(); }

    /// Extra commands from other modules (the windowed run adds `screenshot`).
    using Command = std::function<bool(const std::vector<std::string>& args, std::string& error)>;
    void AddCommand(std::string name, Command command);

    /// Runs `count` frames of 1/60 s.
    void Frames(int count);

private:
    bool Tap(const std::string& path, std::string& error);
    bool Call(const std::vector<std::string>& words, std::string& error);
    bool Print(const std::vector<std::string>& words, std::string& error);
    bool SetWidget(const std::string& what, const std::string& path, const std::string& value, std::string& error);
    /// Writes one JSON line; bytes that are not UTF-8 (a stored key, a script's word) print as U+FFFD.
    void PrintLine(const nlohmann::json& line);

    GameApp& game;
    std::ostream& out;
    std::map<std::string, Command> extra;
};

}  // namespace app
