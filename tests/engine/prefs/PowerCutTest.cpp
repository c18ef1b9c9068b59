// Power cuts: the store runs on a recording file layer that remembers, for every file, what has reached the
// disk (synced) and what only the system's cache holds. A cut is simulated at every write and sync of a run of
// player actions, made by the game's thread and by the store's syncer, keeping none, all, a prefix or a random
// part of the unsynced writes. The files so rebuilt must open as the state after some whole action: never one
// before the last action the syncer had made durable, nor before what the synced writes alone hold.
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/prefs/PassThroughFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- the recording file layer

struct Write {
    sqlite3_int64 offset;
    std::string bytes;  // empty with `truncate` set: the file was cut to `offset`
    bool truncate = false;
};

struct FileLog {
    std::string synced;          // the file as the disk holds it
    std::vector<Write> pending;  // in the system's cache only
};

void Apply(std::string& file, const Write& w) {
    if (w.truncate) return file.resize(static_cast<std::size_t>(w.offset));
    const auto end = static_cast<std::size_t>(w.offset) + w.bytes.size();
    if (file.size() < end) file.resize(end);
    std::memcpy(file.data() + w.offset, w.bytes.data(), w.bytes.size());
}

// The game's thread and the syncer's both write and sync: every record and every cut is made under `mutex`, so
// a cut sees the files as one moment left them.
struct Recorder {
    std::mutex mutex;
    std::map<std::string, FileLog> files;
    std::function<void()> onEvent;  // called before each write and sync: a moment a cut may fall
    std::thread::id gameThread;     // set while the game plays: the syncs this thread makes are counted
    int gameSyncs = 0;
    int gameRestarts = 0, otherRestarts = 0;  // logs begun again (a header written at the start of a log) while playing
    bool failSyncs = false;         // a disk that reports every sync as failed
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
};

Recorder& Rec() {
    static Recorder recorder;
    return recorder;
}

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    std::string path;  // empty for files not worth recording (the shared-memory index is rebuilt after a cut)
};

sqlite3_file* Real(sqlite3_file* f) { return prefs_testing::PassThrough<File>::Real(f); }
FileLog* Log(sqlite3_file* f) {
    auto& path = reinterpret_cast<File*>(f)->path;
    return path.empty() ? nullptr : &Rec().files[path];
}
void Event() {
    if (Rec().onEvent) Rec().onEvent();
}

int Close(sqlite3_file* f) {
    int rc = Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
    sqlite3_free(Real(f));
    reinterpret_cast<File*>(f)->path.~basic_string();
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
// The real write happens under the lock too, so the file on the test's disk and its record never disagree.
int WriteFile(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    std::lock_guard lock(Rec().mutex);
    Event();
    if (FileLog* log = Log(f)) log->pending.push_back({o, std::string(static_cast<const char*>(p), n)});
    const std::string& path = reinterpret_cast<File*>(f)->path;
    if (o == 0 && path.ends_with("-wal") && Rec().gameThread != std::thread::id{})
        ++(std::this_thread::get_id() == Rec().gameThread ? Rec().gameRestarts : Rec().otherRestarts);
    return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    std::lock_guard lock(Rec().mutex);
    Event();
    if (FileLog* log = Log(f)) log->pending.push_back({size, {}, true});
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    std::lock_guard lock(Rec().mutex);
    Event();
    if (std::this_thread::get_id() == Rec().gameThread) ++Rec().gameSyncs;
    if (Rec().failSyncs) return SQLITE_IOERR_FSYNC;
    if (FileLog* log = Log(f)) {
        for (const Write& w : log->pending) Apply(log->synced, w);
        log->pending.clear();
    }
    // The record says what a disk would hold; the test's own disk need not wait for it.
    static_cast<void>(flags);
    return SQLITE_OK;
}
// Without SQLITE_IOCAP_POWERSAFE_OVERWRITE or atomic writes: the layer promises nothing a real disk may not keep.
int Device(sqlite3_file*) { return 0; }

const sqlite3_io_methods kMethods = prefs_testing::PassThrough<File>::Methods(Close, Read, WriteFile, Truncate, Sync, Device);

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(Rec().real->szOsFile));
    std::memset(file->real, 0, Rec().real->szOsFile);
    int rc = Rec().real->xOpen(Rec().real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(file->real);
        return rc;
    }
    new (&file->path) std::string(name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) ? name : "");
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    std::lock_guard lock(Rec().mutex);
    Event();
    // A deleted file is gone from the disk too: a cut can no longer bring it back.
    Rec().files.erase(name);
    return Rec().real->xDelete(Rec().real, name, syncDir);
}

