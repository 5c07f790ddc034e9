#include "platform/SettingsStore.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Log.hpp"
#include "platform/LogCheckpointer.hpp"
#include "platform/Paths.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Only another copy of the game holding the file would make us wait; do not freeze long.
constexpr int kBusyTimeoutMs = 250;
constexpr int kSchemaVersion = 1;
constexpr int kPageBytes = 1024;

struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

using Outcome = SettingsStore::Outcome;
using Attempt = SettingsStore::Attempt;

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Attempt FromCode(sqlite3* db, int code) {
    return {IsDamage(code) ? Outcome::Damaged : Outcome::Failed,
            db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code), code};
}

int Prepare(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement.reset(raw);
    return code;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

Attempt CheckIntegrity(sqlite3* db) {
    Statement statement;
    int code = Prepare(db, "PRAGMA quick_check", statement);
    if (code != SQLITE_OK) return FromCode(db, code);
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return FromCode(db, code);
    std::string verdict = ColumnText(statement.get(), 0);
    if (verdict != "ok") return {Outcome::Damaged, verdict};
    return {};
}

/// An empty file gets the settings table; anything else must already have it.
Attempt CheckSchema(sqlite3* db) {
    Statement count;
    int code = Prepare(db, "SELECT count(*) FROM sqlite_master", count);
    if (code != SQLITE_OK) return FromCode(db, code);
    code = sqlite3_step(count.get());
    if (code != SQLITE_ROW) return FromCode(db, code);
    const bool empty = sqlite3_column_int(count.get(), 0) == 0;
    count.reset();  // ends the read, or the page size could not be chosen
    if (empty) {
        // An untyped value column keeps ints as INTEGER and texts as TEXT, as written. Small
        // pages: a save writes the few pages it changes into the log, so more saves fit in it
        // between two copies back (each of which syncs the disk).
        // Another program opening the same empty file may make the table first: then it is
        // checked like any other.
        std::string create = fmt::format(
            "PRAGMA page_size = {};"
            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
            "PRAGMA user_version = {};",
            kPageBytes, kSchemaVersion);
        code = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) return FromCode(db, code);
    }
    Statement columns;
    code = Prepare(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", columns);
    if (code != SQLITE_OK) return FromCode(db, code);
    std::vector<std::string> names;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        names.push_back(ColumnText(columns.get(), 0));
    }
    if (code != SQLITE_DONE) return FromCode(db, code);
    if (names.empty()) return {Outcome::Damaged, "it has no settings table"};
    if (names != std::vector<std::string>{"key", "value"}) {
        return {Outcome::Damaged, "its settings table has other columns"};
    }
    return {};
}

int PageBytes(sqlite3* db) {
    Statement pageSize;
    if (Prepare(db, "PRAGMA page_size", pageSize) != SQLITE_OK ||
        sqlite3_step(pageSize.get()) != SQLITE_ROW)
        return 0;
    return sqlite3_column_int(pageSize.get(), 0);
}

/// A file made by an older build has large pages: it is rewritten once with small ones (see
/// CheckSchema). That takes it out of write-ahead mode for the while (the rewrite goes through
/// a rollback journal, so a game killed meanwhile finds the file as it was); while another
/// connection has the file open it cannot leave that mode, and is left as it is.
void UseSmallPages(sqlite3* db) {
    if (PageBytes(db) <= kPageBytes) return;
    Statement leave;
    if (Prepare(db, "PRAGMA journal_mode=DELETE", leave) != SQLITE_OK ||
        sqlite3_step(leave.get()) != SQLITE_ROW || ColumnText(leave.get(), 0) != "delete")
        return;
    leave.reset();
    const std::string rewrite = fmt::format("PRAGMA page_size = {}; VACUUM;", kPageBytes);
    sqlite3_exec(db, rewrite.c_str(), nullptr, nullptr, nullptr);
}

