// The preference store on SQLite: opening with recovery from broken files, typed reads, writes in one transaction
// per batch, made durable by the store's syncer.
#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/platform/PlayerData.h"
#include "engine/prefs/WalSyncer.h"

#include <sqlite3.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 250;

// Stored type tags; a float is kept as its 32-bit pattern in an integer, because SQLite's REAL turns
// NaN into NULL and may store -0.0 as the integer 0.
constexpr std::string_view kTypeInt = "int";
constexpr std::string_view kTypeFloat = "float";
constexpr std::string_view kTypeString = "string";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// What went wrong while opening: a file that is not a usable preference database is moved aside;
// anything else (busy, disk full, read-only) leaves the file alone, because it may be fine next run.
enum class Fault { None, Unusable, Unavailable };

Fault FaultOf(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Fault::Unusable : Fault::Unavailable;
}

std::string SqliteError(sqlite3* db, int code) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// The player's data is private: the folders are made owner-only by the platform layer.
bool MakeFolders(const fs::path& folder, std::string& why) { return platform::MakePrivateFolders(folder, why); }

// The journal files SQLite keeps beside a database; a broken one's must not be replayed into the new one.
constexpr std::string_view kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace

struct PrefStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Database() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        sqlite3_close_v2(db);
    }

    // Runs the statements of `sql` in turn; returns the SQLite result code of the first failure, or
    // SQLITE_OK, with the first column of each row handed to `row`.
    template <class RowFn>
    int Run(const char* sql, RowFn&& row) {
        while (sql && *sql) {
            sqlite3_stmt* stmt = nullptr;
            int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, &sql);
            while (rc == SQLITE_OK || rc == SQLITE_ROW) {
                if (!stmt) break;  // only a comment or white space was left
                rc = sqlite3_step(stmt);
                if (rc == SQLITE_ROW) {
                    const unsigned char* text = sqlite3_column_text(stmt, 0);
                    row(text ? reinterpret_cast<const char*>(text) : "");
                }
            }
            sqlite3_finalize(stmt);
            if (rc != SQLITE_DONE && rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }
    int Run(const char* sql) {
        return Run(sql, [](const char*) {});
    }
};

