// The settings' write-ahead log is copied back into the database on a thread of its own: the
// thread that saves never waits for the database file to reach the disk, and a store closed while
// a copy runs keeps every save.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"

namespace {

using engine::SettingsStore;
using testing_support::ScratchFolder;

/// While it lives, every connection opened goes through a file layer that counts the syncs of
/// database files (not their logs), on the thread that made it and on any other.
class SyncCounter {
public:
    SyncCounter() {
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        shim_.zName = "pinfall-sync-counter";
        shim_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        shim_.pAppData = this;
        shim_.xOpen = &Open;
        sqlite3_vfs_register(&shim_, 1);
    }
    ~SyncCounter() {
        sqlite3_vfs_unregister(&shim_);
        sqlite3_vfs_register(real_, 1);
    }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    std::atomic<int> databaseSyncsHere{0};
    std::atomic<int> databaseSyncsElsewhere{0};

private:
    struct File {
        sqlite3_file base;
        SyncCounter* counter;
        bool database;
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static sqlite3_file* Real(sqlite3_file* file) { return Of(file).Real(); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags);
    void MakeMethods(const sqlite3_io_methods& real);
    static int Sync(sqlite3_file* file, int flags) {
        File& shim = Of(file);
        if (shim.database) {
            auto& count = std::this_thread::get_id() == shim.counter->saver_
                              ? shim.counter->databaseSyncsHere
                              : shim.counter->databaseSyncsElsewhere;
            ++count;
        }
        return Real(file)->pMethods->xSync(Real(file), flags);
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs shim_{};
    std::once_flag methodsMade_;
    sqlite3_io_methods methods_{};
    std::thread::id saver_ = std::this_thread::get_id();
};

int SyncCounter::Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                      int* outFlags) {
    auto* counter = static_cast<SyncCounter*>(vfs->pAppData);
    File& shim = Of(file);
    shim.base.pMethods = nullptr;
    const int code = counter->real_->xOpen(counter->real_, name, shim.Real(), flags, outFlags);
    if (code != SQLITE_OK || shim.Real()->pMethods == nullptr) return code;
    shim.counter = counter;
    shim.database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // Every method goes straight to the real file but the sync, which is counted first. (The
    // store's own connection opens first, before any other thread.)
    std::call_once(counter->methodsMade_, [&] { counter->MakeMethods(*shim.Real()->pMethods); });
    shim.base.pMethods = &counter->methods_;
    return SQLITE_OK;
}

void SyncCounter::MakeMethods(const sqlite3_io_methods& real) {
    sqlite3_io_methods& methods = methods_;
    methods = real;
    methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
    };
    methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    };
    methods.xSync = &Sync;
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    };
    methods.xLock = [](sqlite3_file* f, int lock) {
        return Real(f)->pMethods->xLock(Real(f), lock);
    };
    methods.xUnlock = [](sqlite3_file* f, int lock) {
        return Real(f)->pMethods->xUnlock(Real(f), lock);
    };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    };
    methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    };
    methods.xShmLock = [](sqlite3_file* f, int offset, int n, int lockFlags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, lockFlags);
    };
    methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
    methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    };
    methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
    };
    methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
    };
}

/// Raises the size at which a save copies the log itself, for the length of a test.
class NoLogLimit {
public:
    NoLogLimit() : saved_(SettingsStore::logLimitBytes) { SettingsStore::logLimitBytes = 1L << 40; }
    ~NoLogLimit() { SettingsStore::logLimitBytes = saved_; }
    NoLogLimit(const NoLogLimit&) = delete;
    NoLogLimit& operator=(const NoLogLimit&) = delete;

private:
    long saved_;
};

}  // namespace

TEST(LogCheckpointer, SavesLeaveTheDatabaseFileToAnotherThreadAndAClosedStoreKeepsThemAll) {
    ScratchFolder scratch;
    const auto path = scratch / "settings.db";
    {
        SyncCounter syncs;
        const NoLogLimit unlimited;  // the limit is where a save copies the log itself
        auto store = std::make_unique<SettingsStore>(path);
        syncs.databaseSyncsHere = 0;  // making the file syncs it, here
        for (int i = 0; i < 400; ++i) {
            store->SetString("Money", std::to_string(10000 + i));
            store->SetString("InFlight." + std::to_string(i), "stake");
            store->Remove("InFlight." + std::to_string(i - 1));
            ASSERT_TRUE(store->Save());
        }
        EXPECT_EQ(syncs.databaseSyncsHere.load(), 0);
        for (int wait = 0; wait < 2000 && syncs.databaseSyncsElsewhere.load() == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GT(syncs.databaseSyncsElsewhere.load(), 0) << "the log was never copied back";
        // Closed just after a save, while a copy may be running.
        store->SetString("Money", "77");
        ASSERT_TRUE(store->Save());
        store.reset();
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    SettingsStore reopened(path);
    EXPECT_EQ(reopened.GetString("Money", ""), "77");
    EXPECT_EQ(reopened.KeysWithPrefix("InFlight."), std::vector<std::string>{"InFlight.399"});
}

namespace {

/// The first column of each row of a query, as text, through a connection of its own.
std::vector<std::string> Query(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW)
        rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

}  // namespace

// A save writes whole pages into the log: a file made by an older build, with large pages, is
// rewritten once with small ones, every value kept as it was; while another program has it
// open it is left as it is, and still saved to.
TEST(LogCheckpointer, AFileWithLargePagesIsRewrittenWithSmallOnesUnlessAnotherProgramHasItOpen) {
    for (const bool heldOpen : {false, true}) {
        SCOPED_TRACE(heldOpen ? "held open" : "alone");
        ScratchFolder scratch;
        const auto path = scratch / "settings.db";
        sqlite3* older = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &older), SQLITE_OK);
        std::string make =
            "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL;"
            "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
            "INSERT INTO settings VALUES ('Money', '10220'), ('SkipIt', 9), ('Odd', 1.5),"
            " ('Raw', x'00ff');";
        for (int i = 0; i < 100; ++i)
            make += "INSERT INTO settings VALUES ('filler" + std::to_string(i) + "', '" +
                    std::string(60, 'x') + "');";
        ASSERT_EQ(sqlite3_exec(older, make.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        if (!heldOpen) sqlite3_close(older);
        {
            SettingsStore store(path);
            EXPECT_EQ(store.GetString("Money", ""), "10220");
            EXPECT_EQ(store.GetInt("SkipIt", 0), 9);
            store.SetString("Money", "10221");
            EXPECT_TRUE(store.Save());
        }
        if (heldOpen) sqlite3_close(older);
        EXPECT_EQ(Query(path, "PRAGMA page_size"),
                  std::vector<std::string>{heldOpen ? "4096" : "1024"});
        EXPECT_EQ(Query(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
        EXPECT_EQ(Query(path, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
        EXPECT_EQ(Query(path,
                        "SELECT key || ' ' || typeof(value) || ' ' || quote(value) FROM settings "
                        "WHERE key NOT LIKE 'filler%' ORDER BY key"),
                  (std::vector<std::string>{"Money text '10221'", "Odd real 1.5",
                                            "Raw blob X'00FF'", "SkipIt integer 9"}));
        EXPECT_EQ(Query(path, "SELECT count(*) FROM settings"), std::vector<std::string>{"104"});
    }
}
