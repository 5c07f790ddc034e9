#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class LogCheckpointer;

/// The game's persistent key/value settings (sound, level, currency, ...), kept in SQLite
/// in the data folder. Keys are case-sensitive; each value is an int or a text, and asking
/// for the other kind gives the default. Writes stay in memory (reads see them) and reach
/// the database together, in one transaction, at Save(); closing without Save() drops
/// them, as when the game is killed. A save only writes its transaction to the database's
/// write-ahead log: syncing the disk, to copy the log back into the file, is done on a thread of
/// its own. A corrupt database is moved aside, reported in one
/// error line and replaced by a fresh one; nothing is thrown to the caller. A database that
/// can be read but not written (a read-only folder or file) is read and played from, with one
/// line that progress will not be saved; saves that fail are reported once, not every time.
class SettingsStore {
public:
    /// Opens (or creates) the database at this path, creating its folder if needed.
    explicit SettingsStore(std::filesystem::path databasePath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue) const;
    void SetInt(std::string_view key, int value);
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    void SetString(std::string_view key, std::string_view value);
    /// True when the key holds a value of any kind, saved or not.
    bool HasKey(std::string_view key) const;
    /// Deletes the key; the row goes at the next Save(), in the same transaction as the other
    /// changes.
    void Remove(std::string_view key);
    /// Every key that begins with `prefix`, in key order.
    std::vector<std::string> KeysWithPrefix(std::string_view prefix) const;
    /// The last of those keys in key order, empty when there is none.
    std::string LastKeyWithPrefix(std::string_view prefix) const;

    /// A value as the database holds it, whatever its kind: for readers that can make sense of
    /// a value stored in another form than the one they write (a number where a text belongs).
    struct StoredValue {
        enum class Kind { Integer, Real, Text, Blob };
        Kind kind = Kind::Text;
        std::string text;  ///< decimal digits of an integer, the bytes of a text or blob
        double real = 0;   ///< the number of a real
    };
    std::optional<StoredValue> GetStored(std::string_view key) const;
    /// Copies the value of `key`, exactly as stored, to `copyKey`; it is written at the next
    /// Save(), in the same transaction as whatever replaces the original. False when `key`
    /// holds nothing.
    bool CopyValue(std::string_view key, std::string_view copyKey);
    /// Moves the value of `key`, exactly as stored, aside to "<key>.unreadable" (or the first
    /// free "<key>.unreadable-N"), saved with the next Save(); returns that key, empty when `key`
    /// holds nothing. The caller writes what replaces it.
    std::string KeepAside(std::string_view key);
    /// A stored value for a log line: the text "abc", the number 1.5, a blob of 3 bytes.
    static std::string Describe(const StoredValue& value);
    /// True when `key` holds an int.
    bool HoldsInt(std::string_view key) const;
    /// The int under `key`, `defaultValue` when it holds nothing. A value of another kind is kept
    /// aside (KeepAside), `defaultValue` is written in its place and one line names both.
    int GetIntKeepingOthers(std::string_view key, int defaultValue);
    /// False when the database could only be read, or not opened at all: saves will fail.
    bool Writable() const;
    /// Writes every unsaved change in one transaction. On failure logs one error, keeps the
    /// changes in memory for the next Save() and returns false.
    bool Save();

    /// True from a save that failed until one succeeds again, and all along for a store that
    /// can only be read or did not open: while it holds, progress is not being kept, and the
    /// game keeps saying so on screen.
    bool SavesFailing() const;
    /// Changes not yet saved.
    int PendingCount() const;
    /// True when `key` holds a change (a write or a removal) not yet saved.
    bool Unsaved(std::string_view key) const;
    const std::filesystem::path& DatabasePath() const { return path_; }
    /// Changes whenever a value is written or removed (saved or not), and differs between any
    /// two stores: a reader that keeps what it read knows when it must read again.
    uint64_t Revision() const;

    /// The game's store, opened on first use at Paths::DataDir()/settings.db.
    static SettingsStore& Shared();
    /// Replaces the shared store by one on this file (tests, tools). Unsaved writes of the
    /// previous one are dropped.
    static void OpenAt(const std::filesystem::path& databasePath);
    /// Closes the shared store without saving; the next Shared() opens it again.
    static void CloseShared();

    /// How far opening got: a damaged file is moved aside, any other failure (locked, no
    /// permission) leaves the file alone and plays without persistence.
    enum class Outcome { Ready, Damaged, Failed };
    struct Attempt {
        Outcome outcome = Outcome::Ready;
        std::string reason;
        int code = 0;  // SQLite's result code of a failure
    };
    /// Another program reading the file (a backup, a viewer) can hold it for a moment while the
    /// game opens it: opening waits this long for it before it settles for reading only.
    static inline std::chrono::milliseconds openPatience{3000};
    /// While saves keep failing, a line every this long says progress is still not kept (a
    /// minute; tests shorten it).
    static inline std::chrono::milliseconds repeatFailureReport{60000};
    /// Once the write-ahead log holds logCopyBytes, it is copied back into the database on a
    /// thread of its own (LogCheckpointer). A save that finds it at logLimitBytes (saves came
    /// faster than the disk syncs) copies the rest itself, so that the log starts again from its
    /// beginning at the next save (tests raise the limit).
    static inline long logCopyBytes = 96L * 1024;
    static inline long logLimitBytes = 192L * 1024;

private:
    /// A value of a kind this game does not write (real, blob, huge integer) reads as absent
    /// for both getters but is kept in the file, and written back as it was if copied.
    struct Foreign {
        int type = 0;  // SQLite's column type
        int64_t integer = 0;
        double real = 0;
        std::string bytes;
    };
    using Value = std::variant<Foreign, int, std::string>;

    using Values = std::map<std::string, Value, std::less<>>;

    // Opening, step by step: a log left without its database is kept aside; the file is opened
    // for writing, else read (through a copy when its log cannot be read in place); a damaged
    // file is salvaged, moved aside and replaced.
    void Open();
    void SetAsideOrphanedLog();
    void CreateWhole();
    Attempt OpenReadable();
    Attempt TryOpen(const std::string& name, int flags);
    Attempt OpenCopyWithLog();
    static std::pair<Values, int> ReadRows(sqlite3* db);
    Values Salvage();
    void StartAfterDamage(const std::string& reason);
    bool SaveLocked();
    /// After each commit: asks for the log to be copied back, or copies it at its limit.
    static int LogGrew(void* self, sqlite3* db, const char* name, int frames);
    void Close();
    /// Logs a failed save unless one was already reported since the last good save.
    bool SaveFailed(const std::string& reason);
    void Set(std::string_view key, Value value);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;  // prepared at the first save, finalized on close
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::unique_ptr<LogCheckpointer> checkpointer_;  // started once the log first needs a copy
    long frameBytes_ = 0;                            // a page of the database and its header
    bool readOnly_ = false;
    bool saveFailureReported_ = false;
    bool readThroughCopy_ = false;
    bool heldAtOpen_ = false;  // read only because another program held the file too long
    long failedSaves_ = 0;
    std::chrono::steady_clock::time_point lastFailureReport_{};
    mutable std::mutex mutex_;
    Values values_;
    std::set<std::string, std::less<>> pending_;
    uint64_t revision_ = 0;
};

}  // namespace engine
