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
#include "support/WindowDriver.hpp"

using testing_support::Click;
using testing_support::CountButtonPoint;
using testing_support::LastWindowLog;
using testing_support::OnPath;
using testing_support::PressKey;
using testing_support::PrivateDisplay;
using testing_support::Process;
using testing_support::RunCommand;
using testing_support::Sleep;
using testing_support::UiFile;
using testing_support::UiPoint;
using testing_support::WindowGame;
using testing_support::WindowPoint;

namespace {

/// Where the buttons are, from the same layout file the game is built from.
struct Buttons {
    std::pair<int, int> doubleBet, drop;
    std::pair<int, int> count[7], risk[3];

    Buttons() {
        const auto layout = UiFile("layout");
        doubleBet = UiPoint(layout.at("bet").at("double"));
        drop = UiPoint(layout.at("bet").at("drop"));
        for (int i = 0; i < 7; ++i) count[i] = CountButtonPoint(layout, i);
        const auto& risks = layout.at("risk");
        for (int i = 0; i < 3; ++i)
            risk[i] = WindowPoint(540.0f + (i - 1) * risks.value("spacing", 330.0f),
                                  risks.value("y", 270.0f));
    }
};

long long StoredMoney(const std::filesystem::path& data) {
    engine::SettingsStore store(data / "settings.db");
    return std::stoll(store.GetString("Money", "-1"));
}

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
    const auto data = std::filesystem::temp_directory_path() /
                      ("pinfall-window-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data);
    const std::string env = "DISPLAY=" + display.name;
    const Buttons at;

    long long first = 0;
    {
        WindowGame game(display, data);
        ASSERT_TRUE(game.process->Started());
        ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
        EXPECT_EQ(Click(display.name, game.window, at.risk[2]), 0);    // high risk
        EXPECT_EQ(Click(display.name, game.window, at.count[1]), 0);   // 10 slots
        Sleep(400);                                                    // the camera reframes
        EXPECT_EQ(Click(display.name, game.window, at.doubleBet), 0);  // bet 100
        EXPECT_EQ(Click(display.name, game.window, at.drop), 0);
        Sleep(300);
        EXPECT_EQ(Click(display.name, game.window, at.count[2]),
                  0);  // 11 slots: locked while the ball falls
        EXPECT_EQ(MoneyOnceNotIn(data, {-1, 10000}), 9900);  // the bet is taken at once
        first = MoneyOnceNotIn(data, {9900});                // fall, land, pay
        Sleep(300);
        EXPECT_EQ(testing_support::QuitByEscape(display.name, game.window), 0);
        const auto code = game.process->Wait(std::chrono::seconds(10));
        ASSERT_TRUE(code.has_value()) << "Escape, asked and confirmed, closes the game";
        EXPECT_EQ(*code, 0);
    }
    const std::string log = LastWindowLog(data);
    EXPECT_NE(log.find("Risk level high"), std::string::npos);
    EXPECT_NE(log.find("Board of 10 slots"), std::string::npos);
    EXPECT_EQ(log.find("Board of 11 slots"), std::string::npos)
        << "a slot-count press got through while a ball fell";
    // Bet 100 on high risk, 10 slots: the payout is 100 x one of that board's multipliers.
    const std::set<long long> high10 = {20, 30, 140, 900, 7600};
    EXPECT_TRUE(high10.count(first - 9900)) << "balance after the drop: " << first;

    {
        WindowGame game(display, data);
        ASSERT_FALSE(game.window.empty());
        EXPECT_EQ(PressKey(display.name, game.window, "space"), 0);  // drop at the fresh bet of 50
        EXPECT_EQ(MoneyOnceNotIn(data, {first}), first - 50);
        MoneyOnceNotIn(data, {first - 50});
        Sleep(300);
        EXPECT_EQ(Click(display.name, game.window, at.count[2]),
                  0);  // after the landing the buttons are back
        Sleep(300);
        EXPECT_EQ(testing_support::QuitByEscape(display.name, game.window), 0);
        ASSERT_TRUE(game.process->Wait(std::chrono::seconds(10)).has_value());
    }
    // The second start began from the kept balance, on low risk and 9 slots.
    const std::set<long long> low9 = {45, 50, 55, 105, 280};
    const long long second = StoredMoney(data);  // after the game has closed
    EXPECT_TRUE(low9.count(second - first + 50)) << "balance " << first << " then " << second;
    EXPECT_NE(LastWindowLog(data).find("Board of 11 slots"), std::string::npos);
    std::filesystem::remove_all(data);
}

// A build's first start shows its window before the drop tables are checked. The player clicks
// DROP from the moment the window is there: no bet is taken and no ball falls until the check
// has passed (its pass is on disk before DROP answers), and then the drop plays and pays.
TEST(WindowPlay, OnAFirstStartDropAnswersOnlyOnceTheTablesHavePassed) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    const auto data = std::filesystem::temp_directory_path() /
                      ("pinfall-window-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data);
    const Buttons at;
    {
        WindowGame game(display, data, {}, {}, {}, /*awaitTables=*/false);
        ASSERT_TRUE(game.process->Started());
        ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
        long long money = -1;
        bool passedFirst = false;
        for (int i = 0; i < 600; ++i) {  // up to a minute on a slow machine
            EXPECT_EQ(Click(display.name, game.window, at.drop), 0);
            money = StoredMoney(data);
            if (money != -1 && money != 10000) {
                passedFirst = testing_support::TablesChecked(data);
                break;
            }
            Sleep(30);
        }
        ASSERT_LT(money, 10000) << "DROP never answered";
        EXPECT_EQ((10000 - money) % 50, 0) << "drops at the starting bet: " << money;
        EXPECT_TRUE(passedFirst) << "a bet was taken before the tables had passed their check";
        Sleep(300);  // a click sent just before the bet showed has dropped too
        const long long staked = StoredMoney(data);
        EXPECT_GT(MoneyOnceNotIn(data, {staked}), staked) << "the ball lands and pays";
        Sleep(300);
        EXPECT_EQ(testing_support::QuitByEscape(display.name, game.window), 0);
        ASSERT_TRUE(game.process->Wait(std::chrono::seconds(10)).has_value());
    }
    std::filesystem::remove_all(data);
}
