// The preference store: typed values by key, kept in one SQLite database that survives restarts.
#pragma once
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class WalSyncer;

/// One SQLite database of typed values (int, float, text) by key.
/// Reads come from a copy held in memory; every write reaches the database file before the call returns, so a
/// crash of the process right after a Set keeps it. The disk itself gets it moments later: a thread of the
/// store's own syncs each commit right after it is made (WaitUntilDurable waits for that), so the caller never
/// waits for the disk and a power cut takes back at most the commits of the last few milliseconds.
class PrefStore {
public:
    /// Opens or creates the database file (new parent folders get mode 0700, the file mode 0600).
    /// Never fails: a file that cannot be opened or is not a sound preference database is moved aside
    /// (`<file>.corrupt-YYYYMMDD-HHMMSS[-N]`, never deleted or overwritten) and an empty store takes its
    /// place; when even that is impossible the store lives in memory only, so the game still runs.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& file);
    /// A store that is never written to disk; File() is empty.
    static std::unique_ptr<PrefStore> OpenInMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// A key stored with another type reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    /// Replaces the key's value and type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// While a batch lives, writes are held back; when the last open batch ends they reach the database in
    /// one transaction, so a crash leaves either all of them or none (an exchange never takes diamonds
    /// without paying coins). Batches nest.
    class Batch {
    public:
        explicit Batch(PrefStore& store) : store(store) { ++store.batchDepth; }
        ~Batch() {
            if (--store.batchDepth == 0) store.Flush();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefStore& store;
    };

    /// [Limit: a sync takes 4-12 ms on a sound disk; past a second the disk is stalled and the caller goes on.]
    static constexpr std::chrono::milliseconds kDurableWait{1000};
    /// Waits until every commit made so far is on the disk itself, not only in the system's cache: before the game
    /// leaves the player's sight or ends. False, logged, if `limit` passed first. A store that cannot sync in the
    /// background syncs every commit as it is made, and one in memory has nothing to wait for.
    bool WaitUntilDurable(std::chrono::milliseconds limit = kDurableWait);

    /// The database file; empty for a store that lives in memory only.
    const std::filesystem::path& File() const { return file; }

    struct Database;  // the SQLite connection and its prepared statements

private:
    using Value = std::variant<int, float, std::string>;

    PrefStore(std::filesystem::path file, std::unique_ptr<Database> database);
    void Set(std::string_view key, Value value);
    void Save(std::string_view key);
    bool Write(const std::string& key);
    /// Writes every unsaved key in one transaction.
    void Flush();
    void StartSyncer();

    std::filesystem::path file;
    std::unique_ptr<Database> database;  // null for a store in memory only
    std::unique_ptr<WalSyncer> syncer;   // null when every commit is synced as it is made, or in memory
    std::map<std::string, Value, std::less<>> values;
    // Keys whose last write failed (busy, disk full); retried with the next write so a passing fault
    // does not leave the file behind the game.
    std::set<std::string, std::less<>> unsaved;
    int batchDepth = 0;
};

}  // namespace engine
