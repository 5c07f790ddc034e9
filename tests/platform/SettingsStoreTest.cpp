/*
 * Tests the settings store against real SQLite files in a temporary folder. The usual path is to
 * set values, save, let the store go out of scope, then open a second store on the same file and
 * read back what reached the disk. Raw SQLite connections play the other program: they hold locks,
 * plant foreign tables or look at stored values behind the store's back. The captured log is
 * checked beside the data, because whether the player is told, and how often, is part of the
 * expected behaviour. The tests of the shared store rely on the fixture to close it again.
 */
#include "platform/SettingsStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <random>
#include <regex>
#include <thread>

#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SettingsStore;
using testing_support::FileBytes;
using testing_support::LogCapture;
using testing_support::ScratchFolder;

/// Runs SQL on the file through a connection of its own, as another program would.
void RunSql(const fs::path& path, const std::string& sql) {
    // The assertions here leave only this helper, so a failure is recorded but the calling test
    // runs on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    // The message is copied before SQLite's buffer is freed, and the result is asserted last, so a
    // failing statement still closes the connection and leaves no lock on the file.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(code, SQLITE_OK) << message;
}

// Matches on ".corrupt-" anywhere in the name, so names with a counter at the end are found too.
// The directory gives no fixed order, so callers must not rely on which file comes first.
std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Adds each comparison as 0 or 1. Warnings are left out, so tests that care about those look at
// the entries themselves.
int ErrorCount(const LogCapture& log) {
    int count = 0;
    for (const auto& entry : log.entries) count += entry.level == LogLevel::Error;
    return count;
}

/// A real settings file with a few hundred rows (several pages), saved and closed.
void WriteRealDatabase(const fs::path& path) {
    // 300 values of 200 characters make 60,000 bytes, so cutting the file to 8192 bytes is sure to
    // lose rows. The store closes on return, which lets callers change the file with no connection
    // open on it.
    SettingsStore store(path);
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'x'));
    ASSERT_TRUE(store.Save());
}

// Gives each test its own folder, database path and log capture. Nothing is opened here, so a test
// can prepare or damage the file before the first store sees it.
class SettingsStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The shared store outlives a test unless closed. Closing it here comes before the members
        // are destroyed, so the folder is still there when the database closes, and the next test
        // starts with no store or data folder from this one.
        SettingsStore::CloseShared();
        engine::Paths::Reset();
    }

    // Must stay above path, whose initialiser uses it. Members are destroyed in reverse order, so
    // the folder goes last.
    ScratchFolder scratch;
    fs::path path = scratch / "settings.db";
    LogCapture log;
};

// Leaving the inner scope destroys the store without a second save. The file must then hold sound
// = 1 from the save, not the later 0, and no currency at all.
TEST_F(SettingsStoreTest, SavedValuesSurviveReopeningAndUnsavedOnesDoNot) {
    {
        SettingsStore store(path);
        store.SetInt("sound", 1);
        store.SetString("Player", "Ana");
        ASSERT_TRUE(store.Save());
        store.SetInt("sound", 0);
        store.SetInt("currency", 500);
        EXPECT_EQ(store.GetInt("sound", -1), 0);  // reads see unsaved writes
        EXPECT_TRUE(store.HasKey("currency"));
    }
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.GetInt("sound", -1), 1);
    EXPECT_EQ(reopened.GetString("Player", ""), "Ana");
    EXPECT_FALSE(reopened.HasKey("currency"));
    // The default differs from the 500 that was set but not saved, so a leaked write would show.
    EXPECT_EQ(reopened.GetInt("currency", 10000), 10000);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(SettingsStoreTest, ValuesAreTypedAndKeysCaseSensitive) {
    {
        SettingsStore store(path);
        store.SetInt("level", 4);
        store.SetString("name", "12");
        store.SetInt("Sound", 1);
        store.SetInt("sound", 2);
        store.SetString("changes", "text");
        store.SetInt("changes", 9);  // a key may change kind
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store(path);
    // A value read as the wrong kind gives the caller's default, with no conversion: the text "12"
    // does not become the number 12.
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetInt("Sound", 0), 1);
    EXPECT_EQ(store.GetInt("sound", 0), 2);
    EXPECT_FALSE(store.HasKey("SOUND"));
    EXPECT_EQ(store.GetInt("changes", 0), 9);
    EXPECT_EQ(store.GetString("changes", "gone"), "gone");
}