void Install() {
    Recorder& r = Rec();
    if (r.real) return;
    r.real = sqlite3_vfs_find(nullptr);
    r.vfs = *r.real;
    r.vfs.zName = "recording";
    r.vfs.szOsFile = sizeof(File);
    r.vfs.xOpen = Open;
    r.vfs.xDelete = Delete;
    r.vfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* out) { return Rec().real->xAccess(Rec().real, n, f, out); };
    r.vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
        return Rec().real->xFullPathname(Rec().real, n, size, out);
    };
    ASSERT_EQ(sqlite3_vfs_register(&r.vfs, /*makeDefault=*/1), SQLITE_OK);
}

void Uninstall() {
    Recorder& r = Rec();
    if (!r.real) return;
    sqlite3_vfs_unregister(&r.vfs);
    sqlite3_vfs_register(r.real, 1);
    r.real = nullptr;
    r.files.clear();
    r.onEvent = nullptr;
    r.gameThread = {};
    r.gameSyncs = r.gameRestarts = r.otherRestarts = 0;
    r.failSyncs = false;
}

// ---------------------------------------------------------------- the test

enum class Keep { None, All, Prefix, Random };
constexpr Keep kKeeps[] = {Keep::None, Keep::All, Keep::Prefix, Keep::Random};

using State = std::map<std::string, int>;
const State kEmpty = {{"UserCoin", -1}, {"UserDiamond", -1}, {"UserEnergy", -1}, {"Rifles", -1}};

State Read(const fs::path& file) {
    State s;
    auto store = PrefStore::Open(file);
    for (const auto& [key, _] : kEmpty) s[key] = store->GetInt(key, -1);
    return s;
}

// The player's actions, each one batch as the game makes them: `after[i]` is the state after the first i.
struct Actions {
    std::vector<State> after;
    explicit Actions(int count) : after{kEmpty} {
        for (int i = 0; i < count; ++i) {
            State next = after.back();
            next["UserCoin"] = 1000 + i * 50;
            next["Rifles"] = i;
            if (i % 3 == 0) next["UserDiamond"] = 10 + i, next["UserEnergy"] = i % 5;
            after.push_back(next);
        }
    }
    int Count() const { return static_cast<int>(after.size()) - 1; }
    void Play(PrefStore& store, int i) const {
        const State& next = after[i + 1];
        PrefStore::Batch together(store);
        store.SetInt("UserCoin", next.at("UserCoin"));
        store.SetInt("Rifles", next.at("Rifles"));
        if (i % 3 == 0) {
            store.SetInt("UserDiamond", next.at("UserDiamond"));
            store.SetInt("UserEnergy", next.at("UserEnergy"));
        }
    }
    /// How many actions `s` is the state after, or -1 when it is after none of them (half of one).
    int Index(const State& s) const {
        auto it = std::find(after.rbegin(), after.rend(), s);
        return it == after.rend() ? -1 : static_cast<int>(after.rend() - it) - 1;
    }
};

