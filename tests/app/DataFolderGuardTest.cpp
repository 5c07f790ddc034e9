// What the game does with the data folder it is given: it plays alone on it, and plays from
// it even where it cannot write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "support/GameCommand.hpp"

namespace {

using testing_support::FileBytes;
using testing_support::RunGame;
using testing_support::ScratchFolder;

bool WaitFor(const std::function<bool()>& done,
             std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

TEST(DataFolderGuard, ASecondGameOnTheFolderSaysWhoHasItAndToolsThatOnlyReadStillRun) {
    ScratchFolder scratch;
    const auto data = scratch / "data";
    testing_support::Process first({PINFALL_GAME_BINARY, "play", "--headless", "--drops",
                                    "100000000", "--data-dir", data.string()});
    ASSERT_TRUE(first.Started());
    const std::string pid = std::to_string(first.Pid());
    ASSERT_TRUE(WaitFor([&] { return FileBytes(data / "pinfall.lock") == pid + "\n"; }));

    for (const std::vector<std::string>& second :
         {std::vector<std::string>{"play", "--headless", "--drops", "5"},
          std::vector<std::string>{"--screenshot", (scratch / "s.png").string()}}) {
        auto args = second;
        args.insert(args.end(), {"--data-dir", data.string()});
        const auto run = RunGame(args, scratch / "second.txt");
        EXPECT_EQ(run.code, 3);
        EXPECT_NE(run.output.find("another game (pid " + pid + ") is playing from the data folder"),
                  std::string::npos)
            << run.output;
    }
    const auto tool = RunGame({"simulate", "--row", "8", "--start", "1000", "--bet", "10",
                               "--count", "5", "--data-dir", data.string()},
                              scratch / "tool.txt");
    EXPECT_EQ(tool.code, 0) << tool.output;

    kill(first.Pid(), SIGKILL);  // a crash: the next start plays all the same
    first.Wait(std::chrono::seconds(30));
    const auto next = RunGame({"play", "--headless", "--drops", "3", "--data-dir", data.string()},
                              scratch / "next.txt");
    EXPECT_EQ(next.code, 0) << next.output;
}

TEST(DataFolderGuard, AReadOnlyFolderPlaysFromTheStoredBalanceAndSaysProgressIsNotSaved) {
    ScratchFolder scratch;
    const auto data = scratch / "data";
    {
        engine::SettingsStore store(data / "settings.db");
        store.SetString("Money", "9805");
        ASSERT_TRUE(store.Save());
    }
    namespace fs = std::filesystem;
    // Read and enter for everyone, write for no one but root, who is dropped to nobody below.
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(scratch.Path(), readOnly | fs::perms::owner_write);
    fs::permissions(data, readOnly);
    std::vector<std::string> asNobody;
    std::filesystem::path binary = PINFALL_GAME_BINARY;
    std::vector<std::string> args{"play", "--headless", "--drops",
                                  "3",    "--data-dir", data.string()};
    if (geteuid() == 0) {
        if (!testing_support::OnPath("setpriv"))
            GTEST_SKIP() << "setpriv is needed to play as an ordinary user";
        asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        // The clone may sit where nobody cannot look (under /root, in a private temporary
        // folder): nobody plays a copy of the game and its assets from the scratch folder.
        const auto game = scratch / "game";
        fs::create_directories(game);
        binary = game / "pinfall";
        fs::copy_file(PINFALL_GAME_BINARY, binary);
        fs::copy(engine::Paths::AssetsDir(), game / "assets", fs::copy_options::recursive);
        args.insert(args.end(), {"--assets", (game / "assets").string()});
        for (const auto& entry : fs::recursive_directory_iterator(game))
            fs::permissions(entry.path(), fs::perms::others_read | fs::perms::group_read,
                            fs::perm_options::add);
        for (const auto& folder : {game, game / "assets"})
            fs::permissions(folder, readOnly, fs::perm_options::add);
        for (const auto& entry : fs::recursive_directory_iterator(game / "assets"))
            if (entry.is_directory())
                fs::permissions(entry.path(), readOnly, fs::perm_options::add);
        fs::permissions(binary, readOnly, fs::perm_options::add);
    }
    const auto run =
        RunGame(args, scratch / "out.txt", asNobody, std::chrono::seconds(120), binary);
    fs::permissions(data, readOnly | fs::perms::owner_write);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("balance before: 9805"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("progress will not be saved"), std::string::npos) << run.output;
    EXPECT_EQ(engine::SettingsStore(data / "settings.db").GetString("Money", ""), "9805");
}

// A read-only folder whose latest saves are still in the write-ahead log (no -shm beside it):
// the game reads the log through a copy and plays from the latest balance, not a stale one.
TEST(DataFolderGuard, AReadOnlyFolderWithAWriteAheadLogPlaysFromTheLatestBalance) {
    namespace fs = std::filesystem;
    ScratchFolder scratch;
    const auto data = scratch / "data";
    const auto db = data / "settings.db";
    {
        engine::SettingsStore store(db);
        store.SetString("Money", "9805");
        ASSERT_TRUE(store.Save());
    }
    {
        engine::SettingsStore store(db);
        store.SetString("Money", "10220");
        ASSERT_TRUE(store.Save());
        // The file and its log as a killed game leaves them: the newest balance in the log only.
        fs::copy_file(db, scratch / "main");
        fs::copy_file(db.string() + "-wal", scratch / "wal");
    }
    fs::remove(db.string() + "-shm");
    fs::copy_file(scratch / "main", db, fs::copy_options::overwrite_existing);
    fs::copy_file(scratch / "wal", db.string() + "-wal", fs::copy_options::overwrite_existing);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(scratch.Path(), readOnly | fs::perms::owner_write);
    fs::permissions(data, readOnly);
    std::vector<std::string> asNobody;
    if (geteuid() == 0) {
        if (!testing_support::OnPath("setpriv"))
            GTEST_SKIP() << "setpriv is needed to play as an ordinary user";
        asNobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    const auto run = RunGame({"play", "--headless", "--drops", "3", "--data-dir", data.string()},
                             scratch / "out.txt", asNobody);
    fs::permissions(data, readOnly | fs::perms::owner_write);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("balance before: 10220"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("write-ahead log read from a copy"), std::string::npos) << run.output;
}

}  // namespace
