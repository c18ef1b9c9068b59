// Going to the background and quitting return only once what the player owns is on the disk: on a disk whose
// syncs of the store's log take long, the driver's pause (what going out of sight does) and quit must still
// leave no write unsynced, and a disk slower than the wait's bound must be waited for no longer, with a log line.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/scenario/ScenarioFixture.h"
#include "tests/engine/prefs/PassThroughFile.h"

namespace scenario {
namespace {

// A file layer over the real one whose syncs of a write-ahead log take `delay`, counting the writes to a log
// that no sync has yet covered.
struct SlowDisk {
    std::mutex mutex;
    std::chrono::milliseconds delay{0};
    int unsyncedLogWrites = 0;
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
};

SlowDisk& Disk() {
    static SlowDisk disk;
    return disk;
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool log;
};

sqlite3_file* Real(sqlite3_file* f) { return prefs_testing::PassThrough<File>::Real(f); }
bool IsLog(sqlite3_file* f) { return reinterpret_cast<File*>(f)->log; }

int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods->xClose(Real(f));
    sqlite3_free(Real(f));
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (IsLog(f)) {
        std::lock_guard lock(Disk().mutex);
        ++Disk().unsyncedLogWrites;
    }
    return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    if (!IsLog(f)) return Real(f)->pMethods->xSync(Real(f), flags);
    int covered = 0;
    std::chrono::milliseconds delay{};
    {
        std::lock_guard lock(Disk().mutex);
        covered = Disk().unsyncedLogWrites;
        delay = Disk().delay;
    }
    std::this_thread::sleep_for(delay);
    int rc = Real(f)->pMethods->xSync(Real(f), flags);
    std::lock_guard lock(Disk().mutex);
    Disk().unsyncedLogWrites -= covered;
    return rc;
}

const sqlite3_io_methods kMethods = prefs_testing::PassThrough<File>::Methods(Close, Read, Write, Truncate, Sync);

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(Disk().real->szOsFile));
    std::memset(file->real, 0, Disk().real->szOsFile);
    int rc = Disk().real->xOpen(Disk().real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(file->real);
        return rc;
    }
    file->log = (flags & SQLITE_OPEN_WAL) != 0;
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

class DurableOnLeaving : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        SlowDisk& d = Disk();
        d.real = sqlite3_vfs_find(nullptr);
        d.vfs = *d.real;
        d.vfs.zName = "slow-disk";
        d.vfs.szOsFile = sizeof(File);
        d.vfs.xOpen = Open;
        ASSERT_EQ(sqlite3_vfs_register(&d.vfs, /*makeDefault=*/1), SQLITE_OK);
        Launch();
        Run("wait-scene MainMenu 6");
    }
    void TearDown() override {
        SetDelay(std::chrono::milliseconds(0));
        driver.reset();
        game.reset();
        engine::PlayerPrefs::Use(engine::PrefStore::OpenInMemory());  // no connection left on this file layer
        sqlite3_vfs_unregister(&Disk().vfs);
        sqlite3_vfs_register(Disk().real, 1);
        ScenarioTest::TearDown();
    }
    static void SetDelay(std::chrono::milliseconds delay) {
        std::lock_guard lock(Disk().mutex);
        Disk().delay = delay;
    }
    static int Unsynced() {
        std::lock_guard lock(Disk().mutex);
        return Disk().unsyncedLogWrites;
    }
};

TEST_F(DurableOnLeaving, PausingAndQuittingReturnOnceEveryWriteIsOnTheDisk) {
    int volume = 3;
    for (const char* leave : {"pause", "quit"}) {
        SCOPED_TRACE(leave);
        SetDelay(std::chrono::milliseconds(300));
        engine::PlayerPrefs::SetInt("MusicVolume", volume++);  // committed at once, synced 300 ms later
        EXPECT_GT(Unsynced(), 0);
        Run(leave);
        EXPECT_EQ(Unsynced(), 0) << leave << " returned before the syncer had finished";
        if (std::string(leave) == "pause") Run("resume");
    }
}

TEST_F(DurableOnLeaving, ADiskSlowerThanTheBoundIsWaitedForNoLongerAndSaysSo) {
    SetDelay(engine::PrefStore::kDurableWait + std::chrono::milliseconds(1000));
    engine::PlayerPrefs::SetInt("MusicVolume", 4);
    engine::LogCapture log;
    Run("pause");
    EXPECT_GT(Unsynced(), 0) << "the pause waited for the whole slow sync";
    EXPECT_TRUE(log.Contains("the disk has not confirmed the latest changes after 1000 ms"));
}

}  // namespace
}  // namespace scenario
