// Quitting while balls fall: the game lands them (its own physics, undrawn) and pays what they
// would have paid before it saves and ends, whichever way it was asked to quit.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "platform/SettingsStore.hpp"
#include "support/GameCommand.hpp"
#include "support/WindowDriver.hpp"

namespace {

using namespace testing_support;
namespace fs = std::filesystem;

struct Stored {
    long long money = -1;
    size_t inFlight = 0;
};

Stored Read(const fs::path& data) {
    engine::SettingsStore store(data / "settings.db");
    return {std::stoll(store.GetString("Money", "-1")), store.KeysWithPrefix("InFlight.").size()};
}

fs::path FreshFolder(const std::string& name) {
    auto data = fs::temp_directory_path() /
                ("pinfall-" + name + "-" + std::to_string(std::random_device{}()));
    fs::create_directories(data);
    return data;
}

}  // namespace

// Ten balls dropped, then Escape or a signal at once: all ten land and pay (each at least 45 on
// the low-risk 9-slot board), nothing is left as a stake, and one line says so.
TEST(QuitLandsBalls, EscapeAndTheQuitSignalsPayEveryBallInFlight) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    const struct {
        const char* name;
        int signal;  // 0: Escape
    } cases[] = {{"Escape", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = FreshFolder("quit");
        {
            WindowGame game(display, data);
            ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
            for (int i = 0; i < 10; ++i) {
                EXPECT_EQ(PressKey(display.name, game.window, "space"), 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
            }
            if (c.signal == 0)
                EXPECT_EQ(testing_support::QuitByEscape(display.name, game.window), 0);
            else
                kill(game.process->Pid(), c.signal);
            const auto code = game.process->Wait(std::chrono::seconds(20));
            ASSERT_TRUE(code.has_value());
            EXPECT_EQ(*code, 0);
        }
        const Stored stored = Read(data);
        EXPECT_EQ(stored.inFlight, 0u);
        EXPECT_GE(stored.money, 10000 - 500 + 10 * 45) << "balls in flight lost their stakes";
        std::ifstream in(data / "pinfall.log");
        const std::string log{std::istreambuf_iterator<char>(in), {}};
        EXPECT_TRUE(
            std::regex_search(log, std::regex(R"(Quitting: \d+ ball\(s\) in flight landed)")))
            << log;
        fs::remove_all(data);
    }
}

// The headless autoplay ends the same way on SIGTERM: no more drops, the falling balls land,
// and the report and the stored balance are those of the same seeded run of that many drops.
TEST(QuitLandsBalls, HeadlessPlayOnSigtermEndsAsTheSameRunOfThatManyDrops) {
    const auto data = FreshFolder("quit-headless");
    const std::string out = (data / "out.txt").string();
    const std::string command = std::string("exec ") + Quoted(PINFALL_GAME_BINARY) +
                                " play --headless --seed 7 --drops 1000000 --data-dir " +
                                Quoted((data / "a").string()) + " >" + Quoted(out) + " 2>&1";
    Process game({"sh", "-c", command});
    // Signalled once it plays: the first drop has saved a balance.
    for (int i = 0; i < 600 && !fs::exists(data / "a" / "settings.db"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (int i = 0; i < 600 && Read(data / "a").money < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(game.Pid(), SIGTERM);
    const auto code = game.Wait(std::chrono::seconds(30));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    std::ifstream in(out);
    const std::string report{std::istreambuf_iterator<char>(in), {}};
    std::smatch drops, after;
    ASSERT_TRUE(std::regex_search(report, drops, std::regex(R"(drops: (\d+))"))) << report;
    ASSERT_TRUE(std::regex_search(report, after, std::regex(R"(after: (\d+))"))) << report;
    const Stored stored = Read(data / "a");
    std::ifstream logFile(data / "a" / "pinfall.log");
    const std::string log{std::istreambuf_iterator<char>(logFile), {}};
    EXPECT_EQ(stored.inFlight, 0u) << log;
    EXPECT_EQ(std::to_string(stored.money), after[1].str()) << log;

    const auto same = RunGame({"play", "--headless", "--seed", "7", "--drops", drops[1].str(),
                               "--data-dir", (data / "b").string()},
                              data / "out-b.txt");
    EXPECT_EQ(same.code, 0);
    EXPECT_NE(same.output.find("after: " + after[1].str()), std::string::npos) << same.output;
    fs::remove_all(data);
}
