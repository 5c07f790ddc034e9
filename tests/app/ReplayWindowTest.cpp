// The instant replay in the real window, driven by clicks: a big win staged by the tuning (every
// high-risk drop a 29x landing on 9 slots), REPLAY on its banner, and the replayed ball landing
// in the slot the win landed in.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>

#include "support/Process.hpp"
#include "support/WindowDriver.hpp"

using testing_support::Click;
using testing_support::Eventually;
using testing_support::OnPath;
using testing_support::PrivateDisplay;
using testing_support::UiFile;
using testing_support::UiPoint;
using testing_support::WindowGame;
using testing_support::WindowPoint;

TEST(ReplayWindow, ABigWinsReplayClickedOnItsBannerLandsInTheSameSlot) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    const auto data = std::filesystem::temp_directory_path() /
                      ("pinfall-replay-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data);
    {
        std::ofstream tuning(data / "tuning.json");
        tuning << R"({"high_percentage": 100,
                      "game_difficulty_in_coming_up_with_high_value":
                          {"XValue": 10, "DropPercentage": 100}})";
    }
    const auto layout = UiFile("layout");
    const auto look = UiFile("look");
    const auto replay = UiFile("replay");
    const auto& risk = layout.at("risk");
    const auto high = WindowPoint(540.0f + risk.value("spacing", 330.0f), risk.at("y"));
    const auto drop = UiPoint(layout.at("bet").at("drop"));
    const auto& banner = look.at("bigWin").at("banner");
    const auto& button = replay.at("button");
    const auto replayAt = WindowPoint(banner.at("x").get<float>() + button.value("dx", 0.0f),
                                      banner.at("y").get<float>() + button.value("dy", 0.0f));

    // Its log lines as they happen (the log file is written in blocks).
    testing_support::LoggedGame logged(display, data,
                                       {"--tuning", (data / "tuning.json").string()});
    WindowGame& game = *logged.game;
    ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
    ASSERT_EQ(Click(display.name, game.window, high), 0);
    testing_support::Sleep(300);
    ASSERT_EQ(Click(display.name, game.window, drop), 0);

    const std::regex kept(R"(Big win kept for a replay: (\S+) in slot (\d+) of 9)");
    std::smatch won;
    std::string log;
    ASSERT_TRUE(Eventually([&] {
        log = logged.Log();
        return std::regex_search(log, won, kept);
    })) << log;
    EXPECT_EQ(won[1].str(), "29x");
    const std::string slot = won[2].str();
    // The banner springs up in a quarter of a second and stays two: REPLAY is clicked then.
    testing_support::Sleep(600);
    ASSERT_EQ(Click(display.name, game.window, replayAt), 0);

    const std::regex landed(R"(Replay landed in slot (-?\d+) \(the win landed in slot (\d+)\))");
    std::smatch again;
    ASSERT_TRUE(Eventually([&] {
        log = logged.Log();
        return std::regex_search(log, again, landed);
    })) << log;
    EXPECT_EQ(again[1].str(), slot);
    EXPECT_EQ(again[2].str(), slot);

    testing_support::Sleep(2000);  // the replay ends by itself after its landing
    ASSERT_EQ(testing_support::QuitByEscape(display.name, game.window), 0);
    const auto code = game.process->Wait(std::chrono::seconds(20));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    std::filesystem::remove_all(data);
}