class PowerCut : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "longshot-powercut-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        Uninstall();
        fs::remove_all(dir);
    }

    /// The files as the disk would hold them after a cut now, into `into`; called with the recorder's lock held.
    static void Cut(const fs::path& into, Keep keep, std::mt19937& random) {
        fs::create_directories(into);
        for (const auto& [path, log] : Rec().files) {
            std::string bytes = log.synced;
            std::size_t keepCount = keep == Keep::All ? log.pending.size() : 0;
            if (keep == Keep::Prefix && !log.pending.empty()) keepCount = random() % (log.pending.size() + 1);
            for (std::size_t i = 0; i < log.pending.size(); ++i) {
                bool kept = keep == Keep::Random ? random() % 2 == 0 : i < keepCount;
                if (kept) Apply(bytes, log.pending[i]);
            }
            std::ofstream(into / fs::path(path).filename(), std::ios::binary) << bytes;
        }
    }
    static fs::path KeptIn(const fs::path& run, Keep keep) { return run / ("keep-" + std::to_string(static_cast<int>(keep))); }

    /// Whether every write made so far has reached the disk.
    static bool AllSynced() {
        std::lock_guard lock(Rec().mutex);
        return std::all_of(Rec().files.begin(), Rec().files.end(), [](const auto& f) { return f.second.pending.empty(); });
    }
    static void Playing(bool playing) {
        std::lock_guard lock(Rec().mutex);
        Rec().gameThread = playing ? std::this_thread::get_id() : std::thread::id{};
    }
    static void FailSyncs(bool fail) {
        std::lock_guard lock(Rec().mutex);
        Rec().failSyncs = fail;
    }
    static int GameSyncs() {
        std::lock_guard lock(Rec().mutex);
        return Rec().gameSyncs;
    }
    static std::pair<int, int> Restarts() {
        std::lock_guard lock(Rec().mutex);
        return {Rec().gameRestarts, Rec().otherRestarts};
    }

    fs::path dir;
};

