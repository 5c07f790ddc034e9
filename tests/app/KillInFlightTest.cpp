// A bought ball is paid exactly once, however the game ends. Killed with SIGKILL while balls are
// falling, the game pays them at its next start what their recorded drops land in, so that the
// stored balance is the balance of the same seeded run played to the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "app/Autoplay.hpp"
#include "economy/MoneyManager.hpp"
#include "game/GameAssets.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "support/LogCapture.hpp"
#include "support/Process.hpp"

namespace {

namespace fs = std::filesystem;
constexpr uint32_t kSeed = 7;
constexpr const char* kChildFolder = "PINFALL_KILL_CHILD_FOLDER";

app::AutoplayOptions SeededPlay(int drops) {
    app::AutoplayOptions options;
    options.drops = drops;
    options.seed = kSeed;
    options.dropInterval = 0.05f;  // many balls in the air at once
    return options;
}

/// The balance of the seeded run of `drops` drops, played to the end on a fresh data folder.
std::string PlayedToTheEnd(const game::GameAssets& assets, int drops) {
    testing_support::ScratchFolder folder;
    engine::SettingsStore::OpenAt(folder / "settings.db");
    const app::AutoplayResult r = app::Autoplay(assets, SeededPlay(drops));
    engine::SettingsStore::CloseShared();
    EXPECT_EQ(r.stuck, 0);
    return r.after.ToString();
}

}  // namespace

// The played-and-killed game: started by the test below as a process of its own (its physics
// threads cannot be forked). After each drop has returned (its bet and stake saved) the count of
// drops goes to a file.
TEST(KillInFlightChild, PlaysUntilKilled) {
    const char* folder = std::getenv(kChildFolder);
    if (!folder) GTEST_SKIP() << "run by KillInFlight";
    engine::SettingsStore::OpenAt(fs::path(folder) / "settings.db");
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets);
    const int out = open((fs::path(folder) / "drops").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    app::AutoplayOptions options = SeededPlay(1000000);
    options.progress = [out](int drops) {
        const std::string line = std::to_string(drops) + "\n";
        if (write(out, line.data(), line.size()) < 0) _exit(2);
    };
    app::Autoplay(*assets, options);
}

TEST(KillInFlight, AfterRandomKillsTheBalanceIsTheSeededRunsPlayedToTheEnd) {
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets);
    std::mt19937 rng(3);
    // Milliseconds after the first drop before the kill: counted from the first drop, not the
    // start, so a slow start (a sanitizer build, a busy machine) does not eat the rounds.
    std::uniform_int_distribution<int> wait(20, 700);
    std::map<int, std::string> reference;  // drops -> balance played to the end
    auto expected = [&](int drops) -> const std::string& {
        auto it = reference.find(drops);
        if (it == reference.end())
            it = reference.emplace(drops, PlayedToTheEnd(*assets, drops)).first;
        return it->second;
    };
    int inFlightAtKills = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testing_support::ScratchFolder folder;
        {
            testing_support::Process game(
                {"/proc/self/exe", "--gtest_filter=KillInFlightChild.*"},
                {std::string(kChildFolder) + "=" + folder.Path().string()});
            ASSERT_TRUE(game.Started());
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < deadline &&
                   (!fs::exists(folder / "drops") || fs::file_size(folder / "drops") == 0))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(wait(rng)));
            kill(game.Pid(), SIGKILL);
            ASSERT_TRUE(game.Wait(std::chrono::seconds(10)));
        }
        int drops = 0;
        std::ifstream in(folder / "drops");
        for (std::string line; std::getline(in, line);) drops = std::stoi(line);
        if (drops == 0) continue;  // killed while it was still starting

        engine::SettingsStore::OpenAt(folder / "settings.db");
        inFlightAtKills +=
            static_cast<int>(engine::SettingsStore::Shared().KeysWithPrefix("InFlight.").size());
        testing_support::LogCapture log;
        MoneyManager::SettleStakesLeftInFlight();
        MoneyManager::SettleStakesLeftInFlight();  // a second start finds nothing left to pay
        EXPECT_LE(log.entries.size(), 1u);
        const std::string stored = engine::SettingsStore::Shared().GetString("Money", "");
        engine::SettingsStore::CloseShared();
        // The drop being taken at the kill may have been saved before its count was written.
        EXPECT_TRUE(stored == expected(drops) || stored == expected(drops + 1))
            << "after " << drops << " drops: stored " << stored << ", played to the end "
            << expected(drops) << " (or " << expected(drops + 1) << ")";
    }
    EXPECT_GT(inFlightAtKills, 20) << "the kills came while balls were falling";
}