// Keys compare byte by byte. '/' is the byte right after '.', so "InFlight/" sits just past the
// "InFlight." keys and would be returned if the upper bound of the range were one too far. Nothing
// is saved in this test, so the lookups must work on pending changes.
TEST_F(SettingsStoreTest, TheLastKeyWithAPrefixIsTheLastOfThemInKeyOrder) {
    SettingsStore store(path);
    for (const char* key : {"A", "In", "InFlight.000000000002", "InFlight.000000000010",
                            "InFlight/", "\xff", "\xff\xff", "\xff\xffz"})
        store.SetInt(key, 1);
    struct Case {
        const char* prefix;
        const char* last;
    };
    // The 0xff prefixes have no next byte to serve as an upper bound, so a search that just adds
    // one to the last byte fails there. "InFlight.1" finds nothing because the numbers are padded
    // with zeros, and "0" sorts before every stored key, so the first key after it must still be
    // tested for the prefix.
    const std::vector<Case> cases = {
        {"InFlight.", "InFlight.000000000010"},
        {"In", "InFlight/"},
        {"InFlight.1", ""},
        {"B", ""},
        {"", "\xff\xffz"},
        {"\xff", "\xff\xffz"},
        {"\xff\xff", "\xff\xffz"},
        {"0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_EQ(store.LastKeyWithPrefix(c.prefix), c.last);
        const auto all = store.KeysWithPrefix(c.prefix);
        // The full listing must end in the same key, which holds the two lookups to one order.
        EXPECT_EQ(all.empty() ? "" : all.back(), c.last);
    }
    store.Remove("InFlight.000000000010");  // unsaved removals count too
    EXPECT_EQ(store.LastKeyWithPrefix("InFlight."), "InFlight.000000000002");
}

TEST_F(SettingsStoreTest, AwkwardKeysAndTextsRoundTripAsData) {
    // The lengths 7 and 3 are given because a string built from a plain literal would stop at the
    // embedded zero byte.
    const std::pair<std::string, std::string> entries[] = {
        {"x'); DROP TABLE settings; --", "'; DELETE FROM settings; --"},
        {"", "empty key"},
        {"empty text", ""},
        {"Grüße ✓ 🎯", "Zoë — ¥€ 🎳"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
        {"%s %n ?1 :name", "?"},
    };
    {
        SettingsStore store(path);
        for (const auto& [key, value] : entries) store.SetString(key, value);
        store.SetInt("min", INT32_MIN);
        store.SetInt("max", INT32_MAX);
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store(path);
    // The default "missing" tells a stored empty text apart from a key that was lost.
    for (const auto& [key, value] : entries) EXPECT_EQ(store.GetString(key, "missing"), value);
    EXPECT_EQ(store.GetInt("min", 0), INT32_MIN);
    EXPECT_EQ(store.GetInt("max", 0), INT32_MAX);
}

// Commits in the write-ahead log: frames whose header carries the database size after commit.
int WalCommits(const fs::path& db) {
    const std::string wal = FileBytes(fs::path(db.string() + "-wal"));
    // The log starts with a 32-byte header. A missing log reads as no bytes and so counts as no
    // commits.
    if (wal.size() < 32) return 0;
    // Numbers in the log are big-endian. The cast to uint8_t comes first because a negative char
    // would otherwise spread its sign bit over the higher bytes.
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(wal[at])) << 24) | (uint32_t(uint8_t(wal[at + 1])) << 16) |
               (uint32_t(uint8_t(wal[at + 2])) << 8) | uint32_t(uint8_t(wal[at + 3]));
    };
    const uint32_t pageSize = be32(8);
    int commits = 0;
    // Each frame is a 24-byte header and one page: with 4096-byte pages, frames start at 32, 4152,
    // 8272 and so on. The size check skips a last frame that is not fully written.
    for (size_t frame = 32; frame + 24 + pageSize <= wal.size(); frame += 24 + pageSize)
        if (be32(frame + 4) != 0) ++commits;
    return commits;
}