TEST_F(PowerCut, ACutAnywhereKeepsEverySyncedActionAndNoHalfOfOne) {
    const Actions actions(12);
    // After every fourth action the game goes to the background, where it waits until the store is durable.
    const auto background = [](int i) { return i % 4 == 3; };
    const auto playAll = [&](PrefStore& store, std::atomic<int>& finished, std::atomic<int>& durable) {
        for (int i = 0; i < actions.Count(); ++i) {
            actions.Play(store, i);
            ++finished;
            if (background(i)) {
                EXPECT_TRUE(store.WaitUntilDurable()) << "after action " << i;
                durable = i + 1;
            }
        }
    };

    // One run counts the moments; then a run per moment cuts there. The two threads interleave differently from
    // run to run, so a run that ends before its moment is cut after the store has closed.
    Install();
    int moments = 0;
    Rec().onEvent = [&] { ++moments; };
    {
        std::atomic<int> finished = 0, durable = 0;
        auto store = PrefStore::Open(dir / "count" / "prefs.sqlite");
        Playing(true);
        playAll(*store, finished, durable);
        Playing(false);
        EXPECT_EQ(GameSyncs(), 0) << "the game's thread waited for the disk";
    }
    Uninstall();
    ASSERT_GT(moments, actions.Count());

    std::mt19937 random(22);
    int cuts = 0, lost = 0, half = 0;
    for (int moment = 1; moment <= moments; ++moment) {
        SCOPED_TRACE("cut at moment " + std::to_string(moment));
        const fs::path run = dir / ("run-" + std::to_string(moment));
        std::atomic<int> finished = 0, durable = 0;
        int finishedAtCut = 0, durableAtCut = 0;
        const auto cutNow = [&] {
            finishedAtCut = finished, durableAtCut = durable;
            for (Keep keep : kKeeps) Cut(KeptIn(run, keep), keep, random);
        };
        Install();
        int seen = 0;
        Rec().onEvent = [&] {
            if (++seen == moment) cutNow();
        };
        {
            auto store = PrefStore::Open(run / "prefs.sqlite");
            playAll(*store, finished, durable);
        }
        if (seen < moment) {
            std::lock_guard lock(Rec().mutex);
            cutNow();
        }
        Uninstall();
        // Whole actions only; none before the last the syncer had made durable, none before what the synced writes
        // alone hold (keeping none of the rest); none beyond the action under way.
        const int synced = actions.Index(Read(KeptIn(run, Keep::None) / "prefs.sqlite"));
        for (Keep keep : kKeeps) {
            ++cuts;
            const int found = actions.Index(Read(KeptIn(run, keep) / "prefs.sqlite"));
            const bool whole = found >= 0 && found <= finishedAtCut + 1;
            if (!whole) ++half;
            if (whole && (found < durableAtCut || found < synced)) ++lost;
            EXPECT_TRUE(whole && found >= durableAtCut && found >= synced)
                << "keeping " << static_cast<int>(keep) << " of the unsynced writes: the store reads as after " << found
                << " actions, with " << finishedAtCut << " finished, " << durableAtCut << " made durable and " << synced
                << " in the synced writes";
        }
        fs::remove_all(run);
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(half, 0);
    std::cout << cuts << " power cuts at " << moments << " moments: " << lost << " lost, " << half << " half\n";
}

TEST_F(PowerCut, ActionsReachTheDiskByThemselvesAndTheGamesThreadNeverWaitsForIt) {
    const Actions actions(2600);
    Install();
    const fs::path file = dir / "prefs.sqlite", log = file.string() + "-wal";
    // [Limit: the syncer checkpoints the log past 1000 frames of 4 KiB pages, each with its 24-byte header.]
    const auto logBytes = [](std::uintmax_t frames) { return 32 + frames * (4096 + 24); };
    std::uintmax_t longestLog = 0;
    int played = 0;
    {
        auto store = PrefStore::Open(file);
        Playing(true);
        // The log fills up to its checkpoint and the game goes to the background: the syncer checkpoints it and
        // begins it again itself, so the game's next commits write on without a sync.
        while (fs::file_size(log) < logBytes(1000)) actions.Play(*store, played++);
        EXPECT_TRUE(store->WaitUntilDurable());
        for (int i = 0; i < 10; ++i) actions.Play(*store, played++);
        EXPECT_TRUE(store->WaitUntilDurable());
        EXPECT_EQ(GameSyncs(), 0) << "the game's thread waited for the disk after the checkpoint";
        EXPECT_EQ(Restarts(), std::make_pair(0, 1)) << "(by the game's thread, by the syncer)";

        // Then actions come apart as a player's do, and nobody asks: the syncer gets them to the disk by itself.
        // A commit that falls right between a checkpoint and the syncer's own first write begins the log and
        // syncs its header itself; no other commit syncs.
        while (played < actions.Count()) {
            actions.Play(*store, played++);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            longestLog = std::max(longestLog, fs::file_size(log));
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!AllSynced() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(AllSynced()) << "5 s after the last commit some of it is still only in the system's cache";
        Playing(false);
        const auto [gameRestarts, syncerRestarts] = Restarts();
        EXPECT_LE(GameSyncs(), gameRestarts) << "the game's thread waited for the disk";
        EXPECT_GE(gameRestarts + syncerRestarts, 2) << "the log was not checkpointed";
        std::cout << played << " actions: " << GameSyncs() << " syncs on the game's thread, the log begun again "
                  << gameRestarts << " times by the game's thread and " << syncerRestarts << " by the syncer, at most "
                  << longestLog << " bytes long\n";

        // Cut now, keeping none of what is unsynced: there is none, and every action is there.
        std::mt19937 random(22);
        std::lock_guard lock(Rec().mutex);
        Cut(dir / "after-cut", Keep::None, random);
    }
    Uninstall();
    EXPECT_EQ(actions.Index(Read(dir / "after-cut" / "prefs.sqlite")), actions.Count());
    EXPECT_LT(longestLog, logBytes(1100)) << "the log outgrows its checkpoint";
}

TEST_F(PowerCut, ASyncThatFailedIsTriedAgainWhenTheGameWaits) {
    const Actions actions(2);
    Install();
    const fs::path file = dir / "prefs.sqlite";
    {
        auto store = PrefStore::Open(file);
        FailSyncs(true);
        actions.Play(*store, 0);
        EXPECT_FALSE(store->WaitUntilDurable(std::chrono::milliseconds(200))) << "a failed sync counted as done";
        EXPECT_FALSE(AllSynced());
        // The disk is back, and nothing new is committed: only the wait can ask for the sync again.
        FailSyncs(false);
        EXPECT_TRUE(store->WaitUntilDurable());
        EXPECT_TRUE(AllSynced());
        actions.Play(*store, 1);
        EXPECT_TRUE(store->WaitUntilDurable());
        std::mt19937 random(22);
        std::lock_guard lock(Rec().mutex);
        Cut(dir / "after-cut", Keep::None, random);
    }
    Uninstall();
    EXPECT_EQ(actions.Index(Read(dir / "after-cut" / "prefs.sqlite")), 2);
}

}  // namespace
}  // namespace engine
