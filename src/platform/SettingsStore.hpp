#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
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
///
/// The wallet's saves, one per drop and landing, are handed to a writer thread of the store's
/// own (SaveSoon) so that the game goes on while they commit. What the player is shown must be
/// stored first: every read meant for the outside (SavesFailing, PendingCount, Unsaved of a key
/// being written, Save, closing) and the game before it draws a frame (WaitForShared) waits for
/// the saves handed over so far.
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
    /// changes in memory for the next Save() and returns false. Waits for the writer thread
    /// first: true only when everything handed to it is stored too.
    bool Save();
    /// Hands the unsaved changes, as they are now, to the writer thread, which commits them in
    /// one transaction after those handed over before (changes handed over while it commits go
    /// together in its next one); returns at once. A commit that fails is reported as Save()'s
    /// are and its changes wait for the next save.
    void SaveSoon();
    /// Returns once every save handed over so far is committed (or has failed).
    void WaitForSaves() const;
    /// WaitForSaves() on the shared store, if one is open: before the game shows anything
    /// that was saved (a frame drawn, a balance reported).
    static void WaitForShared();

    /// True from a save that failed until one succeeds again, and all along for a store that
    /// can only be read or did not open: while it holds, progress is not being kept, and the
    /// game keeps saying so on screen. Waits for the saves in flight.
    bool SavesFailing() const;
    /// SavesFailing() as far as is known now, without waiting: a save still in flight counts
    /// from when it ends. For what is checked every frame (the on-screen notice), which a wait
    /// would hold up at every drop; it is at most a frame behind.
    bool SavesFailingSoFar() const;
    /// Changes not yet saved; waits for the saves in flight.
    int PendingCount() const;
    /// True when `key` holds a change (a write or a removal) not yet saved; waits for the saves
    /// in flight when one of them writes `key`.
    bool Unsaved(std::string_view key) const;
    const std::filesystem::path& DatabasePath() const { return path_; }
    /// Changes whenever a value is written or removed (saved or not), and differs between any
    /// two stores: a reader that keeps what it read knows when it must read again.
    uint64_t Revision() const;

    /// The game's store, opened on first use at Paths::DataDir()/settings.db.
    static SettingsStore& Shared();
    /// Replaces the shared store by one on this file (tests, tools). Unsaved writes of the
    /// previous one are dropped; the saves it handed over are committed first.
    static void OpenAt(const std::filesystem::path& databasePath);
    /// Closes the shared store without saving (once its writer has committed what it was handed);
    /// the next Shared() opens it again.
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
    /// faster than the disk syncs) copies the rest itself, on the thread that commits it (the
    /// writer's, for the wallet), so that the log starts again from its beginning at the next
    /// save (tests raise the limit).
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
    /// Changes handed to the writer: each key's value as it was then, empty for a removal.
    using Batch = std::map<std::string, std::optional<Value>, std::less<>>;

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
    /// Commits the changes handed over (and, for Save(), those not yet handed over) in one
    /// transaction. The caller holds commitMutex_.
    bool Commit(bool withPending);
    /// The database work of a commit, without the store's lock: the error, empty when stored.
    std::optional<std::string> Write(const Batch& batch);
    /// Copies the pending changes into queued_ (mutex_ held).
    void HandOver();
    bool StartWriter();
    void RunWriter();
    void StopWriter();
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
    std::set<std::string, std::less<>> pending_;  // changed since the last hand-over
    uint64_t revision_ = 0;

    // The writer thread. mutex_ guards all of this; commitMutex_ is held through each commit
    // (writer or Save), so one runs at a time on the connection. Always taken before mutex_.
    std::mutex commitMutex_;
    Batch queued_;                  // handed over, waiting for the writer
    Batch committing_;              // being committed; written only by the commit holding it
    uint64_t handedOver_ = 0;       // hand-overs so far
    uint64_t settled_ = 0;          // hand-overs committed (or failed) so far
    std::condition_variable wake_;  // the writer: something was handed over, or stop
    mutable std::condition_variable done_;  // waiters: settled_ moved
    bool stopping_ = false;
    std::thread writer_;  // started at the first hand-over
};

}  // namespace engine