TEST_F(SettingsStoreTest, SaveWritesAllChangesInOneTransaction) {
    SettingsStore store(path);
    // Counted after the store has opened, so commits made while opening are not taken for the
    // save's.
    const int before = WalCommits(path);
    for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), i);
    EXPECT_EQ(store.PendingCount(), 50);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(WalCommits(path), before + 1);
    EXPECT_EQ(store.PendingCount(), 0);

    ASSERT_TRUE(store.Save());  // nothing pending: the file is not touched
    EXPECT_EQ(WalCommits(path), before + 1);
}

// A failed save must lose nothing: the change stays pending and readable, and the later save
// writes it without its being set again.
TEST_F(SettingsStoreTest, FailedSaveLogsAndKeepsChangesForTheNextSave) {
    SettingsStore store(path);
    store.SetInt("level", 7);

    // Another connection holding the file stands in for a disk that refuses writes.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the write lock until the rollback below, so the store's save cannot start its
    // transaction.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ErrorCount(log), 1);
    EXPECT_TRUE(log.Contains(path.string()));
    EXPECT_EQ(store.PendingCount(), 1);
    EXPECT_EQ(store.GetInt("level", 0), 7);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(SettingsStore(path).GetInt("level", 0), 7);
}

// Each case leaves a file the store cannot use, either broken or a sound database with the wrong
// tables. The store must rename it with its bytes unchanged, start a fresh one that saves, and log
// a single error naming both paths.
TEST_F(SettingsStoreTest, DamagedDatabaseIsMovedAsideIntactAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"random bytes",
         [](const fs::path& path) {
             std::string bytes(4096, '\0');
             // The fixed seed gives the same bytes on every run.
             std::mt19937 noise(1);
             for (char& c : bytes) c = static_cast<char>(noise());
             std::ofstream(path, std::ios::binary) << bytes;
         }},
        {"truncated",
         [](const fs::path& path) {
             WriteRealDatabase(path);
             // The header still counts the pages that were cut off.
             fs::resize_file(path, 8192);
         }},
        {"shorter than its header",
         [](const fs::path& path) {
             WriteRealDatabase(path);
             // A SQLite header takes 100 bytes, so even that is incomplete here.
             fs::resize_file(path, 50);
         }},
        {"other table",
         [](const fs::path& path) {
             RunSql(path,
                    "CREATE TABLE scores (name TEXT, points INTEGER);"
                    "INSERT INTO scores VALUES ('Ana', 3);");
         }},
        {"settings with other columns",
         [](const fs::path& path) {
             RunSql(path, "CREATE TABLE settings (id INTEGER, k TEXT, v TEXT, extra BLOB);");
         }},
    };
    // Allows no counter at the end, as the name should be free when the file is moved.
    const std::regex movedName(R"(settings\.db\.corrupt-\d{8}-\d{6})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files moved by the previous case are removed first, otherwise the check for exactly one
        // would fail and a name from the same second could be taken.
        for (const auto& moved : MovedAside(scratch.Path())) fs::remove(moved);
        fs::remove(path);
        c.damage(path);
        // Read before the store opens, since opening moves the file. The log is cleared after the
        // damage because some cases use a store to build their file.
        std::string original = FileBytes(path);
        log.Clear();
        {
            SettingsStore store(path);
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("level", 2);
            EXPECT_TRUE(store.Save());
        }
        auto moved = MovedAside(scratch.Path());
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_TRUE(std::regex_match(moved[0].filename().string(), movedName));
        EXPECT_EQ(FileBytes(moved[0]), original);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(path.string()));
        EXPECT_TRUE(log.Contains(moved[0].string()));

        log.Clear();
        EXPECT_EQ(SettingsStore(path).GetInt("level", 0), 2);  // the fresh one is healthy
        EXPECT_TRUE(log.entries.empty());
    }
}