/// A check's verdict for one log line: its first line and how many more there are.
std::string OneLine(const std::string& text) {
    const size_t end = text.find('\n');
    if (end == std::string::npos) return text;
    size_t more = 0;
    for (size_t i = end; i < text.size(); ++i) more += text[i] == '\n';
    return fmt::format("{}; and {} more problem{}", text.substr(0, end), more,
                       more == 1 ? "" : "s");
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

/// Renames the damaged file to settings.db.corrupt-YYYYMMDD-HHMMSS[-N] so that nothing the
/// player had is lost. Its journal files travel with it: left behind, a hot journal would
/// be played back into the fresh database.
fs::path MoveAside(const fs::path& path, std::error_code& error) {
    fs::path base = WithSuffix(path, ".corrupt-" + Timestamp());
    fs::path target = base;
    for (int counter = 1; fs::exists(target, error); ++counter) {
        target = WithSuffix(base, fmt::format("-{}", counter));
    }
    if (error) return {};
    fs::rename(path, target, error);
    if (error) return {};
    for (const char* companion : {"-journal", "-wal", "-shm"}) {
        std::error_code ignored;
        fs::path from = WithSuffix(path, companion);
        if (!fs::exists(from, ignored)) continue;
        fs::rename(from, WithSuffix(target, companion), ignored);
        if (ignored) fs::remove(from, ignored);
    }
    return target;
}

/// file: URI that opens the database without locks or side files, for reading only.
std::string ImmutableUri(const fs::path& path) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e)
            uri += fmt::format("%{:02X}", c);
        else
            uri += static_cast<char>(c);
    }
    return uri + "?immutable=1";
}

}  // namespace

namespace {
std::atomic<uint64_t> revisions{0};  // shared by every store, so no two ever show the same
}  // namespace

SettingsStore::SettingsStore(fs::path databasePath)
    : path_(std::move(databasePath)), revision_(++revisions) {
    Open();
}

uint64_t SettingsStore::Revision() const {
    std::lock_guard lock(mutex_);
    return revision_;
}

SettingsStore::~SettingsStore() {
    StopWriter();  // what was handed over is committed before the connection closes
    Close();
}

