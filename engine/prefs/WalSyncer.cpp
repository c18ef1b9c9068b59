// The syncer's thread: one sync of the log for whatever has been committed since the last, and a checkpoint
// with a fresh start of the log when it has grown long.
#include "engine/prefs/WalSyncer.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>

namespace engine {

namespace {

// [Limit: past 1000 frames (about 4 MB at SQLite's 4 KiB pages, SQLite's own threshold) the log is copied into
// the database and begun again; between checkpoints it only grows.]
constexpr int kCheckpointFrames = 1000;
// The syncer's writes wait for the game's commit, which never waits for the disk.
constexpr int kBusyTimeoutMs = 2000;

std::string ErrorOf(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

int UserVersion(sqlite3* db, int& version) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        version = sqlite3_column_int(stmt, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Copies the log into the database and, when all of it was copied, begins it again with a write of this
// connection's own. The first frame of a restarted log writes a new header that SQLite syncs before the frames
// after it may overwrite the old ones; left to the game's next commit, that sync would be the game's wait. The
// write stores the user version it reads, changing nothing.
int RestartLog(sqlite3* db) {
    int frames = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    if (rc != SQLITE_OK || copied < frames) return rc;  // a reader still needs the log: a later checkpoint restarts it
    if ((rc = Exec(db, "BEGIN IMMEDIATE")) != SQLITE_OK) return rc;
    int version = 0;
    if ((rc = UserVersion(db, version)) == SQLITE_OK)
        rc = Exec(db, ("PRAGMA user_version = " + std::to_string(version)).c_str());
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) Exec(db, "ROLLBACK");
    return rc;
}

}  // namespace

std::unique_ptr<WalSyncer> WalSyncer::Start(const std::filesystem::path& file, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const auto fail = [&](const std::string& what) {
        why = what + ": " + ErrorOf(db, rc);
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail("cannot open a second connection");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // This connection's own writes and checkpoints are synced where they happen, on the syncer's thread (and
    // here, at start-up); it checkpoints only when told to.
    if ((rc = Exec(db, "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) return fail("cannot set it up");
    std::string mode;
    rc = sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0] ? values[0] : "";
            return 0;
        },
        &mode, nullptr);
    if (rc != SQLITE_OK) return fail("cannot read the journal mode");
    if (mode != "wal") {
        why = "journal mode " + mode + ", not wal";
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Begun afresh here, the log's header and its first frame are on the disk (with the folder's entry for the
    // file: SQLite syncs it with the first sync of a log it opened) before the game's first commit.
    if ((rc = RestartLog(db)) != SQLITE_OK) return fail("cannot begin the log");
    sqlite3_file* log = nullptr;
    rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log);
    if (rc != SQLITE_OK || !log || !log->pMethods) return fail("no handle on the log");
    return std::unique_ptr<WalSyncer>(new WalSyncer(db, log));
}

WalSyncer::WalSyncer(sqlite3* db, sqlite3_file* log) : db(db), log(log), thread([this] { Run(); }) {}

WalSyncer::~WalSyncer() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
    sqlite3_close_v2(db);
}

void WalSyncer::Committed(int frames) {
    {
        std::lock_guard lock(mutex);
        ++committed;
        logFrames = frames;
    }
    wake.notify_one();
}

bool WalSyncer::WaitUntilDurable(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    const std::uint64_t wanted = committed;
    if (failed) {  // nothing new would wake the thread: ask it to try again
        failed = false;
        attempted = durable;
        wake.notify_one();
    }
    return synced.wait_for(lock, limit, [&] { return durable >= wanted; });
}

// One sync covers every commit told before it starts: commits that come while the disk is busy wait for the
// next one together.
void WalSyncer::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || attempted != committed; });
        if (attempted == committed) return;  // stopping, and nothing is left to sync
        const std::uint64_t target = attempted = committed;
        const bool checkpoint = logFrames >= kCheckpointFrames;
        if (checkpoint) logFrames = 0;  // the next commit says how long the log is then
        lock.unlock();
        const bool ok = SyncLog();
        if (ok && checkpoint) {
            if (int rc = RestartLog(db); rc != SQLITE_OK)
                Log::Warning("Could not checkpoint the preferences' log: " + ErrorOf(db, rc) + "; trying again later");
        }
        lock.lock();
        failed = !ok;
        if (ok) {
            durable = std::max(durable, target);
            synced.notify_all();
        }
    }
}

// Syncs the log file through SQLite's own handle, so what the file layer does (a test's record of what has
// reached the disk, too) sees it. A sync flushes the file, whichever connection wrote it.
bool WalSyncer::SyncLog() {
    int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc == SQLITE_OK) return true;
    Log::Error("Could not sync the preferences' log to the disk: " + std::string(sqlite3_errstr(rc)) +
               "; the latest changes are safe from a crash, not yet from a power cut");
    return false;
}

}  // namespace engine
