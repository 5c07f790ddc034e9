#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;

namespace engine {

/// The game's persistent key/value settings (sound, level, currency, ...), kept in SQLite
/// in the data folder. Keys are case-sensitive; each value is an int or a text, and asking
/// for the other kind gives the default. Writes stay in memory (reads see them) and reach
/// the database together, in one transaction, at Save(); closing without Save() drops
/// them, as when the game is killed. A corrupt database is moved aside, reported in one
/// error line and replaced by a fresh one; nothing is thrown to the caller.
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
    /// Writes every unsaved change in one transaction. On failure logs one error, keeps the
    /// changes in memory for the next Save() and returns false.
    bool Save();

    /// Changes not yet saved.
    int PendingCount() const;
    const std::filesystem::path& DatabasePath() const { return path_; }

    /// The game's store, opened on first use at Paths::DataDir()/settings.db.
    static SettingsStore& Shared();
    /// Replaces the shared store by one on this file (tests, tools). Unsaved writes of the
    /// previous one are dropped.
    static void OpenAt(const std::filesystem::path& databasePath);
    /// Closes the shared store without saving; the next Shared() opens it again.
    static void CloseShared();

  private:
    /// A value of a kind this game does not write (real, blob, huge integer) reads as absent
    /// for both getters but is kept in the file.
    struct Foreign {};
    using Value = std::variant<Foreign, int, std::string>;

    void Open();
    void Close();
    void Set(std::string_view key, Value value);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> pending_;
};

}  // namespace engine