void SettingsStore::Close() {
    checkpointer_.reset();  // before the store's connection: the last one to close copies the log
    for (sqlite3_stmt** statement : {&begin_, &upsert_, &delete_, &commit_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SettingsStore::Open() {
    if (path_.has_parent_path()) {
        std::error_code ignored;  // a missing folder shows up as an open failure below
        fs::create_directories(path_.parent_path(), ignored);
    }
    readOnly_ = false;
    heldAtOpen_ = false;
    SetAsideOrphanedLog();
    CreateWhole();
    const Attempt first = OpenReadable();
    if (first.outcome == Outcome::Ready) {
        if (readOnly_) {
            saveFailureReported_ = true;
            Log::Warning(fmt::format(
                "Settings database {} {}; playing from the stored values{}, but progress will "
                "not be saved this session",
                path_.string(),
                heldAtOpen_ ? "is held by another program" : "can be read but not written",
                readThroughCopy_ ? " (its write-ahead log read from a copy)" : ""));
        }
        return;
    }
    Close();
    values_.clear();
    if (first.outcome == Outcome::Failed) {
        saveFailureReported_ = true;
        Log::Error(fmt::format(
            "Could not open the settings database {} ({}); settings will not be kept this session",
            path_.string(), first.reason));
        return;
    }
    StartAfterDamage(first.reason);
}

void SettingsStore::CreateWhole() {
    // A new database is made beside and renamed into place with its table: a game killed while
    // creating it never leaves an empty settings.db, so an empty one is news worth a line.
    std::error_code error;
    // Only where nothing is: a file, a link or a path that cannot be looked at is left to the
    // open below (which says what is wrong). Not found is reported as an error too.
    if (fs::symlink_status(path_, error).type() != fs::file_type::not_found) return;
    const fs::path fresh = WithSuffix(path_, ".new");
    fs::remove(fresh, error);
    sqlite3* db = nullptr;
    bool made = sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                nullptr) == SQLITE_OK &&
                CheckSchema(db).outcome == Outcome::Ready &&
                sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK;
    made = sqlite3_close(db) == SQLITE_OK && made;
    // Never over a file made meanwhile: another program may have opened that one already.
    const bool placed =
        made && renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0;
    if (!placed) fs::remove(fresh, error);  // the open below creates it then
}

void SettingsStore::SetAsideOrphanedLog() {
    // A write-ahead log without its database (deleted, or emptied to 0 bytes) would be dropped
    // by SQLite without a word: what it holds is kept beside, and said.
    std::error_code error;
    const fs::path log = WithSuffix(path_, "-wal");
    const bool haveLog = fs::is_regular_file(log, error) && fs::file_size(log, error) > 0;
    const bool missing = !fs::exists(path_, error);
    const bool empty =
        !missing && fs::is_regular_file(path_, error) && fs::file_size(path_, error) == 0;
    if (!missing && !empty) return;
    if (!haveLog) {
        if (empty)
            Log::Warning(
                fmt::format("Settings database {} is empty (0 bytes); starting with fresh "
                            "settings",
                            path_.string()));
        return;
    }
    const fs::path kept = WithSuffix(path_, "-wal.orphan-" + Timestamp());
    fs::rename(log, kept, error);
    std::error_code ignored;
    fs::remove(WithSuffix(path_, "-shm"), ignored);
    Log::Warning(fmt::format(
        "Settings database {} is {} but its write-ahead log was left; {} and started with fresh "
        "settings",
        path_.string(), missing ? "missing" : "empty (0 bytes)",
        error ? "could not keep the log (" + error.message() + ")"
              : "kept the log as " + kept.string()));
}

SettingsStore::Attempt SettingsStore::TryOpen(const std::string& name, int flags) {
    // Opens, checks and reads the whole file into memory: settings are a handful of rows, and
    // reading everything now finds damage before the game relies on any value.
    Close();
    values_.clear();
    int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) return FromCode(db_, code);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    const bool writing =
        (flags & SQLITE_OPEN_READWRITE) != 0 && sqlite3_db_readonly(db_, "main") == 0;
    Attempt result = CheckIntegrity(db_);
    if (result.outcome == Outcome::Ready && writing) result = CheckSchema(db_);
    if (result.outcome != Outcome::Ready) return result;
    if (!writing) {
        readOnly_ = true;
    } else {
        // The wallet saves after every landing, hundreds of times a minute in a busy game: a
        // write-ahead log with normal syncing keeps each save cheap and still survives the game
        // being killed (a power cut can lose the very last saves, never the file). Copying the
        // log back syncs the disk: that is done on a thread of its own (LogGrew), often enough,
        // with a size limit, to keep the log near the size of the database itself.
        UseSmallPages(db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
                     "PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit=131072;",
                     nullptr, nullptr, nullptr);
        sqlite3_wal_hook(db_, &SettingsStore::LogGrew, this);
        frameBytes_ = PageBytes(db_) + 24;
    }
    const auto [rows, readCode] = ReadRows(db_);
    values_ = rows;
    if (readCode != SQLITE_DONE) return FromCode(db_, readCode);
    return {};
}

std::pair<SettingsStore::Values, int> SettingsStore::ReadRows(sqlite3* db) {
    Values values;
    Statement rows;
    int code = Prepare(db, "SELECT key, value FROM settings", rows);
    if (code != SQLITE_OK) return {values, code};
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        std::string key = ColumnText(rows.get(), 0);
        Foreign foreign;
        foreign.type = sqlite3_column_type(rows.get(), 1);
        Value value = Foreign{};
        if (foreign.type == SQLITE_TEXT) {
            value = ColumnText(rows.get(), 1);
        } else if (foreign.type == SQLITE_INTEGER) {
            sqlite3_int64 number = sqlite3_column_int64(rows.get(), 1);
            if (number >= INT32_MIN && number <= INT32_MAX) {
                value = static_cast<int>(number);
            } else {
                foreign.integer = number;
                value = std::move(foreign);
            }
        } else {
            if (foreign.type == SQLITE_FLOAT) foreign.real = sqlite3_column_double(rows.get(), 1);
            const void* blob = sqlite3_column_blob(rows.get(), 1);
            if (blob != nullptr)
                foreign.bytes.assign(static_cast<const char*>(blob),
                                     static_cast<size_t>(sqlite3_column_bytes(rows.get(), 1)));
            value = std::move(foreign);
        }
        values.insert_or_assign(std::move(key), std::move(value));
    }
    return {values, code};
}

