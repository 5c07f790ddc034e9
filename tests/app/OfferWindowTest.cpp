#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/Paths.hpp"
#include "platform/SettingsStore.hpp"
#include "support/Process.hpp"
#include "support/WindowDriver.hpp"

using namespace testing_support;

namespace {

std::string Log(const std::filesystem::path& data) {
    std::ifstream in(data / "pinfall.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The analytics file's events as "name id-or-source", in order.
std::vector<std::string> AnalyticsLines(const std::filesystem::path& data) {
    std::vector<std::string> lines;
    std::ifstream in(data / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) break;  // a line still being written
        std::string text = event.value("name", "");
        for (const auto& p : event.value("parameters", nlohmann::json::array()))
            if (p.value("name", "") == "id" || p.value("name", "") == "ad_source")
                text += " " + p.value("value", "");
        lines.push_back(text);
    }
    return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int Stored(const std::filesystem::path& data, const char* key, int fallback) {
    engine::SettingsStore store(data / "settings.db");
    return store.GetInt(key, fallback);
}

}  // namespace

// A player's path through the offers in the real window: the locked 12 opens its offer, the
// house ad watched to the end unlocks it for good; the jackpot button's offer, watched, turns
// the jackpot on; an empty wallet's DROP opens the coin offer,
// whose ad pays 10,000 in gold; Escape closes a popup before it closes the game. Every ad
// leaves its analytics lines, in order.
TEST(OfferWindow, UnlockTwelveTakeTheJackpotAndRefillAnEmptyWalletByWatchingHouseAds) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    const auto data = std::filesystem::temp_directory_path() /
                      ("pinfall-offers-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data);
    {
        std::ofstream tuning(data / "tuning.json");
        tuning << R"({"house_ad_seconds": 1.0, "starting_tickets": 0, "house_ad_revenue": 0.02})";
    }
    {
        engine::SettingsStore store(data / "settings.db");  // a player whose wallet ran dry
        store.SetString("Money", "0");
        store.SetString("LastNonZeroAmount", "50");
        ASSERT_TRUE(store.Save());
    }
    const std::vector<std::string> args{"--tuning", (data / "tuning.json").string()};
    const Places at;
    {
        WindowGame game(display, data, args);
        ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
        const std::string& w = game.window;
        EXPECT_EQ(Click(display.name, w, at.count[3]), 0);  // the locked 12 opens its offer
        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.watch), 0);
        ASSERT_TRUE(
            Eventually([&] { return Holds(AnalyticsLines(data), "rw_ad_tapped row_unlock"); }));
        // The house ad runs its second to the end; the unlock is saved at once.
        ASSERT_TRUE(Eventually([&] { return Stored(data, "RowUnlockID", 3) == 4; }));
        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.count[3]), 0);  // now 12 is open

        // The jackpot by its button's offer: a house ad watched to the end turns it on.
        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.jackpot), 0);
        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.watch), 0);
        ASSERT_TRUE(
            Eventually([&] { return Holds(AnalyticsLines(data), "rw_ad_completed jack_pot"); }));

        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.drop), 0);  // an empty wallet: the coin offer opens
        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.watch), 0);
        ASSERT_TRUE(Eventually([&] { return StoredText(data, "Money") == "10000"; }));

        // The "+" by the balance opens the offer again; Escape closes it, not the game.
        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.gemButton), 0);
        Sleep(300);
        EXPECT_EQ(PressKey(display.name, w, "Escape"), 0);
        Sleep(500);
        EXPECT_FALSE(game.process->Wait(std::chrono::milliseconds(10)).has_value())
            << "Escape closed the game under a popup";
        EXPECT_EQ(testing_support::QuitByEscape(display.name, w), 0);
        const auto code = game.process->Wait(std::chrono::seconds(10));
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 0);
    }
    std::string log = Log(data);
    for (const char* line :
         {"Row unlock offer: 12 slots", "Rewarded ad row_unlock: finished", "Board of 12 slots",
          "Boost offer: jack_pot", "Rewarded ad jack_pot: finished", "Boost granted: jack_pot",
          " of 12 pays 10x",  // the jackpot on the board: the top of low risk's 12-slot row
          "Gem offer: 10000", "Rewarded ad gems_offered: finished", "Gems offered: paid 10000",
          "Gem offer: 12000"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    {
        WindowGame game(display, data, args);  // after a restart 12 is still open
        ASSERT_FALSE(game.window.empty());
        EXPECT_EQ(Click(display.name, game.window, at.count[3]), 0);
        Sleep(500);
        EXPECT_EQ(testing_support::QuitByEscape(display.name, game.window), 0);
        ASSERT_TRUE(game.process->Wait(std::chrono::seconds(10)).has_value());
    }
    log = Log(data);
    const std::string second = log.substr(log.rfind("Window open"));
    EXPECT_NE(second.find("Board of 12 slots"), std::string::npos);
    EXPECT_EQ(second.find("Row unlock offer"), std::string::npos)
        << "the restarted game offered 12 again";

    const std::vector<std::string> expected{
        "rw_ad_tapped row_unlock",    "ad_impression house",        "custom_ad_impression house",
        "rw_ad_completed row_unlock", "rw_ad_tapped jack_pot",      "ad_impression house",
        "custom_ad_impression house", "rw_ad_completed jack_pot",   "rw_ad_tapped gems_offered",
        "ad_impression house",        "custom_ad_impression house", "rw_ad_completed gems_offered"};
    EXPECT_EQ(AnalyticsLines(data), expected);
    std::filesystem::remove_all(data);
}
