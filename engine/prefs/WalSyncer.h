// The write-ahead log's syncer: a thread of its own makes each commit of the preference store durable right
// after it is made, so the game's thread never waits for the disk, and it checkpoints the log on its own
// connection so that no checkpoint's sync falls on the game's thread either.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;
struct sqlite3_file;

namespace engine {

class WalSyncer {
public:
    /// Opens a second connection to `file` (a database in WAL mode), checkpoints the log and begins it afresh
    /// (synced: the one wait, at start-up), then starts the thread. Null, with `why` filled, when the file
    /// cannot be made durable this way (no write-ahead log, no second connection).
    static std::unique_ptr<WalSyncer> Start(const std::filesystem::path& file, std::string& why);
    /// Syncs what is still pending, then stops the thread and closes its connection.
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    /// Told on the committing thread right after each commit, with the frames the log then holds. Never waits
    /// for the disk.
    void Committed(int logFrames);
    /// Waits until every commit told so far is on the disk; false if `limit` passed first. A sync that failed
    /// is tried again.
    bool WaitUntilDurable(std::chrono::milliseconds limit);

private:
    WalSyncer(sqlite3* db, sqlite3_file* log);
    void Run();
    bool SyncLog();

    sqlite3* const db;        // the syncer's own connection: its thread's alone once started
    sqlite3_file* const log;  // that connection's handle on the log; a sync of it syncs the file, whoever wrote

    std::mutex mutex;                // guards everything below it
    std::condition_variable wake;    // a commit to sync, a failed sync to retry, or the end
    std::condition_variable synced;  // `durable` moved
    std::uint64_t committed = 0;     // commits told so far
    std::uint64_t attempted = 0;     // the commits the latest sync started covers
    std::uint64_t durable = 0;       // the commits known to be on the disk
    int logFrames = 0;               // the frames in the log after the latest commit
    bool failed = false;             // the latest sync failed
    bool stopping = false;
    std::thread thread;  // last: it starts once everything above is ready
};

}  // namespace engine
