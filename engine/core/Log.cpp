// The engine log: printing to standard error (on Android to the system log, since a phone has no stderr) and
// the listeners.
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {

// Prints log lines and hands them to listeners, with the print level and listener list in one
// shared state behind a mutex. A line is printed under the lock, then passed to a copy of the list
// once the lock is released. LogCapture is itself a listener, registered for as long as it lives.
struct LogState {
    std::mutex mutex;
    LogLevel printLevel = LogLevel::Debug;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::vector<std::pair<int, Listener>> listeners;
    {
        std::lock_guard lock(state.mutex);
        if (level >= state.printLevel) {
#ifdef __ANDROID__
            // Debug shares Info's priority here.
            const int priority = level >= LogLevel::Error ? ANDROID_LOG_ERROR : level >= LogLevel::Warning ? ANDROID_LOG_WARN : ANDROID_LOG_INFO;
            // A string_view need not end in a null character, so the length is passed along with
            // the data.
            __android_log_print(priority, "longshot", "%.*s", static_cast<int>(message.size()), message.data());
#else
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
#endif
        }
        // The mutex is not recursive: calling listeners from this copy, outside the lock, lets one
        // log or add and remove listeners without deadlock.
        listeners = state.listeners;
    }
    std::string line(message);
    for (auto& [id, listener] : listeners) listener(level, line);
}

void Log::SetPrintLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().printLevel = level;
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    int id = State().nextId++;
    State().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(State().mutex);
    auto& listeners = State().listeners;
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture() {
    // The listener holds this object's address, so a capture must stay where it was built.
    id = Log::AddListener([this](LogLevel, const std::string& line) { lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveListener(id); }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view fragment) const {
    int count = 0;
    for (const auto& line : lines)
        if (line.find(fragment) != std::string::npos) ++count;
    return count;
}

}  // namespace engine