SettingsStore::Attempt SettingsStore::OpenReadable() {
    const std::string name = path_.string();
    readThroughCopy_ = false;
    Attempt result = TryOpen(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Busy is not read-only: the file is held by someone else for a moment. Settling for
    // reading would lose the whole session's progress, so wait for it a while first.
    const auto giveUp = std::chrono::steady_clock::now() + openPatience;
    while (result.outcome == Outcome::Failed && IsBusy(result.code) &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        result = TryOpen(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    }
    if (result.outcome != Outcome::Failed) return result;
    heldAtOpen_ = IsBusy(result.code);
    // Cannot write here (a read-only folder or file): the stored values are still the player's,
    // so read them. A database in write-ahead mode needs its side files to be read; where they
    // cannot be made, read a copy of the file and its log elsewhere, else the file as it stands.
    Attempt readOnly = TryOpen(name, SQLITE_OPEN_READONLY);
    if (readOnly.outcome == Outcome::Failed) readOnly = OpenCopyWithLog();
    if (readOnly.outcome == Outcome::Failed)
        readOnly = TryOpen(ImmutableUri(path_), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (readOnly.outcome == Outcome::Ready) return readOnly;
    return result;
}

SettingsStore::Attempt SettingsStore::OpenCopyWithLog() {
    std::error_code error;
    const fs::path log = WithSuffix(path_, "-wal");
    if (!fs::is_regular_file(log, error) || fs::file_size(log, error) == 0)
        return {Outcome::Failed, "no write-ahead log"};
    std::string pattern = (fs::temp_directory_path() / "pinfall-read-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {Outcome::Failed, "no temporary folder"};
    const fs::path folder(pattern);
    const fs::path copy = folder / "settings.db";
    fs::copy_file(path_, copy, error);
    if (!error) fs::copy_file(log, WithSuffix(copy, "-wal"), error);
    Attempt result{Outcome::Failed, error ? error.message() : ""};
    if (!error) result = TryOpen(copy.string(), SQLITE_OPEN_READONLY);
    Close();  // the values are in memory; the copy goes
    fs::remove_all(folder, error);
    if (result.outcome == Outcome::Ready) {
        readOnly_ = true;
        readThroughCopy_ = true;
    }
    return result;
}

SettingsStore::Values SettingsStore::Salvage() {
    // A damaged index or a damaged page late in the file often leaves most rows readable: a
    // plain scan of the table reads what it can, up to the first page it cannot.
    Values salvaged;
    // Read in place, without side files, unless a write-ahead log holds the latest rows.
    std::error_code error;
    const fs::path log = WithSuffix(path_, "-wal");
    const bool withLog = fs::is_regular_file(log, error) && fs::file_size(log, error) > 0;
    for (int flags : {SQLITE_OPEN_READONLY, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI}) {
        if (flags == SQLITE_OPEN_READONLY && !withLog) continue;
        const std::string name =
            (flags & SQLITE_OPEN_URI) != 0 ? ImmutableUri(path_) : path_.string();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
            salvaged = ReadRows(db).first;
        }
        sqlite3_close_v2(db);
        if (!salvaged.empty()) break;
    }
    return salvaged;
}

void SettingsStore::StartAfterDamage(const std::string& reason) {
    auto salvaged = Salvage();
    std::error_code moveError;
    const fs::path movedTo = MoveAside(path_, moveError);
    const std::string verdict = OneLine(reason);
    if (movedTo.empty()) {
        saveFailureReported_ = true;
        Log::Error(fmt::format(
            "Settings database {} is damaged ({}) and could not be moved aside ({}); settings "
            "will not be kept this session",
            path_.string(), verdict, moveError.message()));
        return;
    }
    const Attempt fresh = TryOpen(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (fresh.outcome != Outcome::Ready) {
        Close();
        values_.clear();
        saveFailureReported_ = true;
        Log::Error(fmt::format(
            "Settings database {} is damaged ({}); moved it to {}, but could not create a fresh "
            "one ({}); settings will not be kept this session",
            path_.string(), verdict, movedTo.string(), fresh.reason));
        return;
    }
    std::string kept;
    for (auto& [key, value] : salvaged) {
        kept += (kept.empty() ? "" : ", ") + key;
        pending_.insert(key);
        values_.insert_or_assign(key, std::move(value));
    }
    constexpr size_t kNamed = 120;
    if (kept.size() > kNamed) kept = kept.substr(0, kNamed) + "...";
    const bool saved = salvaged.empty() || Save();
    Log::Error(fmt::format(
        "Settings database {} is damaged ({}); moved it to {} and started a fresh one, {}",
        path_.string(), verdict, movedTo.string(),
        salvaged.empty()
            ? "nothing in it could be read"
            : fmt::format("keeping the {} settings that could still be read ({}){}; any others "
                          "are lost",
                          salvaged.size(), kept, saved ? "" : ", not yet saved")));
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* number = std::get_if<int>(&it->second);
    return number != nullptr ? *number : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (const auto* text = std::get_if<std::string>(&it->second)) return *text;
    }
    return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void SettingsStore::Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    revision_ = ++revisions;
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

std::vector<std::string> SettingsStore::KeysWithPrefix(std::string_view prefix) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (auto it = values_.lower_bound(prefix);
         it != values_.end() && std::string_view(it->first).substr(0, prefix.size()) == prefix;
         ++it)
        keys.push_back(it->first);
    return keys;
}

std::string SettingsStore::LastKeyWithPrefix(std::string_view prefix) const {
    std::lock_guard lock(mutex_);
    // The first key past every key with the prefix: the prefix with its last byte that can
    // grow grown by one, or the end of the keys when none can.
    std::string past(prefix);
    while (!past.empty() && static_cast<unsigned char>(past.back()) == 0xff) past.pop_back();
    auto it = values_.end();
    if (!past.empty()) {
        past.back() = static_cast<char>(static_cast<unsigned char>(past.back()) + 1);
        it = values_.lower_bound(past);
    }
    if (it == values_.begin()) return {};
    --it;
    if (std::string_view(it->first).substr(0, prefix.size()) != prefix) return {};
    return it->first;
}

std::optional<SettingsStore::StoredValue> SettingsStore::GetStored(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    StoredValue stored;
    if (const int* number = std::get_if<int>(&it->second)) {
        stored.kind = StoredValue::Kind::Integer;
        stored.text = std::to_string(*number);
    } else if (const auto* text = std::get_if<std::string>(&it->second)) {
        stored.text = *text;
    } else {
        const auto& foreign = std::get<Foreign>(it->second);
        switch (foreign.type) {
            case SQLITE_INTEGER:
                stored.kind = StoredValue::Kind::Integer;
                stored.text = std::to_string(foreign.integer);
                break;
            case SQLITE_FLOAT:
                stored.kind = StoredValue::Kind::Real;
                stored.real = foreign.real;
                stored.text = fmt::format("{}", foreign.real);
                break;
            default: stored.kind = StoredValue::Kind::Blob; stored.text = foreign.bytes;
        }
    }
    return stored;
}

bool SettingsStore::CopyValue(std::string_view key, std::string_view copyKey) {
    Value copy;
    {
        std::lock_guard lock(mutex_);
        auto it = values_.find(key);
        if (it == values_.end()) return false;
        copy = it->second;
    }
    Set(copyKey, std::move(copy));
    return true;
}

std::string SettingsStore::KeepAside(std::string_view key) {
    if (!HasKey(key)) return {};
    std::string copyKey = std::string(key) + ".unreadable";
    for (int n = 2; HasKey(copyKey); ++n) copyKey = fmt::format("{}.unreadable-{}", key, n);
    CopyValue(key, copyKey);
    return copyKey;
}

std::string SettingsStore::Describe(const StoredValue& stored) {
    switch (stored.kind) {
        case StoredValue::Kind::Real: return "the number " + stored.text;
        case StoredValue::Kind::Blob: return fmt::format("a blob of {} bytes", stored.text.size());
        case StoredValue::Kind::Integer: return "the number " + stored.text;
        default: break;
    }
    constexpr size_t kShown = 40;
    std::string shown;
    for (unsigned char c : stored.text.substr(0, kShown))  // one line stays one line
        shown += c < 0x20 || c == 0x7f ? fmt::format("\\x{:02x}", c) : std::string(1, char(c));
    return fmt::format("the text \"{}{}\"", shown, stored.text.size() > kShown ? "..." : "");
}

bool SettingsStore::HoldsInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second);
}

int SettingsStore::GetIntKeepingOthers(std::string_view key, int defaultValue) {
    {
        // Settings read every frame (reduced motion) find their int in one look.
        std::lock_guard lock(mutex_);
        auto it = values_.find(key);
        if (it == values_.end()) return defaultValue;
        if (const int* number = std::get_if<int>(&it->second)) return *number;
    }
    const auto stored = GetStored(key);
    if (!stored) return defaultValue;
    const std::string copyKey = KeepAside(key);
    SetInt(key, defaultValue);
    Log::Warning(fmt::format(
        "Settings: the stored \"{}\" ({}) is not a whole number the game can use; kept it under "
        "\"{}\" and playing with {}",
        key, Describe(*stored), copyKey, defaultValue));
    return defaultValue;
}

bool SettingsStore::Writable() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr && !readOnly_;
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void SettingsStore::Set(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        // A saved key holds what the database holds: writing the same value again changes
        // nothing there (the wallet writes both its amounts on every save).
        const int* oldNumber = std::get_if<int>(&it->second);
        const int* newNumber = std::get_if<int>(&value);
        const std::string* oldText = std::get_if<std::string>(&it->second);
        const std::string* newText = std::get_if<std::string>(&value);
        const bool same = (oldNumber && newNumber && *oldNumber == *newNumber) ||
                          (oldText && newText && *oldText == *newText);
        // (Where nothing can be saved every write stays pending, so that each save says it failed.)
        if (same && db_ != nullptr && !readOnly_ && pending_.find(key) == pending_.end()) return;
        it->second = std::move(value);
    }
    revision_ = ++revisions;
    if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

bool SettingsStore::SavesFailing() const {
    WaitForSaves();
    return SavesFailingSoFar();
}

bool SettingsStore::SavesFailingSoFar() const {
    std::lock_guard lock(mutex_);
    return failedSaves_ > 0 || db_ == nullptr || readOnly_;  // the latter from the start
}

int SettingsStore::PendingCount() const {
    WaitForSaves();
    std::lock_guard lock(mutex_);
    return static_cast<int>(pending_.size());
}

bool SettingsStore::Unsaved(std::string_view key) const {
    {
        std::lock_guard lock(mutex_);
        if (pending_.find(key) != pending_.end()) return true;
        // Each landing asks about its own ball's stake, long since stored: waits are rare.
        if (queued_.find(key) == queued_.end() && committing_.find(key) == committing_.end())
            return false;
    }
    WaitForSaves();
    std::lock_guard lock(mutex_);
    return pending_.find(key) != pending_.end();
}

void SettingsStore::WaitForSaves() const {
    std::unique_lock lock(mutex_);
    const uint64_t target = handedOver_;
    auto* self = const_cast<SettingsStore*>(this);  // a commit taken up here changes the store
    while (settled_ < target) {
        // Taken before the lock is let go below: a commit that ends meanwhile has moved it, and
        // the wait then returns at once instead of waiting for a commit that has already ended.
        const uint64_t seen = settled_;
        if (!queued_.empty()) {
            // The writer has not taken the changes up yet (on a busy machine it may wait for a
            // core): this thread commits them rather than wait for it. A commit that runs is
            // waited for.
            lock.unlock();
            std::unique_lock commit(self->commitMutex_, std::try_to_lock);
            if (commit.owns_lock()) self->Commit(false);
            lock.lock();
            if (commit.owns_lock()) continue;
        }
        done_.wait(lock, [&] { return settled_ != seen; });
    }
}

bool SettingsStore::Save() {
    std::lock_guard commit(commitMutex_);
    return Commit(true);
}

void SettingsStore::SaveSoon() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        if (db_ != nullptr && !readOnly_ && StartWriter()) {
            HandOver();
            wake_.notify_one();
            return;
        }
    }
    Save();  // nothing can be saved (said at the start), or no thread to be had
}

