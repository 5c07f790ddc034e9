#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/Paths.hpp"
#include "platform/SettingsStore.hpp"
#include "support/Process.hpp"
#include "support/WindowDriver.hpp"

using testing_support::Click;
using testing_support::LastWindowLog;
using testing_support::OnPath;
using testing_support::PressKey;
using testing_support::PrivateDisplay;
using testing_support::UiFile;
using testing_support::UiPoint;
using testing_support::WindowGame;
using testing_support::WindowPoint;

namespace {

/// Where the screens' buttons are, from the same file the game builds them from.
struct ScreenButtons {
    std::pair<int, int> leaderBoard, leaderBoardClose, settings, sound;

    ScreenButtons() {
        const auto ui = UiFile("screens");
        leaderBoard = UiPoint(ui.at("buttons").at("leaderboard"));
        settings = UiPoint(ui.at("buttons").at("settings"));
        leaderBoardClose = UiPoint(ui.at("leaderboard").at("close"));
        sound = UiPoint(ui.at("settings").at("sound"));
    }
};

/// A stored setting, read from the game's database while it runs or after.
std::optional<std::string> Stored(const std::filesystem::path& data, const std::string& key,
                                  bool text) {
    engine::SettingsStore store(data / "settings.db");
    if (!store.HasKey(key)) return std::nullopt;
    return text ? store.GetString(key, "") : std::to_string(store.GetInt(key, -1));
}

/// Waits until `key` holds a value (and `value`, when given); a slow machine only waits longer.
bool StoredOnce(const std::filesystem::path& data, const std::string& key, bool text,
                std::optional<std::string> value = {}) {
    for (int i = 0; i < 600; ++i) {
        const auto stored = Stored(data, key, text);
        if (stored && (!value || *stored == *value)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool QuitsOnEscape(const PrivateDisplay& display, WindowGame& game) {
    if (PressKey(display.name, game.window, "Escape") != 0) return false;  // closes the top screen
    if (testing_support::QuitByEscape(display.name, game.window) != 0) return false;  // quits
    const auto code = game.process->Wait(std::chrono::seconds(20));
    return code && *code == 0;
}

}  // namespace

// A player opens the leaderboard from its button and closes it, opens the settings and clicks
// the sound off; after a restart the settings show the sound off and it is still stored so.
TEST(ScreenWindow, TheSoundSwitchedOffByClicksStaysOffAfterARestart) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    const auto data = std::filesystem::temp_directory_path() /
                      ("pinfall-screens-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data);
    const ScreenButtons at;
    {
        WindowGame game(display, data);
        ASSERT_FALSE(game.window.empty()) << "the game window did not appear";
        EXPECT_EQ(Click(display.name, game.window, at.leaderBoard), 0);
        // The leaderboard shows the player's name, which is made and kept the first time.
        EXPECT_TRUE(StoredOnce(data, "Player", true)) << "the leaderboard did not open";
        EXPECT_EQ(Click(display.name, game.window, at.leaderBoardClose), 0);
        EXPECT_EQ(Click(display.name, game.window, at.settings), 0);
        EXPECT_EQ(Click(display.name, game.window, at.sound), 0);
        // Only reachable when the leaderboard closed and the settings opened.
        EXPECT_TRUE(StoredOnce(data, "sound", false, "1")) << "the sound switch was not pressed";
        EXPECT_TRUE(QuitsOnEscape(display, game));
    }
    const std::string first = LastWindowLog(data);
    const auto opened = first.find("Leaderboard opened"), closed = first.find("Leaderboard closed"),
               settings = first.find("Settings opened: the sound switch shows on");
    ASSERT_NE(opened, std::string::npos);
    ASSERT_NE(closed, std::string::npos);
    ASSERT_NE(settings, std::string::npos);
    EXPECT_LT(opened, closed);
    EXPECT_LT(closed, settings);
    EXPECT_NE(first.find("Sound effects off"), std::string::npos);
    {
        WindowGame game(display, data);
        ASSERT_FALSE(game.window.empty());
        EXPECT_EQ(Click(display.name, game.window, at.settings), 0);
        EXPECT_TRUE(QuitsOnEscape(display, game));
    }
    EXPECT_NE(LastWindowLog(data).find("Settings opened: the sound switch shows off"),
              std::string::npos);
    EXPECT_EQ(Stored(data, "sound", false), "1");
    std::filesystem::remove_all(data);
}
