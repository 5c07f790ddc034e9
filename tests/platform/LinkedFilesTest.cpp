// The game's own files in the data folder are written as themselves: a link in place of the
// lock file or the log is never written through, two folders sharing one settings.db through a
// link are one folder to the one-game lock, and the log files rotate instead of growing forever.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/DataFolderLock.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/AnalyticsLog.hpp"
#include "support/LogCapture.hpp"

namespace {

namespace fs = std::filesystem;
using engine::DataFolderLock;
using testing_support::FileBytes;
using testing_support::ScratchFolder;

}  // namespace

// Both orders are tried, because the lock must meet at the shared database whether the first game
// came through the real folder or through the link.
TEST(LinkedFiles, FoldersSharingOneDatabaseThroughALinkAreOneToTheLock) {
    for (const bool linkFirst : {false, true}) {
        SCOPED_TRACE(linkFirst ? "the linked folder first" : "the real folder first");
        ScratchFolder scratch;
        const auto real = scratch / "real";
        const auto linked = scratch / "linked";
        { engine::SettingsStore store(real / "settings.db"); }
        // Only the database is linked; the folders themselves stay separate, so comparing folder
        // paths would not reveal that they share it.
        fs::create_directories(linked);
        fs::create_symlink(real / "settings.db", linked / "settings.db");
        DataFolderLock first(linkFirst ? linked : real);
        ASSERT_EQ(first.GetState(), DataFolderLock::State::Held);
        DataFolderLock second(linkFirst ? real : linked);
        EXPECT_EQ(second.GetState(), DataFolderLock::State::Taken);
        // The holder's pid is expected only when the real folder was locked first; in the other
        // order the test asks for no more than Taken.
        if (!linkFirst) {
            ASSERT_TRUE(second.HolderPid().has_value());
            EXPECT_EQ(*second.HolderPid(), static_cast<long>(getpid()));
        }
    }
}

// Both links point at the same outside file, so a write through either of them would show up as a
// change in its text.
TEST(LinkedFiles, ALinkInPlaceOfTheLockFileOrTheLogIsReplacedNotWrittenThrough) {
    ScratchFolder scratch;
    const auto data = scratch / "data";
    fs::create_directories(data);
    const auto victim = scratch.Write("precious.txt", "the player's own file");
    fs::create_symlink(victim, data / "pinfall.lock");
    fs::create_symlink(victim, data / "pinfall.log");
    {
        DataFolderLock lock(data);
        EXPECT_EQ(lock.GetState(), DataFolderLock::State::Held);
        // The lock is still obtained, and the replaced link is mentioned in its note rather than
        // treated as a failure.
        EXPECT_NE(lock.Note().find("symbolic link"), std::string::npos);
    }
    // Capturing starts after the lock is finished, so the two entries counted below come from the
    // log file alone.
    testing_support::LogCapture log;
    engine::Log::OpenFile((data / "pinfall.log").string());
    engine::Log::Warning("a line of the game");
    EXPECT_EQ(log.entries.size(), 2u);  // the replacement, said, and the line
    EXPECT_EQ(FileBytes(victim), "the player's own file");
    // The links must be gone from the folder, with plain files of the game in their place; an
    // untouched victim alone would not prove that.
    EXPECT_FALSE(fs::is_symlink(data / "pinfall.lock"));
    EXPECT_FALSE(fs::is_symlink(data / "pinfall.log"));
    EXPECT_NE(FileBytes(data / "pinfall.log").find("a line of the game"), std::string::npos);
}

// Writes far more than one file may hold and then looks at what is left: a current file near its
// limit and a bounded number of older ones.
TEST(LinkedFiles, TheGameLogAndTheAnalyticsFileRotate) {
    ScratchFolder scratch;
    engine::Log::OpenFile((scratch / "pinfall.log").string());
    const std::string line(200, 'x');
    for (int i = 0; i < 20000; ++i) engine::Log::Warning(line);  // 4 MB
    // The extra 1024 bytes leave room for a line that carries the file slightly past its limit.
    EXPECT_LE(fs::file_size(scratch / "pinfall.log"), engine::Log::kFileBytes + 1024);
    EXPECT_TRUE(fs::exists(scratch / "pinfall.1.log"));
    EXPECT_TRUE(fs::exists(scratch / "pinfall.2.log"));
    // Two older files are kept at most, however often the log has rotated.
    EXPECT_FALSE(fs::exists(scratch / "pinfall.3.log"));

    // The analytics file lies in the data folder, so this sends it to the scratch folder before
    // anything is appended.
    engine::Paths::SetDataDir(scratch.Path());
    engine::AnalyticsLog::SetConsent(nullptr);
    for (int i = 0; i < 8000; ++i) engine::AnalyticsLog::Append({{"event", line}});  // 1.7 MB
    EXPECT_LE(fs::file_size(engine::AnalyticsLog::Path()), engine::AnalyticsLog::kFileBytes + 1024);
    EXPECT_TRUE(fs::exists(engine::AnalyticsLog::Path().string() + ".1"));
    // The data folder is set for the whole process, so later tests would otherwise go on using
    // this scratch folder after it is gone.
    engine::Paths::Reset();
}