TEST_F(SettingsStoreTest, MovedAsideNameGetsACounterWhenTaken) {
    // Take the names of the next few seconds so the counter is needed whenever it runs.
    std::vector<fs::path> taken;
    // Covers five seconds, from now to four seconds ahead, in local time as the expected names
    // are. A store opened within them finds its plain name taken.
    for (std::time_t t = std::time(nullptr), end = t + 5; t < end; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        taken.push_back(scratch.Write(std::string("settings.db.corrupt-") + stamp, "older"));
    }
    scratch.Write("settings.db", "not a database, not at all, no header here........");

    SettingsStore store(path);
    auto moved = MovedAside(scratch.Path());
    // Five older files and the new one make six; a smaller number would mean that one was
    // overwritten.
    ASSERT_EQ(moved.size(), taken.size() + 1);
    for (const auto& older : taken) EXPECT_EQ(FileBytes(older), "older");
    bool countered = false;
    // The second in which the move happened is unknown, so a "-1" beside any of the taken names
    // will do.
    for (const auto& older : taken) countered |= fs::exists(older.string() + "-1");
    EXPECT_TRUE(countered);
}

TEST_F(SettingsStoreTest, ZeroLengthFileIsAnEmptyDatabase) {
    // An empty file holds nothing to keep, but the game never leaves one (it writes its table at
    // once): something emptied it, and the player is told that the settings start afresh.
    scratch.Write("settings.db", "");
    {
        SettingsStore store(path);
        store.SetInt("level", 3);
        EXPECT_TRUE(store.Save());
    }
    // This second opening must stay silent, as the single log entry checked below covers both.
    EXPECT_EQ(SettingsStore(path).GetInt("level", 0), 3);
    EXPECT_TRUE(MovedAside(scratch.Path()).empty());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(path.string()));
    EXPECT_TRUE(log.Contains("empty (0 bytes)"));
}

