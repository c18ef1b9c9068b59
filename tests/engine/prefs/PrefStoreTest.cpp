// Tests of the preference store: persistence across restarts, typing, safe keys, recovery from broken files.
#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Makes a database with SQLite directly, as another program (or another version of the game) would.
void RunSql(const fs::path& path, const char* sql) {
    fs::create_directories(path.parent_path());
    sqlite3* db = nullptr;
    int rc = sqlite3_open(path.c_str(), &db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Closed before the assertion, which returns from this function on failure, so neither the
    // handle nor a lock on the file is left behind. SQLite can hand out a handle even when opening
    // fails, and closing null does nothing.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// Gives each test its own temporary folder. The "data" folder inside it is not created here, so
// PrefStore::Open has to make it unless a test writes a file there first.
class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "longshot-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and `folder` can be
        // set only after it succeeds.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        file = folder / "data" / "prefs.sqlite";
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteBytes(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Files in the data folder whose name starts with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        // Directory iteration has no defined order; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder;
    fs::path file;
};

TEST_F(PrefStoreTest, ValuesSurviveARestart) {
    // Values that a conversion to text or a careless comparison would lose: negative zero, the
    // smallest denormal, the largest finite value, infinity and NaN.
    const float floats[] = {1.0f, -0.0f, 0.1f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    // The explicit length carries the string past its embedded NUL, where construction from a
    // plain C string would stop.
    const std::string text = std::string("{\"City\":\"Москва\"}\n\0tail", 28);
    {
        // The inner scope destroys this store before the file is opened again, so the checks below
        // read what was saved and not what was in memory.
        auto store = PrefStore::Open(file);
        EXPECT_EQ(store->File(), file);
        store->SetInt("UserCoin", 1000);
        store->SetInt("Min", std::numeric_limits<int>::min());
        store->SetString("LevelSaveData", text);
        store->SetString("Empty", "");
        for (size_t i = 0; i < std::size(floats); ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
        store->SetInt("Overwritten", 1);
        store->SetInt("Overwritten", 2);
    }
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("UserCoin"), 1000);
    EXPECT_EQ(store->GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->GetString("LevelSaveData"), text);
    // A stored empty string is a value, not a missing key, so the default must not replace it.
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty", "default"), "");
    EXPECT_EQ(store->GetInt("Overwritten"), 2);
    // Compared as bits, because NaN is unequal to itself and -0.0f == 0.0f would hide a lost sign.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("f" + std::to_string(i))), std::bit_cast<std::uint32_t>(floats[i]))
            << "float #" << i;
}

TEST_F(PrefStoreTest, AWriteIsInTheFileWhenTheCallReturns) {
    // The child dies without closing the store, as a crash would.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PrefStore::Open(file);
        store->SetInt("UserEnergy", 7);
        store->SetString("PrevDatee", "nope");
        // _exit runs no destructors or exit handlers, so the store gets no chance to save late. It
        // also keeps the child from going on to run the remaining tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False if a signal killed the child, in which case the values below would say nothing about
    // completed writes.
    ASSERT_TRUE(WIFEXITED(status));
    auto store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("UserEnergy"), 7);
    EXPECT_EQ(store->GetString("PrevDatee"), "nope");
}

TEST_F(PrefStoreTest, DefaultsHasKeyAndDeletion) {
    {
        auto store = PrefStore::Open(file);
        EXPECT_FALSE(store->HasKey("UserDiamond"));
        EXPECT_EQ(store->GetInt("UserDiamond", 10), 10);
        EXPECT_EQ(store->GetFloat("MusicVolume", 1.0f), 1.0f);
        EXPECT_EQ(store->GetString("SelectedWeaponName", "Dragunov SVD"), "Dragunov SVD");
        // Without a default the result is 0, which also shows that the earlier read with default
        // 10 did not store that 10.
        EXPECT_EQ(store->GetInt("UserDiamond"), 0);

        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->DeleteKey("a");
        // Deleting a key that was never set must do no harm, to the other keys either.
        store->DeleteKey("never-set");
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("a", -1), -1);
        EXPECT_TRUE(store->HasKey("b"));
    }
    {
        auto store = PrefStore::Open(file);
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("b"));
        // Written after DeleteAll in the same session: the next open must find "c" but not "b", so
        // the deletion reached the file and the store stayed usable.
        store->SetInt("c", 3);
    }
    auto store = PrefStore::Open(file);
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
}

