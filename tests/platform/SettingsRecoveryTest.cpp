// The settings file after damage, a deleted or emptied database and a full disk: what can be
// read is kept, what is lost is said in one line, and the write-ahead log stays small.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <random>
#include <thread>

#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SettingsStore;
using testing_support::LogCapture;
using testing_support::ScratchFolder;

/// A player's save with a few hundred filler rows, so that the key index has pages of its own.
void WritePlayersSave(const fs::path& path) {
    SettingsStore store(path);
    store.SetString("Money", "10220");
    store.SetInt("RowUnlockID", 6);
    store.SetInt("SkipIt", 9);
    for (int i = 0; i < 200; ++i)
        store.SetString("filler" + std::to_string(i), std::string(60, 'x'));
    ASSERT_TRUE(store.Save());
}

/// The first value of a query on the file.
int QueryInt(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    const int value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return value;
}

void Overwrite(const fs::path& path, long offset, size_t length) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    std::mt19937 noise(5);
    for (size_t i = 0; i < length; ++i) file.put(static_cast<char>(noise()));
}

}  // namespace

TEST(SettingsRecovery, ADamagedIndexLosesNoRowAndOneLineSaysWhatWasKept) {
    ScratchFolder scratch;
    const auto path = scratch / "settings.db";
    WritePlayersSave(path);
    const int page = QueryInt(path, "SELECT rootpage FROM sqlite_master WHERE type = 'index'");
    const int pageBytes = QueryInt(path, "PRAGMA page_size");
    ASSERT_GT(page, 1);
    Overwrite(path, static_cast<long>(page - 1) * pageBytes, static_cast<size_t>(pageBytes));
    LogCapture log;
    {
        SettingsStore store(path);
        EXPECT_EQ(store.GetString("Money", ""), "10220");
        EXPECT_EQ(store.GetInt("RowUnlockID", 3), 6);
        EXPECT_EQ(store.GetInt("SkipIt", 0), 9);
    }
    ASSERT_EQ(log.entries.size(), 1u);
    const std::string& line = log.entries[0].text;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find("keeping the 203 settings that could still be read"), std::string::npos)
        << line;
    // Saved into the fresh file: the next start has them with no word.
    log.Clear();
    SettingsStore again(path);
    EXPECT_EQ(again.GetString("Money", ""), "10220");
    EXPECT_TRUE(log.entries.empty());
}

// A log left without its database, or beside an emptied one, is kept and the start says so.
TEST(SettingsRecovery, AWriteAheadLogLeftWithoutItsDatabaseIsKeptAndSaid) {
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied" : "deleted");
        ScratchFolder scratch;
        const auto path = scratch / "settings.db";
        const fs::path log = path.string() + "-wal";
        {
            SettingsStore store(path);
            store.SetString("Money", "777");
            ASSERT_TRUE(store.Save());
            fs::copy_file(log, scratch / "kept-wal");  // while it holds the save
        }
        fs::remove(path);
        if (emptied) std::ofstream(path).close();
        fs::rename(scratch / "kept-wal", log);
        LogCapture capture;
        SettingsStore store(path);
        EXPECT_FALSE(store.HasKey("Money"));
        ASSERT_EQ(capture.entries.size(), 1u);
        EXPECT_EQ(capture.entries[0].level, LogLevel::Warning);
        EXPECT_TRUE(capture.Contains("write-ahead log was left"));
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(scratch.Path()))
            kept |= entry.path().filename().string().find("-wal.orphan-") != std::string::npos;
        EXPECT_TRUE(kept);
    }
}

TEST(SettingsRecovery, TheWriteAheadLogStaysSmallOverThousandsOfSaves) {
    ScratchFolder scratch;
    const auto path = scratch / "settings.db";
    SettingsStore store(path);
    uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        store.SetString("Money", std::to_string(10000 + i));
        store.SetString("LastNonZeroAmount", std::to_string(10000 + i));
        ASSERT_TRUE(store.Save());
        std::error_code ignored;
        largest = std::max(largest, fs::file_size(path.string() + "-wal", ignored));
    }
    EXPECT_LE(largest, 256u * 1024) << "the log of a database of a few pages";
}

// A disk that fills: the save fails with one line, every later change tries again, the player
// keeps being told while nothing is kept, and once there is room the progress is saved.
TEST(SettingsRecovery, AFullDiskIsRetriedOnEveryChangeAndKeptBeingSaid) {
    ScratchFolder scratch;
    const auto path = scratch / "settings.db";
    {
        SettingsStore store(path);
        store.SetString("Money", "1");
        ASSERT_TRUE(store.Save());
    }
    // In a child: the file size limit stands in for a full disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        SettingsStore store(path);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit full{static_cast<rlim_t>(fs::file_size(path)), limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        SettingsStore::repeatFailureReport = std::chrono::milliseconds(100);
        bool failed = false;
        for (int i = 0; i < 40; ++i) {
            store.SetString("Money", std::to_string(i) + std::string(3000, '0'));
            failed |= !store.Save();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const size_t lines = log.entries.size();  // about one for each 100 ms of 800
        setrlimit(RLIMIT_FSIZE, &limit);          // room again
        store.SetString("Money", "42");
        const bool saved = store.Save();
        // 0: all as expected; otherwise which check failed.
        _exit(!failed ? 10 : lines < 4 || lines > 12 ? 11 : !saved ? 12 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: no save failed, 11: not told again and again, 12: not saved";
    EXPECT_EQ(SettingsStore(path).GetString("Money", ""), "42");
}
