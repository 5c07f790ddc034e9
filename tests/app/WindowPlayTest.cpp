#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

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
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            name = ":" + std::to_string(n);
            server = std::make_unique<Process>(std::vector<std::string>{"Xvfb", name, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"});
            for (int i = 0; i < 100; ++i) {
                if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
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

}  // namespace

// A person's path through the real window: click drop, a ball falls and pays, the balance is
// kept; Escape closes the game cleanly.
TEST(WindowPlay, ClickingDropPlaysAndTheBalancePersists) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    PrivateDisplay display;
    ASSERT_TRUE(display.Start());
    const auto data = std::filesystem::temp_directory_path() / ("pinfall-window-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data);
    const std::string env = "DISPLAY=" + display.name;

    // Under the sanitizers the window's system libraries (GL driver, D-Bus, fontconfig) keep a
    // few allocations to the end; our own code's leaks are checked by the in-process tests.
    Process game({PINFALL_GAME_BINARY, "--silent", "--data-dir", data.string()}, {env, "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_TRUE(game.Started());
    // Wait for the window to map.
    std::string window;
    for (int i = 0; i < 100 && window.empty(); ++i) {
        const auto out = data / "wid.txt";
        RunCommand({"sh", "-c", "xdotool search --onlyvisible --name '^Pinfall$' | head -n1 > " + out.string()}, {env});
        std::ifstream in(out);
        std::getline(in, window);
        if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(window.empty()) << "the game window did not appear";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // first frames compile shaders

    EXPECT_EQ(Click(display.name, window, WindowPoint(490, 120)), 0);  // double the bet: 100
    EXPECT_EQ(Click(display.name, window, WindowPoint(805, 120)), 0);  // drop
    std::this_thread::sleep_for(std::chrono::milliseconds(7000));      // fall, land, pay
    EXPECT_EQ(RunCommand({"xdotool", "key", "--window", window, "Escape"}, {env}), 0);
    const auto code = game.Wait(std::chrono::seconds(10));
    ASSERT_TRUE(code.has_value()) << "Escape closes the game";
    EXPECT_EQ(*code, 0);

    engine::SettingsStore store(data / "settings.db");
    const std::string money = store.GetString("Money", "none");
    EXPECT_NE(money, "none") << "the drop was saved";
    EXPECT_NE(money, "9900") << "the bet of 100 was taken and the ball paid (every slot pays something)";
    std::filesystem::remove_all(data);
}
