// The settings database where the player's folder is not what the game expects: read-only,
// or something else in the database's place. The game plays on from what it can read, and says
// once that progress will not be kept.
#include "platform/SettingsStore.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::SettingsStore;
using testing_support::LogCapture;
using testing_support::ScratchFolder;

/// Runs `check` where the folder cannot be written: an unprivileged process cannot write a
/// folder without write permission, but root can, so as root the check runs in a child that
/// has dropped to the nobody account. `check` returns 0 when all is well, else which step failed.
int WithoutWriteAccess(const std::filesystem::path& folder, const std::function<int()>& check) {
    namespace fs = std::filesystem;
    if (geteuid() != 0) {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        const int result = check();
        fs::permissions(folder, fs::perms::owner_all);
        return result;
    }
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const pid_t child = fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST(StoreMisuse, AReadOnlyFolderIsPlayedFromItsStoredValuesAndSaysOnceThatNothingIsSaved) {
    ScratchFolder folder;
    const auto db = folder / "settings.db";
    {
        SettingsStore store(db);
        store.SetString("Money", "9805");
        store.SetInt("SkipIt", 3);
        ASSERT_TRUE(store.Save());
    }
    const int failedStep = WithoutWriteAccess(folder.Path(), [&] {
        LogCapture log;
        SettingsStore store(db);
        if (store.GetString("Money", "10000") != "9805") return 1;
        if (store.GetInt("SkipIt", 0) != 3) return 2;
        if (store.Writable()) return 3;
        if (log.entries.size() != 1 || !log.Contains("progress will not be saved")) return 4;
        if (!store.SavesFailing()) return 8;  // the screen says so before the first save
        for (int drop = 0; drop < 100; ++drop) {
            store.SetString("Money", std::to_string(9805 - drop));
            if (store.Save()) return 5;
        }
        if (log.entries.size() != 1) return 6;                 // not a line per drop
        if (store.GetString("Money", "") != "9706") return 7;  // play goes on in memory
        return 0;
    });
    EXPECT_EQ(failedStep, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}),
              1);  // nothing moved aside
    SettingsStore after(db);
    EXPECT_EQ(after.GetString("Money", ""), "9805");
}

TEST(StoreMisuse, AFolderInPlaceOfTheDatabaseIsReportedOnceNotOnEverySave) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder / "settings.db");
    LogCapture log;
    SettingsStore store(folder / "settings.db");
    for (int drop = 0; drop < 1000; ++drop) {
        store.SetString("Money", std::to_string(drop));
        EXPECT_FALSE(store.Save());
    }
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains("settings will not be kept this session"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "settings.db"));
}

TEST(StoreMisuse, ASaveThatFailsIsReportedOnceUntilOneSucceedsAgain) {
    ScratchFolder folder;
    SettingsStore store(folder / "settings.db");
    store.SetInt("SkipIt", 1);
    ASSERT_TRUE(store.Save());
    // Another program holds the write lock: each save fails while it does.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "settings.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log;
    for (int k = 0; k < 5; ++k) {
        store.SetInt("SkipIt", 2 + k);
        EXPECT_FALSE(store.Save());
    }
    EXPECT_EQ(log.entries.size(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    EXPECT_TRUE(store.Save());
    sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    store.SetInt("SkipIt", 9);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.entries.size(), 2u);  // a new failure after a good save is news again
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

}  // namespace