void SettingsStore::HandOver() {
    for (const std::string& key : pending_) {
        const auto found = values_.find(key);
        auto& change = queued_[key];
        if (found == values_.end())
            change.reset();  // removed since the last save
        else
            change = found->second;
    }
    pending_.clear();
    ++handedOver_;
}

bool SettingsStore::StartWriter() {
    if (writer_.joinable()) return true;
    try {
        writer_ = std::thread([this] { RunWriter(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void SettingsStore::RunWriter() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !queued_.empty() || stopping_; });
            if (queued_.empty()) return;  // stopping, with everything handed over committed
        }
        std::lock_guard commit(commitMutex_);
        Commit(false);
    }
}

void SettingsStore::StopWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable()) writer_.join();
}

bool SettingsStore::Commit(bool withPending) {
    uint64_t through = 0;
    {
        std::lock_guard lock(mutex_);
        if (withPending && !pending_.empty()) {
            if (db_ == nullptr) return SaveFailed("no database is open");
            if (readOnly_) return SaveFailed("it can only be read");
            HandOver();
        }
        through = handedOver_;
        if (queued_.empty()) {
            settled_ = through;
            done_.notify_all();
            return true;
        }
        committing_.swap(queued_);
    }
    const std::optional<std::string> error = Write(committing_);
    std::lock_guard lock(mutex_);
    if (error) {
        // The values are in values_ still (or their later ones): the next save writes them.
        for (const auto& change : committing_) pending_.insert(change.first);
        SaveFailed(*error);
    } else {
        failedSaves_ = 0;
        saveFailureReported_ = false;
    }
    committing_.clear();
    settled_ = through;
    done_.notify_all();
    return !error;
}

