#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/Paths.hpp"
#include "platform/SettingsStore.hpp"
#include "support/Process.hpp"

using testing_support::OnPath;
using testing_support::Process;
using testing_support::RunCommand;

namespace {

/// A private X server for the test, ended with it.
struct PrivateDisplay {
    std::string name;
    std::unique_ptr<Process> server;

    bool Start() {
        std::random_device rd;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const int n = 200 + static_cast<int>(rd() % 700);
            const std::string number = std::to_string(n);
            if (std::filesystem::exists("/tmp/.X11-unix/X" + number) || std::filesystem::exists("/tmp/.X" + number + "-lock"))
                continue;
            name = ":" + number;
            server = std::make_unique<Process>(std::vector<std::string>{"Xvfb", name, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"});
            // Ready when a client gets an answer, not merely when the socket appears.
            for (int i = 0; i < 200; ++i) {
                if (std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
                    RunCommand({"xdotool", "getdisplaygeometry"}, {"DISPLAY=" + name}) == 0)
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            server.reset();
        }
        return false;
    }
};

// Window points of a canvas point (canvas y up, 1080x1920 into the 540x960 window).
std::pair<int, int> WindowPoint(float x, float y) { return {static_cast<int>(x / 2), static_cast<int>((1920 - y) / 2)}; }

int Click(const std::string& display, const std::string& window, std::pair<int, int> at) {
    return RunCommand({"xdotool", "mousemove", "--window", window, std::to_string(at.first), std::to_string(at.second),
                       "click", "1"},
                      {"DISPLAY=" + display});
}

/// Where the buttons are, from the same layout file the game is built from.
struct Buttons {
    std::pair<int, int> doubleBet, drop;
    std::pair<int, int> count[7], risk[3];

    Buttons() {
        std::ifstream in(engine::Paths::AssetsDir() / "ui" / "layout.json");
        const auto layout = nlohmann::json::parse(in, nullptr, false);
        const auto& bet = layout.at("bet");
        doubleBet = WindowPoint(bet.at("double").at("x"), bet.at("double").at("y"));
        drop = WindowPoint(bet.at("drop").at("x"), bet.at("drop").at("y"));
        const auto& counts = layout.at("counts");
        for (int i = 0; i < 7; ++i)
            count[i] = WindowPoint(540.0f + (i - 3) * counts.value("spacing", 142.0f), counts.value("y", 392.0f));
        const auto& risks = layout.at("risk");
        for (int i = 0; i < 3; ++i)
            risk[i] = WindowPoint(540.0f + (i - 1) * risks.value("spacing", 330.0f), risks.value("y", 270.0f));
    }
};

/// The game in a window on the private display, until Escape.
struct WindowGame {
    std::unique_ptr<Process> process;
    std::string window;

    WindowGame(const PrivateDisplay& display, const std::filesystem::path& data) {
        const std::string env = "DISPLAY=" + display.name;
        // Under the sanitizers the window's system libraries (GL driver, D-Bus, fontconfig) keep
        // a few allocations to the end; our own code's leaks are checked by the in-process tests.
        process = std::make_unique<Process>(std::vector<std::string>{PINFALL_GAME_BINARY, "--silent", "--data-dir", data.string()},
                                            std::vector<std::string>{env, "ASAN_OPTIONS=detect_leaks=0"});
        if (!process->Started()) return;
        for (int i = 0; i < 300 && window.empty(); ++i) {  // up to 30 s on a slow machine
            const auto out = data / "wid.txt";
            RunCommand({"sh", "-c", "xdotool search --onlyvisible --name '^Pinfall$' | head -n1 > " + out.string()}, {env});
            std::ifstream in(out);
            std::getline(in, window);
            if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(800));  // first frames compile shaders
    }
};

/// The log of the last start since its window opened (the start-up check of the drop tables
/// builds boards of every size before that).
std::string WindowLog(const std::filesystem::path& data) {
    std::ifstream in(data / "pinfall.log");
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t open = all.rfind("Window open");
    return open == std::string::npos ? std::string() : all.substr(open);
}

long long StoredMoney(const std::filesystem::path& data) {
    engine::SettingsStore store(data / "settings.db");
    return std::stoll(store.GetString("Money", "-1"));
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

/// The stored balance once it is none of `before` (the game saves it on every change, so a
/// landing shows here); a slow machine only makes this wait longer.
long long MoneyOnceNotIn(const std::filesystem::path& data, const std::set<long long>& before) {
    long long money = -1;
    for (int i = 0; i < 600; ++i) {
        money = StoredMoney(data);
        if (!before.count(money)) return money;
        Sleep(100);
    }
    return money;
}

}  // namespace

// A person's path through the real window: pick high risk and 10 slots, double the bet, drop;
// the slot-count buttons do nothing while the ball falls and work again after it lands; the
// ball pays a multiplier of that board and the balance is kept for the next start, where the
// game begins again on 9 slots, low risk and a bet of 50. Escape closes the game cleanly.
TEST(WindowPlay, APersonsPathThroughTheWindowAndAcrossARestart) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    const auto data = std::filesystem::temp_directory_path() / ("pinfall-window-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data);
    const std::string env = "DISPLAY=" + display.name;
    const Buttons at;

    long long first = 0;
    {
        WindowGame game(display, data);
        ASSERT_TRUE(game.process->Started());
        ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
        EXPECT_EQ(Click(display.name, game.window, at.risk[2]), 0);   // high risk
        EXPECT_EQ(Click(display.name, game.window, at.count[1]), 0);  // 10 slots
        Sleep(400);                                                   // the camera reframes
        EXPECT_EQ(Click(display.name, game.window, at.doubleBet), 0);  // bet 100
        EXPECT_EQ(Click(display.name, game.window, at.drop), 0);
        Sleep(300);
        EXPECT_EQ(Click(display.name, game.window, at.count[2]), 0);  // 11 slots: locked while the ball falls
        EXPECT_EQ(MoneyOnceNotIn(data, {-1, 10000}), 9900);           // the bet is taken at once
        first = MoneyOnceNotIn(data, {9900});                         // fall, land, pay
        Sleep(300);
        EXPECT_EQ(RunCommand({"xdotool", "key", "--window", game.window, "Escape"}, {env}), 0);
        const auto code = game.process->Wait(std::chrono::seconds(10));
        ASSERT_TRUE(code.has_value()) << "Escape closes the game";
        EXPECT_EQ(*code, 0);
    }
    const std::string log = WindowLog(data);
    EXPECT_NE(log.find("Risk level high"), std::string::npos);
    EXPECT_NE(log.find("Board of 10 slots"), std::string::npos);
    EXPECT_EQ(log.find("Board of 11 slots"), std::string::npos) << "a slot-count press got through while a ball fell";
    // Bet 100 on high risk, 10 slots: the payout is 100 x one of that board's multipliers.
    const std::set<long long> high10 = {20, 30, 140, 900, 7600};
    EXPECT_TRUE(high10.count(first - 9900)) << "balance after the drop: " << first;

    {
        WindowGame game(display, data);
        ASSERT_FALSE(game.window.empty());
        EXPECT_EQ(RunCommand({"xdotool", "key", "--window", game.window, "space"}, {env}), 0);  // drop at the fresh bet of 50
        EXPECT_EQ(MoneyOnceNotIn(data, {first}), first - 50);
        MoneyOnceNotIn(data, {first - 50});
        Sleep(300);
        EXPECT_EQ(Click(display.name, game.window, at.count[2]), 0);  // after the landing the buttons are back
        Sleep(300);
        EXPECT_EQ(RunCommand({"xdotool", "key", "--window", game.window, "Escape"}, {env}), 0);
        ASSERT_TRUE(game.process->Wait(std::chrono::seconds(10)).has_value());
    }
    // The second start began from the kept balance, on low risk and 9 slots.
    const std::set<long long> low9 = {45, 50, 55, 105, 280};
    const long long second = StoredMoney(data);  // after the game has closed
    EXPECT_TRUE(low9.count(second - first + 50)) << "balance " << first << " then " << second;
    EXPECT_NE(WindowLog(data).find("Board of 11 slots"), std::string::npos);
    std::filesystem::remove_all(data);
}