TEST_F(SettingsStoreTest, LockedDatabaseIsLeftAloneNotMovedAside) {
    WriteRealDatabase(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The update is left uncommitted, so the store must not see its 'y' values. After the rollback
    // the old text must be back, which the last line checks.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE settings SET value = 'y';", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        SettingsStore store(path);
        store.SetInt("level", 1);
        EXPECT_EQ(store.GetInt("level", 0), 1);  // plays on from memory
        EXPECT_FALSE(store.Save());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(MovedAside(scratch.Path()).empty());
    EXPECT_EQ(ErrorCount(log), 1);  // the log lets it read; it cannot save
    EXPECT_EQ(SettingsStore(path).GetString("key1", ""), std::string(200, 'x'));
}

// Two openers of a file that is not there yet (the game and a tool reading its save) both get
// the one settings table, and both keep what they save.
TEST_F(SettingsStoreTest, TwoOpenersOfANewFileBothSaveIntoIt) {
    // Which thread gets there first is chance, so the race is run 40 times, each on a new file
    // name.
    for (int round = 0; round < 40; ++round) {
        const fs::path fresh = scratch / ("new" + std::to_string(round) + ".db");
        bool saved[2] = {false, false};
        std::thread openers[2];
        for (int i = 0; i < 2; ++i) {
            // The index is captured by value because the loop changes it while the thread runs.
            // Each thread writes its own element of saved, which is read only after both have been
            // joined.
            openers[i] = std::thread([&, i] {
                SettingsStore store(fresh);
                store.SetInt("opener" + std::to_string(i), 1);
                saved[i] = store.Save();
            });
        }
        for (auto& opener : openers) opener.join();
        ASSERT_TRUE(saved[0] && saved[1]) << "round " << round;
        SettingsStore after(fresh);
        ASSERT_EQ(after.GetInt("opener0", 0) + after.GetInt("opener1", 0), 2) << "round " << round;
    }
    EXPECT_EQ(ErrorCount(log), 0);
}

// Another program holding the whole file while the game opens it: held for a moment (longer
// than one save may wait), the game waits and keeps saving; held on and on, it plays from the
// stored values and says who has the file, rather than that it cannot be written.
TEST_F(SettingsStoreTest, AFileHeldByAnotherProgramIsWaitedForBeforeReadingOnly) {
    // In the first case the lock is gone after 600 ms, well within the 3000 ms of patience, so the
    // store can save. In the second, patience ends at 300 ms while the lock lasts 1500 ms, so the
    // store opens for reading only.
    const struct {
        const char* name;
        std::chrono::milliseconds held, patience;
        bool saves;
    } cases[] = {
        {"a moment", std::chrono::milliseconds(600), std::chrono::milliseconds(3000), true},
        {"on and on", std::chrono::milliseconds(1500), std::chrono::milliseconds(300), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        {
            SettingsStore first(path);
            first.SetString("Money", "10220");
            ASSERT_TRUE(first.Save());
        }
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // Setting the locking mode takes no lock by itself. The query after it does, and the
        // connection then keeps the lock until it is closed.
        ASSERT_EQ(
            sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; SELECT count(*) FROM settings;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        std::thread letGo([&] {
            std::this_thread::sleep_for(c.held);
            sqlite3_close(other);
        });
        // The patience is static and shared by all stores, so the old value is put back before the
        // next case and later tests.
        const auto patience = SettingsStore::openPatience;
        SettingsStore::openPatience = c.patience;
        log.Clear();
        {
            SettingsStore store(path);
            EXPECT_EQ(store.GetString("Money", ""), "10220");
            // The lock is gone by the time of the save, yet the second case still expects failure:
            // a store that opened for reading only stays so.
            letGo.join();
            store.SetString("Money", "10300");
            EXPECT_EQ(store.Save(), c.saves);
        }
        SettingsStore::openPatience = patience;
        EXPECT_EQ(SettingsStore(path).GetString("Money", ""), c.saves ? "10300" : "10220");
        EXPECT_EQ(log.Contains("is held by another program"), !c.saves);
        EXPECT_TRUE(MovedAside(scratch.Path()).empty());
    }
}

TEST_F(SettingsStoreTest, ValuesOfOtherKindsReadAsDefaultsAndAreKept) {
    // Opening a store creates the table, and this temporary one is closed before the SQL runs.
    SettingsStore(path).Save();
    // Neither value fits what the store hands out: 0.5 is not an integer, and 9000000000 is beyond
    // the 32-bit limit of 2147483647.
    RunSql(path, "INSERT INTO settings VALUES ('ratio', 0.5), ('huge', 9000000000);");
    {
        SettingsStore store(path);
        EXPECT_TRUE(store.HasKey("ratio"));
        EXPECT_EQ(store.GetInt("ratio", -1), -1);
        EXPECT_EQ(store.GetString("huge", "d"), "d");
        store.SetInt("level", 1);
        ASSERT_TRUE(store.Save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // Read past the store, which would give just the default. The value must still be 0.5 after a
    // save of another key.
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'ratio'", -1, &statement,
                       nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_DOUBLE_EQ(sqlite3_column_double(statement, 0), 0.5);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, SharedStoreOpensInTheDataFolderAndCloseDropsUnsaved) {
    // Set before the first use of the shared store, which takes its folder from here when it
    // opens.
    engine::Paths::SetDataDir(scratch / "data");
    EXPECT_EQ(SettingsStore::Shared().DatabasePath(), scratch / "data" / "settings.db");
    SettingsStore::Shared().SetInt("level", 5);
    SettingsStore::Shared().Save();
    SettingsStore::Shared().SetInt("level", 6);
    // Drops the pending 6, so the next use opens the file anew and finds the saved 5.
    SettingsStore::CloseShared();
    EXPECT_EQ(SettingsStore::Shared().GetInt("level", 0), 5);

    // Replaces the shared store with one on another file, and no values come along from the old
    // one.
    SettingsStore::OpenAt(scratch / "elsewhere.db");
    EXPECT_EQ(SettingsStore::Shared().DatabasePath(), scratch / "elsewhere.db");
    EXPECT_FALSE(SettingsStore::Shared().HasKey("level"));
}

}  // namespace