std::optional<std::string> SettingsStore::Write(const Batch& batch) {
    auto fail = [this]() -> std::optional<std::string> {
        std::string reason = sqlite3_errmsg(db_);
        if (sqlite3_get_autocommit(db_) == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        return reason;
    };
    // The wallet saves after every drop and landing: the statements are prepared once per
    // open database, not parsed again for every save.
    for (auto [statement, sql] :
         {std::pair{&begin_, "BEGIN IMMEDIATE"},
          std::pair{&upsert_,
                    "INSERT INTO settings (key, value) VALUES (?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
          std::pair{&delete_, "DELETE FROM settings WHERE key = ?1"},
          std::pair{&commit_, "COMMIT"}}) {
        if (*statement != nullptr) continue;
        if (sqlite3_prepare_v2(db_, sql, -1, statement, nullptr) != SQLITE_OK) return fail();
    }
    auto run = [](sqlite3_stmt* statement) {
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        return result;
    };
    int code = run(begin_);
    if (code != SQLITE_DONE) return fail();
    sqlite3_stmt* upsert = upsert_;
    for (const auto& [key, change] : batch) {
        if (!change) {
            sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            code = run(delete_);
            sqlite3_clear_bindings(delete_);
            if (code != SQLITE_DONE) return fail();
            continue;
        }
        const Value& value = *change;
        sqlite3_reset(upsert);
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, *number);
        } else if (const auto* foreign = std::get_if<Foreign>(&value)) {
            // A copy of a value kept aside goes back exactly as it was read.
            if (foreign->type == SQLITE_INTEGER)
                sqlite3_bind_int64(upsert, 2, foreign->integer);
            else if (foreign->type == SQLITE_FLOAT)
                sqlite3_bind_double(upsert, 2, foreign->real);
            else
                sqlite3_bind_blob(upsert, 2, foreign->bytes.data(),
                                  static_cast<int>(foreign->bytes.size()), SQLITE_STATIC);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
        code = sqlite3_step(upsert);
        if (code != SQLITE_DONE) {
            sqlite3_reset(upsert);
            return fail();
        }
    }
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);  // the bound texts are the batch's; do not keep them
    code = run(commit_);
    if (code != SQLITE_DONE) return fail();
    return std::nullopt;
}

