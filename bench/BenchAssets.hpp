#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/GameAssets.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/window/GameWindow.hpp"

/// The game's assets for a benchmark, loaded once, with a scratch data folder of its own so a
/// benchmark never touches a player's data; the log stays off the figures.
inline const game::GameAssets& BenchAssets(const char* dataFolderName) {
    static const game::GameAssets assets = [dataFolderName] {
        engine::Log::SetConsoleEnabled(false);
        const auto dir = std::filesystem::temp_directory_path() / dataFolderName;
        engine::Paths::SetDataDir(dir);
        engine::SettingsStore::OpenAt(dir / "settings.db");
        auto loaded = game::GameAssets::Load(engine::Paths::AssetsDir());
        if (!loaded) std::abort();
        return *loaded;
    }();
    return assets;
}

/// A file of the game's assets (`"board/board.json"`), found as the game finds its assets.
inline std::string BenchAssetFile(const std::string& relative) {
    return (engine::Paths::AssetsDir() / relative).string();
}

/// Times frames of the real scene one by one: the game's logic with its physics steps (the
/// `step` given), then drawing the whole scene into the window. Report() gives the means per
/// frame as update_ms and draw_ms; `worst` is the slowest frame of the two together.
class FrameClock {
public:
    template <class Step>
    void Frame(Step&& step, engine::GameWindow& window, engine::Scene& scene) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        step();
        const auto t1 = Clock::now();
        window.DrawFrame(scene);
        const auto t2 = Clock::now();
        const double u = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double d = std::chrono::duration<double, std::milli>(t2 - t1).count();
        update_ += u;
        draw_ += d;
        worst = std::max(worst, u + d);
    }
    void Report(benchmark::State& state) const {
        const double n = static_cast<double>(state.iterations());
        state.counters["update_ms"] = update_ / n;
        state.counters["draw_ms"] = draw_ / n;
    }
    double worst = 0;

private:
    double update_ = 0, draw_ = 0;
};

/// One hidden offscreen window for the benchmarks that draw the real scene (null without a
/// renderer), opened once.
inline engine::GameWindow* BenchWindow() {
    static std::unique_ptr<engine::GameWindow> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto opened = engine::GameWindow::Open({.vsync = false, .hidden = true});
        return std::move(opened.window);
    }();
    return window.get();
}
