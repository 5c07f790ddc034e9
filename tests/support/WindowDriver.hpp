#pragma once

// Drives the real game window the way a player does: a private X server, the game started on
// it, clicks at canvas points and key presses through xdotool.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Paths.hpp"
#include "platform/SettingsStore.hpp"
#include "support/Process.hpp"

namespace testing_support {

/// A private X server for the test, ended with it.
struct PrivateDisplay {
    std::string name;
    std::unique_ptr<Process> server;

    bool Start() {
        std::random_device rd;
        for (int attempt = 0; attempt < 10; ++attempt) {
            const int n = 200 + static_cast<int>(rd() % 700);
            const std::string number = std::to_string(n);
            if (std::filesystem::exists("/tmp/.X11-unix/X" + number) ||
                std::filesystem::exists("/tmp/.X" + number + "-lock"))
                continue;
            name = ":" + number;
            server = std::make_unique<Process>(std::vector<std::string>{
                "Xvfb", name, "-screen", "0", "1024x1024x24", "-nolisten", "tcp"});
            // Ready when a client gets an answer, not merely when the socket appears, and the
            // answer came from our own server: two tests that picked the same number at once
            // both see the socket, and the one whose server lost the race must pick again.
            for (int i = 0; i < 200; ++i) {
                if (server->Wait(std::chrono::milliseconds(0))) break;  // ours could not start
                if (std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
                    RunCommand({"xdotool", "getdisplaygeometry"}, {"DISPLAY=" + name}) == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    if (!server->Wait(std::chrono::milliseconds(0))) return true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            server.reset();
        }
        return false;
    }
};

/// Window points of a canvas point (canvas y up, 1080x1920 into the 540x960 window).
inline std::pair<int, int> WindowPoint(float x, float y) {
    return {static_cast<int>(x / 2), static_cast<int>((1920 - y) / 2)};
}

/// One of the game's own ui/*.json files, the same the scene is built from.
inline nlohmann::json UiFile(const char* name) {
    std::ifstream in(engine::Paths::AssetsDir() / "ui" / (std::string(name) + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

/// The window point of a ui entry's canvas "x" and "y".
inline std::pair<int, int> UiPoint(const nlohmann::json& spec) {
    return WindowPoint(spec.at("x"), spec.at("y"));
}

/// The window point of slot-count button `i` (0..6, 9 slots to 15) of ui/layout.json's "counts".
inline std::pair<int, int> CountButtonPoint(const nlohmann::json& layout, int i) {
    const auto& counts = layout.at("counts");
    return WindowPoint(540.0f + (i - 3) * counts.value("spacing", 142.0f),
                       counts.value("y", 392.0f));
}

/// Where the player clicks, from the same files the game is built from.
struct Places {
    std::pair<int, int> count[7], drop, watch, close, gemButton, jackpot;
    Places() {
        const auto layout = UiFile("layout"), offers = UiFile("offers"), boosts = UiFile("boosts");
        jackpot = UiPoint(boosts.at("buttons").at(3));  // no-risk zone, golden ball, lines, jackpot
        for (int i = 0; i < 7; ++i) count[i] = CountButtonPoint(layout, i);
        drop = UiPoint(layout.at("bet").at("drop"));
        watch = UiPoint(offers.at("frame").at("watch"));
        close = UiPoint(offers.at("frame").at("close"));
        gemButton = UiPoint(offers.at("gemButton"));
    }
};

inline void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

/// Waits (up to a minute on a slow machine) until `done` holds.
template <class F>
bool Eventually(F done) {
    for (int i = 0; i < 600; ++i) {
        if (done()) return true;
        Sleep(100);
    }
    return done();
}

/// A text setting as the game stored it, read from its database while it runs or after.
inline std::string StoredText(const std::filesystem::path& data, const char* key) {
    engine::SettingsStore store(data / "settings.db");
    return store.GetString(key, "");
}

/// A click at window point `at` of `window`.
inline int Click(const std::string& display, const std::string& window, std::pair<int, int> at) {
    return RunCommand({"xdotool", "mousemove", "--window", window, std::to_string(at.first),
                       std::to_string(at.second), "click", "1"},
                      {"DISPLAY=" + display});
}

/// A key press. The game acts on the key going down; a key that closes the game (Escape on the
/// main screen) may take the window away before its release can be sent, so only a failure to
/// send the press counts.
inline int PressKey(const std::string& display, const std::string& window, const std::string& key) {
    const std::vector<std::string> env{"DISPLAY=" + display};
    const int down = RunCommand({"xdotool", "keydown", "--window", window, key}, env);
    if (down != 0) return down;
    RunCommand({"xdotool", "keyup", "--window", window, key}, env);
    return 0;
}

/// Quits from the main screen as a player does: Escape asks "Quit?", a second Escape confirms.
inline int QuitByEscape(const std::string& display, const std::string& window) {
    if (const int asked = PressKey(display, window, "Escape"); asked != 0) return asked;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return PressKey(display, window, "Escape");
}

/// The log of the last start since its window opened (the start-up check of the drop tables
/// builds boards of every size before that).
inline std::string LastWindowLog(const std::filesystem::path& data) {
    std::ifstream in(data / "pinfall.log");
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t open = all.rfind("Window open");
    return open == std::string::npos ? std::string() : all.substr(open);
}

/// Whether the start's check of the drop tables has passed in `data`, or in the throwaway copy
/// a demo plays on (under data/tmp): a build's first start answers DROP only after it.
inline bool TablesChecked(const std::filesystem::path& data) {
    if (std::filesystem::exists(data / "table-check.json")) return true;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data / "tmp", ec))
        if (std::filesystem::exists(entry.path() / "table-check.json")) return true;
    return false;
}

/// The game in a window on the private display, until it is closed.
struct WindowGame {
    std::unique_ptr<Process> process;
    std::string window;

    /// `binary`: what to start in place of the game (a wrapper that starts it); empty: the game.
    WindowGame(const PrivateDisplay& display, const std::filesystem::path& data,
               std::vector<std::string> extraArgs = {}, std::vector<std::string> extraEnv = {},
               const std::string& binary = {}, bool awaitTables = true) {
        const std::string env = "DISPLAY=" + display.name;
        std::vector<std::string> argv{binary.empty() ? std::string(PINFALL_GAME_BINARY) : binary,
                                      "--silent", "--data-dir", data.string()};
        argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
        // Under the sanitizers the window's system libraries (GL driver, D-Bus, fontconfig) keep
        // a few allocations to the end; our own code's leaks are checked by the in-process tests.
        std::vector<std::string> envs{env, "ASAN_OPTIONS=detect_leaks=0"};
        envs.insert(envs.end(), extraEnv.begin(), extraEnv.end());
        process = std::make_unique<Process>(argv, envs);
        if (!process->Started()) return;
        for (int i = 0; i < 300 && window.empty(); ++i) {  // up to 30 s on a slow machine
            const auto out = data / "wid.txt";
            RunCommand(
                {"sh", "-c",
                 "xdotool search --onlyvisible --name '^Pinfall$' | tail -n1 > " + out.string()},
                {env});
            std::ifstream in(out);
            std::getline(in, window);
            if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // `awaitTables` false: the test clicks at once, into a start still checking its tables.
        if (!awaitTables) return;
        // A first start shows its window while it checks the tables; a player's first clicks
        // wait for that too (up to 15 s on a slow machine).
        for (int i = 0; !window.empty() && i < 150 && !TablesChecked(data); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(
            std::chrono::milliseconds(800));  // first frames compile shaders
    }
};

/// The game in a window with its log lines (written to stderr as they happen) kept in a file:
/// demos play on a throwaway copy of the data folder, so its own log file goes with the copy.
struct LoggedGame {
    std::filesystem::path log;
    std::unique_ptr<WindowGame> game;
    LoggedGame(const PrivateDisplay& display, const std::filesystem::path& data,
               const std::vector<std::string>& args, std::vector<std::string> env = {}) {
        log = data / "stderr.log";
        // The wrapper takes the place of the game binary and hands it every argument.
        const auto wrapper = data / "game.sh";
        {
            std::ofstream out(wrapper);
            out << "#!/bin/sh\nexec \"$PINFALL_REAL_BINARY\" \"$@\" 2>>\"" << log.string()
                << "\"\n";
        }
        std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
        env.push_back(std::string("PINFALL_REAL_BINARY=") + PINFALL_GAME_BINARY);
        // The throwaway copy is made under here, where the test finds it.
        std::filesystem::create_directories(data / "tmp");
        env.push_back("TMPDIR=" + (data / "tmp").string());
        tmp = data / "tmp";
        game = std::make_unique<WindowGame>(display, data, args, env, wrapper.string());
    }
    /// The copy of the data folder the game plays on.
    std::filesystem::path Folder() const {
        for (const auto& entry : std::filesystem::directory_iterator(tmp))
            if (entry.path().filename().string().rfind("pinfall-staging-", 0) == 0)
                return entry.path();
        return {};
    }
    std::filesystem::path tmp;
    std::string Log() const {
        std::ifstream in(log);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace testing_support
