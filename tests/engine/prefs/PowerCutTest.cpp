// Power cuts: the store runs on a recording file layer that remembers, for every file, what has reached the
// disk (synced) and what only the system's cache holds. A cut is simulated at every write and sync of a run of
// player actions, keeping none, all, a prefix or a random part of the unsynced writes; the files so rebuilt must
// open as the state after the last finished action or, for a cut inside one, the state before it. Never less,
// never half of an action.
#include "engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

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

struct Recorder {
    std::map<std::string, FileLog> files;
    std::function<void()> onEvent;  // called before each write and sync: a moment a cut may fall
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

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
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
int WriteFile(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    Event();
    if (FileLog* log = Log(f)) log->pending.push_back({o, std::string(static_cast<const char*>(p), n)});
    return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Event();
    if (FileLog* log = Log(f)) log->pending.push_back({size, {}, true});
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Event();
    if (FileLog* log = Log(f)) {
        for (const Write& w : log->pending) Apply(log->synced, w);
        log->pending.clear();
    }
    // The record says what a disk would hold; the test's own disk need not wait for it.
    static_cast<void>(flags);
    return SQLITE_OK;
}
int FileSize(sqlite3_file* f, sqlite3_int64* s) { return Real(f)->pMethods->xFileSize(Real(f), s); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int Control(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
// Without SQLITE_IOCAP_POWERSAFE_OVERWRITE or atomic writes: the layer promises nothing a real disk may not keep.
int Device(sqlite3_file*) { return 0; }
int ShmMap(sqlite3_file* f, int i, int n, int e, void volatile** p) { return Real(f)->pMethods->xShmMap(Real(f), i, n, e, p); }
int ShmLock(sqlite3_file* f, int o, int n, int fl) { return Real(f)->pMethods->xShmLock(Real(f), o, n, fl); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); }

const sqlite3_io_methods kMethods = {2,        Close, Read,       WriteFile, Truncate, Sync,     FileSize, Lock,
                                     Unlock,   CheckLock, Control, SectorSize, Device, ShmMap, ShmLock, ShmBarrier,
                                     ShmUnmap, nullptr,  nullptr};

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
}

// ---------------------------------------------------------------- the test

enum class Keep { None, All, Prefix, Random };

using State = std::map<std::string, int>;

State Read(const fs::path& file) {
    State s;
    auto store = PrefStore::Open(file);
    for (const char* key : {"UserCoin", "UserDiamond", "UserEnergy", "Rifles"}) s[key] = store->GetInt(key, -1);
    return s;
}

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

    /// The files as the disk would hold them after a cut now, into `into`.
    void Cut(const fs::path& into, Keep keep, std::mt19937& random) {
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

    fs::path dir;
};

TEST_F(PowerCut, ACutAtAnyWriteOrSyncKeepsEveryFinishedActionAndNoHalfOfOne) {
    // The player's actions, each one commit as the game makes them.
    struct Action {
        State after;
        std::function<void(PrefStore&)> write;
    };
    std::vector<Action> actions;
    State state = {{"UserCoin", -1}, {"UserDiamond", -1}, {"UserEnergy", -1}, {"Rifles", -1}};
    for (int i = 0; i < 12; ++i) {
        State next = state;
        next["UserCoin"] = 1000 + i * 50;
        next["Rifles"] = i;
        if (i % 3 == 0) next["UserDiamond"] = 10 + i, next["UserEnergy"] = i % 5;
        actions.push_back({next, [next, i](PrefStore& store) {
                               PrefStore::Batch together(store);
                               store.SetInt("UserCoin", next.at("UserCoin"));
                               store.SetInt("Rifles", next.at("Rifles"));
                               if (i % 3 == 0) {
                                   store.SetInt("UserDiamond", next.at("UserDiamond"));
                                   store.SetInt("UserEnergy", next.at("UserEnergy"));
                               }
                           }});
        state = next;
    }

    // One run counts the moments; then a run per moment cuts there.
    Install();
    int moments = 0;
    Rec().onEvent = [&] { ++moments; };
    {
        auto store = PrefStore::Open(dir / "count" / "prefs.sqlite");
        for (const Action& a : actions) a.write(*store);
    }
    Uninstall();
    ASSERT_GT(moments, static_cast<int>(actions.size()));

    std::mt19937 random(22);
    int cuts = 0, lost = 0, half = 0;
    for (int moment = 1; moment <= moments; ++moment) {
        for (Keep keep : {Keep::None, Keep::All, Keep::Prefix, Keep::Random}) {
            SCOPED_TRACE("cut at moment " + std::to_string(moment) + ", keeping " + std::to_string(static_cast<int>(keep)));
            const fs::path run = dir / ("run-" + std::to_string(moment) + "-" + std::to_string(static_cast<int>(keep)));
            Install();
            int seen = 0, finished = 0;
            bool cut = false;
            Rec().onEvent = [&] {
                if (++seen == moment && !cut) {
                    cut = true;
                    Cut(run / "after-cut", keep, random);
                }
            };
            {
                auto store = PrefStore::Open(run / "prefs.sqlite");
                for (const Action& a : actions) {
                    a.write(*store);
                    if (!cut) ++finished;
                }
            }
            Uninstall();
            ASSERT_TRUE(cut);
            ++cuts;
            // Finished before the cut: kept. The action the cut fell in: all of it or none.
            const State found = Read(run / "after-cut" / "prefs.sqlite");
            const State before = finished == 0 ? State{{"UserCoin", -1}, {"UserDiamond", -1}, {"UserEnergy", -1}, {"Rifles", -1}}
                                               : actions[finished - 1].after;
            const bool inside = finished < static_cast<int>(actions.size());
            if (found != before && !(inside && found == actions[finished].after)) {
                ++(found.at("Rifles") < before.at("Rifles") ? lost : half);
                ADD_FAILURE() << "after " << finished << " finished actions the store reads Rifles " << found.at("Rifles")
                              << ", UserCoin " << found.at("UserCoin");
            }
            fs::remove_all(run);
        }
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(half, 0);
    std::cout << cuts << " power cuts at " << moments << " moments: " << lost << " lost, " << half << " half\n";
}

}  // namespace
}  // namespace engine
