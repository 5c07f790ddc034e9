#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace testing_support {

/// Another program on the settings file: it can read what is stored, as a second connection
/// sees it, and it can take the file's write lock and keep it until released (saves meanwhile
/// wait for it, then fail, as on a full disk).
struct OtherConnection {
    sqlite3* db = nullptr;
    explicit OtherConnection(const std::filesystem::path& path) { sqlite3_open(path.c_str(), &db); }
    ~OtherConnection() {
        Release();
        sqlite3_close(db);
    }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    bool Hold() {
        return sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void Release() {
        if (sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    /// The stored value of `key` as text, "(none)" when the file has no such row.
    std::string Stored(const std::string& key) {
        sqlite3_stmt* query = nullptr;
        std::string value = "(none)";
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?1", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(query, 0);
            value = text ? reinterpret_cast<const char*>(text) : "NULL";
        }
        sqlite3_finalize(query);
        return value;
    }
};

}  // namespace testing_support