namespace {

struct Attempt {
    std::unique_ptr<PrefStore::Database> database;
    Fault fault = Fault::None;
    std::string why;
};

Attempt Failed(Fault fault, std::string why) { return {nullptr, fault, std::move(why)}; }

// Creates the file with mode 0600 before SQLite sees it, so the journal files SQLite creates beside it
// get the same mode.
Attempt PrepareFile(const fs::path& file) {
    std::string why;
    switch (platform::CreatePrivateFile(file, why)) {
        case platform::PrivateFile::Ready: return {};
        case platform::PrivateFile::Unavailable: return Failed(Fault::Unavailable, why);
        case platform::PrivateFile::Unusable: break;
    }
    return Failed(Fault::Unusable, why);
}

Attempt TryOpen(const fs::path& file) {
    if (Attempt prepared = PrepareFile(file); prepared.fault != Fault::None) return prepared;

    auto database = std::make_unique<PrefStore::Database>();
    int rc = sqlite3_open_v2(file.c_str(), &database->db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return Failed(Fault::Unusable, SqliteError(database->db, rc));
    PrefStore::Database& d = *database;
    sqlite3_busy_timeout(d.db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(d.db, "main") == 1) return Failed(Fault::Unavailable, "file is read-only");

    std::string check;
    rc = d.Run("PRAGMA quick_check", [&](const char* line) {
        if (check.empty()) check = line;
    });
    if (rc != SQLITE_OK) return Failed(FaultOf(rc), SqliteError(d.db, rc));
    if (check != "ok") return Failed(Fault::Unusable, "failed quick_check: " + check);

    int version = -1;
    int objects = -1;
    rc = d.Run("PRAGMA user_version", [&](const char* v) { version = std::atoi(v); });
    if (rc == SQLITE_OK) rc = d.Run("SELECT count(*) FROM sqlite_master", [&](const char* v) { objects = std::atoi(v); });
    if (rc != SQLITE_OK) return Failed(FaultOf(rc), SqliteError(d.db, rc));
    if (version == 0 && objects == 0) {
        rc = d.Run(
            "BEGIN;"
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value);"
            "PRAGMA user_version = 1;"
            "COMMIT;");
        if (rc != SQLITE_OK) {
            std::string why = SqliteError(d.db, rc);
            d.Run("ROLLBACK");
            return Failed(Fault::Unavailable, "cannot create the table: " + why);
        }
    } else if (version != kSchemaVersion) {
        return Failed(Fault::Unusable, "not a preference database of this game, schema version " + std::to_string(version));
    }

    // Preparing the statements checks the table's shape too: the upsert needs `key` to be unique.
    struct Statement {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Statement statements[] = {
        {&d.upsert,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&d.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&d.removeAll, "DELETE FROM prefs"},
    };
    for (const Statement& s : statements) {
        rc = sqlite3_prepare_v3(d.db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            Fault fault = (rc & 0xff) == SQLITE_ERROR ? Fault::Unusable : FaultOf(rc);
            return Failed(fault, "wrong schema: " + SqliteError(d.db, rc));
        }
    }
    // Switching to WAL rewrites the header, so it waits until the file is known to be ours: a rejected
    // file is kept aside exactly as it was.
    std::string mode;
    rc = d.Run("PRAGMA journal_mode=WAL", [&](const char* value) { mode = value; });
    if (rc != SQLITE_OK) return Failed(FaultOf(rc), SqliteError(d.db, rc));
    if (mode != "wal") Log::Warning("Preferences file " + file.string() + " runs in journal mode " + mode + ", not wal");
    // FULL syncs the log at every commit, so a commit that has returned survives a power cut, not only a kill.
    // Open hands the syncs to the store's syncer once it runs; until then, and without one, this holds.
    if ((rc = d.Run("PRAGMA synchronous=FULL")) != SQLITE_OK) return Failed(FaultOf(rc), SqliteError(d.db, rc));

    return {std::move(database), Fault::None, {}};
}

}  // namespace

PrefStore::PrefStore(fs::path file, std::unique_ptr<Database> database)
    : file(std::move(file)), database(std::move(database)) {}

PrefStore::~PrefStore() {
    if (syncer) sqlite3_wal_hook(database->db, nullptr, nullptr);
    syncer.reset();  // syncs what is pending; then the connection's close checkpoints the log
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    return std::unique_ptr<PrefStore>(new PrefStore({}, nullptr));
}

std::unique_ptr<PrefStore> PrefStore::Open(const fs::path& file) {
    const std::string name = file.string();
    const std::string inMemory = "; keeping preferences in memory only for this run";
    std::string why;
    if (!MakeFolders(file.parent_path(), why)) {
        Log::Error("Cannot open preferences file " + name + " (" + why + ")" + inMemory);
        return OpenInMemory();
    }

    Attempt attempt = TryOpen(file);
    if (attempt.fault == Fault::Unusable) {
        attempt.database.reset();  // close it before moving the file
        std::optional<fs::path> aside = platform::MoveAside(file, kCompanionSuffixes);
        if (!aside) {
            Log::Error("Preferences file " + name + " is unusable (" + attempt.why + ") and could not be moved aside" + inMemory);
            return OpenInMemory();
        }
        Log::Error("Preferences file " + name + " is unusable (" + attempt.why + "); moved it to " + aside->string() +
                   " and starting with empty preferences");
        attempt = TryOpen(file);
    }
    if (attempt.fault != Fault::None) {
        Log::Error("Cannot open preferences file " + name + " (" + attempt.why + ")" + inMemory);
        return OpenInMemory();
    }

    std::unique_ptr<PrefStore> store(new PrefStore(file, std::move(attempt.database)));
    sqlite3_stmt* all = nullptr;
    sqlite3_prepare_v2(store->database->db, "SELECT key, type, value FROM prefs", -1, &all, nullptr);
    while (sqlite3_step(all) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(all, 0)), sqlite3_column_bytes(all, 0));
        std::string_view type(reinterpret_cast<const char*>(sqlite3_column_blob(all, 1)), sqlite3_column_bytes(all, 1));
        bool integer = sqlite3_column_type(all, 2) == SQLITE_INTEGER;
        sqlite3_int64 number = sqlite3_column_int64(all, 2);
        if (type == kTypeInt && integer && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            store->values.emplace(std::move(key), static_cast<int>(number));
        } else if (type == kTypeFloat && integer && number >= 0 && number <= std::numeric_limits<std::uint32_t>::max()) {
            store->values.emplace(std::move(key), std::bit_cast<float>(static_cast<std::uint32_t>(number)));
        } else if (type == kTypeString && sqlite3_column_type(all, 2) == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
            store->values.emplace(std::move(key), std::string(text, sqlite3_column_bytes(all, 2)));
        } else {
            Log::Warning("Preferences file " + name + ": ignoring unreadable value of " + Quoted(key));
        }
    }
    sqlite3_finalize(all);
    store->StartSyncer();
    return store;
}

