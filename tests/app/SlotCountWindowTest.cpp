#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/Paths.hpp"
#include "platform/SettingsStore.hpp"
#include "support/Process.hpp"
#include "support/WindowDriver.hpp"

using namespace testing_support;

namespace {

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

/// Drops one ball by a click on DROP and waits until it has landed: the stored amount moves once
/// for the stake and once more for the payout (no slot pays 0).
bool DropAndLand(const PrivateDisplay& display, const std::string& window,
                 const std::filesystem::path& data, std::pair<int, int> drop) {
    const std::string before = StoredText(data, "LastNonZeroAmount");
    if (Click(display.name, window, drop) != 0) return false;
    std::string staked;
    if (!Eventually([&] { return (staked = StoredText(data, "LastNonZeroAmount")) != before; }))
        return false;
    return Eventually([&] { return StoredText(data, "LastNonZeroAmount") != staked; });
}

std::filesystem::path FreshData(const char* what) {
    auto data = std::filesystem::temp_directory_path() /
                (std::string("pinfall-") + what + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data);
    return data;
}

}  // namespace

// An unlock ad that does not stop play (the stand-in ad) finishes while AUTO keeps balls
// falling: the unlock is stored, but no slot-count button takes a click until the last ball
// has landed; then the new count is there to pick.
TEST(SlotCountWindow, AnUnlockFinishedWhileBallsFallLeavesTheCountButtonsLocked) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    const auto data = FreshData("unlock-lock");
    {
        std::ofstream tuning(data / "tuning.json");
        tuning << R"({"house_ad_seconds": 2.0})";
    }
    const Places at;
    LoggedGame logged(
        display, data,
        {"--tuning", (data / "tuning.json").string(), "--offer", "row", "--autodrop", "0.3"},
        {"PINFALL_ADS=standin"});
    {
        WindowGame& game = *logged.game;
        ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
        const std::string& w = game.window;
        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.watch), 0);
        ASSERT_TRUE(Eventually([&] {
            return logged.Log().find("Rewarded ad row_unlock: finished") != std::string::npos;
        }));
        for (int i : {1, 3, 0, 2}) {  // balls still fall: none of these may change the board
            EXPECT_EQ(Click(display.name, w, at.count[i]), 0);
            Sleep(150);
        }
        EXPECT_EQ(PressKey(display.name, w, "a"), 0);  // AUTO off: the balls land
        Sleep(8000);
        EXPECT_EQ(Click(display.name, w, at.count[3]), 0);  // now 12, unlocked, is picked
        EXPECT_TRUE(Eventually(
            [&] { return logged.Log().find("Board of 12 slots") != std::string::npos; }));
        EXPECT_EQ(testing_support::QuitByEscape(display.name, w), 0);
        const auto code = game.process->Wait(std::chrono::seconds(10));
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(*code, 0);
    }
    const std::string log = logged.Log();
    const size_t finished = log.find("Rewarded ad row_unlock: finished");
    ASSERT_NE(finished, std::string::npos);
    // The first change of board is the pick after the balls had landed.
    const size_t board = log.find("Board of ", finished);
    ASSERT_NE(board, std::string::npos) << "the pick after the landings did nothing";
    EXPECT_EQ(log.substr(board, 17), "Board of 12 slots") << "a count changed under balls";
    EXPECT_EQ(log.find("Board of "), board);
    std::filesystem::remove_all(data);
}

// `--slots 12` on a fresh folder, where 12 is still locked, starts on 12: a landing opens no
// offer; the offer a press opens closes with its ✕ and no later landing brings it back;
// Escape then asks to close the game itself, as no popup is left.
TEST(SlotCountWindow, UnderSlotsTwelveTheUnlockOfferOpensOnlyOnAPressAndItsCloseCloses) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    const auto data = FreshData("slots-twelve");
    const Places at;
    LoggedGame logged(display, data, {"--slots", "12"});
    {
        WindowGame& game = *logged.game;
        ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
        const std::string& w = game.window;
        const std::filesystem::path folder = logged.Folder();
        ASSERT_FALSE(folder.empty()) << "a locked count is staged on a copy";
        Sleep(300);
        ASSERT_TRUE(DropAndLand(display, w, folder, at.drop));
        Sleep(500);
        EXPECT_EQ(Count(logged.Log(), "Row unlock offer"), 0) << "a landing offered 12";

        EXPECT_EQ(Click(display.name, w, at.count[0]), 0);  // 9, then the locked 12: the offer
        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.count[3]), 0);
        ASSERT_TRUE(Eventually([&] { return Count(logged.Log(), "Row unlock offer: 12") == 1; }));
        Sleep(300);
        EXPECT_EQ(Click(display.name, w, at.close), 0);
        Sleep(500);
        ASSERT_TRUE(DropAndLand(display, w, folder, at.drop)) << "the offer is gone: DROP takes it";
        Sleep(500);
        EXPECT_EQ(Count(logged.Log(), "Row unlock offer"), 1) << "the offer came back";

        EXPECT_EQ(testing_support::QuitByEscape(display.name, w), 0);  // no popup left: it asks
        const auto code = game.process->Wait(std::chrono::seconds(10));
        ASSERT_TRUE(code.has_value()) << "Escape met a popup";
        EXPECT_EQ(*code, 0);
    }
    EXPECT_NE(logged.Log().find("Board of 9 slots"), std::string::npos);
    std::filesystem::remove_all(data);
}
