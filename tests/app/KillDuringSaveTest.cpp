// The wallet saves after every drop and landing. Killed with SIGKILL at any moment, the game
// must find on its next start a store that opens cleanly and holds every balance that was
// already shown: a payout text is drawn only after AddMoney has returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "core/BigInt.hpp"
#include "economy/MoneyManager.hpp"
#include "platform/Log.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/Scene.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "support/LogCapture.hpp"

namespace {

// The wallet's operations in a fixed cycle: a landing pays 7, the next drop stakes 3.
BigInt After(const BigInt& balance, long step) {
    return step % 2 == 0 ? balance + BigInt(7) : balance - BigInt(3);
}

// In a child process: the real wallet on the store at `db`, one operation after another; after
// each has returned, its balance goes down the pipe ("shown"). Never returns.
[[noreturn]] void PlayAndReport(const std::filesystem::path& db, int out) {
    engine::Log::SetConsoleEnabled(false);
    engine::RemoteTuning::Clear();
    engine::SettingsStore::OpenAt(db);
    engine::Scene scene;
    MoneyManager& wallet = scene.CreateObject("Wallet").AddComponent<MoneyManager>();
    scene.RunFrames(1);  // Start loads the balance
    for (long step = 0; step < 2000000; ++step) {
        if (step % 2 == 0)
            wallet.AddMoney(BigInt(7), 1.0f, false);
        else
            wallet.SubtractMoney(BigInt(3));
        const std::string line = wallet.GetMoney().ToString() + "\n";
        if (write(out, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(2);
    }
    _exit(0);
}

}  // namespace

TEST(KillDuringSave, AKilledGameKeepsEveryShownBalanceAndAStoreThatOpensCleanly) {
    testing_support::ScratchFolder folder;
    const auto db = folder / "settings.db";
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> wait(0, 40000);  // microseconds of play before the kill
    BigInt stored(10000);                               // a fresh wallet's balance
    long played = 0;
    for (int round = 0; round < 12; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            PlayAndReport(db, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // The kill comes at a random moment of play, counted from the first shown balance, so a
        // child slow to start on a busy machine is still killed while it saves.
        std::string shown, text;
        char buffer[4096];
        for (ssize_t n; text.find('\n') == std::string::npos &&
                        (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        std::this_thread::sleep_for(
            std::chrono::microseconds(wait(rng) + (round == 0 ? 20000 : 0)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the game ended before the kill";
        // Everything written before the kill is in the pipe: the last line was shown last.
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(pipeEnds[0]);
        long reported = 0;
        for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
             start = end + 1) {
            shown = text.substr(start, end - start);
            ++reported;
        }
        // Each round's game starts the cycle again from the balance the last one left stored.
        BigInt expected = stored;
        long step = 0;
        for (; step < reported; ++step) expected = After(expected, step);
        if (reported > 0) {
            ASSERT_EQ(shown, expected.ToString()) << "round " << round;
        }
        played += reported;

        testing_support::LogCapture log;
        engine::SettingsStore store(db);
        EXPECT_TRUE(log.entries.empty()) << "round " << round << ": " << log.entries.front().text;
        const std::string money = store.GetString("Money", "10000");
        // What was shown is kept; the operation in progress at the kill may have been saved too.
        const BigInt next = After(expected, step);
        EXPECT_TRUE(money == expected.ToString() || money == next.ToString())
            << "round " << round << ": shown " << expected.ToString() << ", stored " << money;
        stored = BigInt::Parse(money);
    }
    EXPECT_GT(played, 100) << "the kills came while the wallet was saving";
}