// The game's commits stop waiting for the disk (synchronous=NORMAL: the log is written at the commit, not
// synced) once the syncer is told of each of them by SQLite's hook after every commit; the hook replaces
// SQLite's checkpoints after a commit too, so no checkpoint runs on the game's thread.
void PrefStore::StartSyncer() {
    std::string why;
    syncer = WalSyncer::Start(file, why);
    if (!syncer) {
        Log::Warning("Preferences file " + file.string() + " is synced at every commit (" + why + ")");
        return;
    }
    sqlite3_wal_hook(
        database->db,
        [](void* syncer, sqlite3*, const char*, int logFrames) {
            static_cast<WalSyncer*>(syncer)->Committed(logFrames);
            return SQLITE_OK;
        },
        syncer.get());
    if (database->Run("PRAGMA synchronous=NORMAL") != SQLITE_OK)
        Log::Warning("Preferences file " + file.string() + " is synced at every commit (" + sqlite3_errmsg(database->db) + ")");
}

bool PrefStore::WaitUntilDurable(std::chrono::milliseconds limit) {
    if (!syncer || syncer->WaitUntilDurable(limit)) return true;
    Log::Warning("Preferences file " + file.string() + ": the disk has not confirmed the latest changes after " +
                 std::to_string(limit.count()) + " ms; going on without (they are safe from a crash, not yet from a power cut)");
    return false;
}

namespace {

template <class T>
T Lookup(const auto& values, std::string_view key, T defaultValue) {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

}  // namespace

int PrefStore::GetInt(std::string_view key, int defaultValue) const { return Lookup(values, key, defaultValue); }

float PrefStore::GetFloat(std::string_view key, float defaultValue) const { return Lookup(values, key, defaultValue); }

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Lookup(values, key, std::string(defaultValue));
}

bool PrefStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void PrefStore::SetInt(std::string_view key, int value) { Set(key, value); }

void PrefStore::SetFloat(std::string_view key, float value) { Set(key, value); }

void PrefStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void PrefStore::Set(std::string_view key, Value value) {
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    Save(key);
}

void PrefStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    Save(key);
}

void PrefStore::DeleteAll() {
    if (database) {
        // Until the database has forgotten them, the old keys count as unsaved deletions.
        for (const auto& entry : values) unsaved.insert(entry.first);
        sqlite3_stmt* stmt = database->removeAll;
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            unsaved.clear();
        else
            Log::Error("Could not delete the preferences in " + file.string() + ": " + sqlite3_errmsg(database->db));
        sqlite3_reset(stmt);
    }
    values.clear();
}

// Writes the key and any earlier writes that failed, in key order; stops at the first failure so a
// database that is down costs one error line per call, not one per key.
void PrefStore::Save(std::string_view key) {
    if (!database) return;
    unsaved.emplace(key);
    if (batchDepth > 0) return;
    for (auto it = unsaved.begin(); it != unsaved.end();) {
        if (!Write(*it)) return;
        it = unsaved.erase(it);
    }
}

void PrefStore::Flush() {
    if (!database || unsaved.empty()) return;
    if (database->Run("BEGIN IMMEDIATE", [](const char*) {}) != SQLITE_OK) {
        Log::Error("Could not start a transaction in " + file.string() + ": " + sqlite3_errmsg(database->db));
        return;  // kept unsaved; retried with the next write
    }
    bool written = true;
    for (const auto& key : unsaved) written = Write(key) && written;
    if (written && database->Run("COMMIT", [](const char*) {}) == SQLITE_OK) {
        unsaved.clear();
        return;
    }
    database->Run("ROLLBACK", [](const char*) {});
}

// Puts the in-memory state of one key into the database: its value, or its absence.
bool PrefStore::Write(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    auto it = values.find(key);
    if (it == values.end()) {
        stmt = database->remove;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    } else {
        stmt = database->upsert;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const Value& value = it->second;
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_text(stmt, 2, kTypeInt.data(), static_cast<int>(kTypeInt.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_text(stmt, 2, kTypeFloat.data(), static_cast<int>(kTypeFloat.size()), SQLITE_STATIC);
            sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(stmt, 2, kTypeString.data(), static_cast<int>(kTypeString.size()), SQLITE_STATIC);
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        Log::Error("Could not save preference " + Quoted(key) + " to " + file.string() + ": " + sqlite3_errmsg(database->db));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace engine