TEST_F(PrefStoreTest, AnotherTypeReadsAsTheDefaultAndASetReplacesTheType) {
    auto store = PrefStore::Open(file);
    store->SetInt("k", 5);
    EXPECT_EQ(store->GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("k", "d"), "d");
    store->SetString("k", "5");
    // The text "5" is not parsed as a number; a read succeeds only for the type last set.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "5");
    store->SetFloat("k", 0.5f);
    // The new store is opened before the assignment destroys the old one, so two stores briefly
    // share the file.
    store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k", "d"), "d");
    EXPECT_EQ(store->GetFloat("k"), 0.5f);
}

TEST_F(PrefStoreTest, KeysAndValuesThatLookLikeSqlAreStoredVerbatim) {
    // Quotes, SQL fragments, a parameter marker, LIKE wildcards, the empty key, a 7-byte key with
    // a NUL inside and a non-ASCII key. Each must come back byte for byte.
    const std::string keys[] = {
        "it's", "\"quoted\"", "'); DROP TABLE prefs; --", "a' OR '1'='1", "?1", "%_", "", std::string("nul\0key", 7),
        "ключ",
    };
    {
        auto store = PrefStore::Open(file);
        for (const auto& key : keys) store->SetString(key, key + "'; DELETE FROM prefs; --");
        // Spliced into a WHERE clause, this key would match every row. The loop below checks that
        // only its own entry is gone.
        store->DeleteKey("a' OR '1'='1");
    }
    auto store = PrefStore::Open(file);
    for (const auto& key : keys) {
        if (key == "a' OR '1'='1") {
            EXPECT_FALSE(store->HasKey(key));
            continue;
        }
        EXPECT_EQ(store->GetString(key), key + "'; DELETE FROM prefs; --") << key;
    }
    // The key "nul\0key" is stored whole; had it been cut at the NUL, "nul" would exist.
    EXPECT_FALSE(store->HasKey("nul"));
}