int SettingsStore::LogGrew(void* self, sqlite3* db, const char* /*name*/, int frames) {
    auto& store = *static_cast<SettingsStore*>(self);
    const long bytes = frames * std::max(store.frameBytes_, 1024L);
    if (bytes < logCopyBytes) return SQLITE_OK;
    if (!store.checkpointer_) {
        try {
            store.checkpointer_ = std::make_unique<LogCheckpointer>(store.path_);
        } catch (const std::exception&) {  // no thread to be had: this save copies the log
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            return SQLITE_OK;
        }
    }
    store.checkpointer_->Ask();
    if (bytes < logLimitBytes) return SQLITE_OK;
    // Saves came faster than the disk syncs (each copy found new saves behind it): this one
    // waits for the copy in progress and copies the rest itself, with no save landing meanwhile.
    const auto hold = store.checkpointer_->Hold();
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

bool SettingsStore::SaveFailed(const std::string& reason) {
    // The wallet saves on every landing: not one line per ball, but the player keeps being told
    // while progress is not kept. Every change tries again.
    ++failedSaves_;
    const auto now = std::chrono::steady_clock::now();
    if (saveFailureReported_) {
        if (readOnly_ || db_ == nullptr) return false;  // said once at the start
        if (now - lastFailureReport_ < repeatFailureReport) return false;
        lastFailureReport_ = now;
        Log::Error(fmt::format(
            "Progress is still not being saved to {} ({}): {} saves failed so far; the game keeps "
            "trying on every change",
            path_.string(), reason, failedSaves_));
        return false;
    }
    saveFailureReported_ = true;
    lastFailureReport_ = now;
    Log::Error(fmt::format(
        "Could not save settings to {} ({}); unsaved changes are kept and saved with the next "
        "change that can be",
        path_.string(), reason));
    return false;
}

namespace {

std::mutex sharedMutex;
std::unique_ptr<SettingsStore> sharedStore;

}  // namespace

SettingsStore& SettingsStore::Shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedStore)
        sharedStore = std::make_unique<SettingsStore>(Paths::DataDir() / "settings.db");
    return *sharedStore;
}

void SettingsStore::OpenAt(const fs::path& databasePath) {
    std::lock_guard lock(sharedMutex);
    sharedStore.reset();  // close the old connection before opening, even on the same file
    sharedStore = std::make_unique<SettingsStore>(databasePath);
}

void SettingsStore::CloseShared() {
    std::lock_guard lock(sharedMutex);
    sharedStore.reset();
}

void SettingsStore::WaitForShared() {
    std::lock_guard lock(sharedMutex);
    if (sharedStore) sharedStore->WaitForSaves();
}

}  // namespace engine