TEST_F(PrefStoreTest, NewFileIsPrivate) {
    auto store = PrefStore::Open(file);
    store->SetInt("x", 1);
    struct stat info{};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The mask drops the file type and keeps the permission and special bits. 0600 lets only the
    // owner read and write, and 0700 below lets only the owner enter the folder.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// A broken file of each kind is kept under a new name, the error names both paths, the store starts empty
// and works from then on.
TEST_F(PrefStoreTest, BrokenFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { WriteBytes(f, std::string(5000, '\x5a') + "not a database"); }},
        {"damaged header", [](const fs::path& f) {
             {
                 auto store = PrefStore::Open(f);
                 store->SetInt("UserCoin", 5);
             }
             std::string bytes = ReadBytes(f);
             // SQLite's header is 100 bytes long. Bytes 0 to 19 stay intact, including the 16-byte
             // signature, so the file still looks like a database until the rest of the header is
             // read.
             for (size_t i = 20; i < 100; ++i) bytes[i] = '\xff';
             WriteBytes(f, bytes);
         }},
        {"another program's database", [](const fs::path& f) { RunSql(f, "CREATE TABLE scores (name TEXT, points INT);"); }},
        {"newer schema", [](const fs::path& f) {
             RunSql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type TEXT, value); PRAGMA user_version = 9;");
         }},
        {"table without unique keys", [](const fs::path& f) {
             RunSql(f, "CREATE TABLE prefs (key TEXT, type TEXT, value); PRAGMA user_version = 1;");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's database and moved-aside file, so the count of exactly one
        // below belongs to this case.
        fs::remove_all(file.parent_path());
        c.make(file);
        // Read before Open, which moves the file away.
        const std::string oldBytes = ReadBytes(file);

        LogCapture log;
        std::vector<LogLevel> levels;
        // Records the levels next to the lines in `log`. The lambda refers to `levels`, so it is
        // removed before that vector goes out of scope.
        int listener = Log::AddListener([&](LogLevel level, const std::string&) { levels.push_back(level); });
        auto store = PrefStore::Open(file);
        Log::RemoveListener(listener);

        auto aside = FilesStartingWith("prefs.sqlite.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == oldBytes) << "the file moved aside differs from the broken one";
        // With a single line logged, levels[0] is the level of that line.
        ASSERT_EQ(log.Lines().size(), 1u) << log.Lines()[0];
        EXPECT_EQ(levels[0], LogLevel::Error);
        EXPECT_TRUE(log.Contains(file.string()));
        EXPECT_TRUE(log.Contains(aside[0].string()));

        EXPECT_EQ(store->File(), file);
        EXPECT_FALSE(store->HasKey("UserCoin"));
        store->SetInt("UserCoin", 42);
        // Closes the store so that the next open reads the replacement file; an empty log then
        // shows that this file is accepted as it is.
        store.reset();
        LogCapture reopenLog;
        EXPECT_EQ(PrefStore::Open(file)->GetInt("UserCoin"), 42);
        EXPECT_TRUE(reopenLog.Lines().empty());
    }
}

TEST_F(PrefStoreTest, AnEarlierBrokenFileIsNeverOverwritten) {
    WriteBytes(file, "first garbage, and long enough to be looked at by SQLite as a header .........................");
    // The returned store dies at the end of the statement, so the fresh database is closed before
    // the next line overwrites it with other garbage.
    PrefStore::Open(file);
    WriteBytes(file, "second garbage, also long enough to be looked at by SQLite as a header .......................");
    PrefStore::Open(file);

    auto aside = FilesStartingWith("prefs.sqlite.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // The names of the moved files are not assumed to sort by age, so the contents are sorted
    // instead: "first" comes before "second".
    std::sort(contents.begin(), contents.end());
    EXPECT_TRUE(contents[0].starts_with("first"));
    EXPECT_TRUE(contents[1].starts_with("second"));
}

TEST_F(PrefStoreTest, AFolderThatCannotBeCreatedFallsBackToMemory) {
    // A regular file where a folder should be stops even root.
    WriteBytes(folder / "blocker", "x");
    LogCapture log;
    auto store = PrefStore::Open(folder / "blocker" / "prefs.sqlite");
    EXPECT_TRUE(log.Contains("in memory only"));
    // An empty path is how a caller can tell that the store has no file behind it.
    EXPECT_TRUE(store->File().empty());
    store->SetFloat("OtherVolume", 0.25f);
    EXPECT_EQ(store->GetFloat("OtherVolume"), 0.25f);
    // The file in the way must be left untouched, not moved aside like a broken database.
    EXPECT_EQ(ReadBytes(folder / "blocker"), "x");
}

TEST_F(PrefStoreTest, AFailedWriteIsLoggedKeptInMemoryAndSavedWithTheNextWrite) {
    auto store = PrefStore::Open(file);
    store->SetInt("UserCoin", 1);

    // Another connection holding the write lock makes our writes fail as busy.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, whereas a plain BEGIN would wait for the first write
    // and leave the store free to save.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store->SetInt("UserCoin", 2);
        store->SetString("PrevDatee", "nope");
        EXPECT_TRUE(log.Contains("Could not save preference \"UserCoin\""));
        // The failed write still counts for this session: reads return the new 2, not the 1 that
        // is in the file.
        EXPECT_EQ(store->GetInt("UserCoin"), 2);
        EXPECT_EQ(store->GetString("PrevDatee"), "nope");
    }
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    LogCapture log;
    // One successful write must also carry the two that failed. After the reopen UserCoin is 2 and
    // PrevDatee is present, though neither was set again.
    store->SetInt("UserDiamond", 10);
    EXPECT_TRUE(log.Lines().empty());
    store.reset();
    store = PrefStore::Open(file);
    EXPECT_EQ(store->GetInt("UserCoin"), 2);
    EXPECT_EQ(store->GetString("PrevDatee"), "nope");
    EXPECT_EQ(store->GetInt("UserDiamond"), 10);
}

}  // namespace
}  // namespace engine
