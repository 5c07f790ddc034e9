#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DrawnFrame.hpp"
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
/// `step` given), then drawing the whole scene into the window. Report() gives, per frame of
/// the two together, the mean (frame_ms), the 99th percentile (p99_ms) and the slowest
/// (worst_ms), the means of the two parts (update_ms, draw_ms), and the same three of the main
/// thread's own processor time (cpu_*): on a shared machine a frame also waits for the
/// threads it hands work to (physics workers, a software rasteriser), and the difference is
/// that wait.
class FrameClock {
public:
    FrameClock() {
        wall_.reserve(4096);
        cpu_.reserve(4096);
    }
    template <class Step>
    void Frame(Step&& step, engine::GameWindow& window, engine::Scene& scene) {
        using Clock = std::chrono::steady_clock;
        const double c0 = ThreadCpuMs();
        const auto t0 = Clock::now();
        step();
        const auto t1 = Clock::now();
        DrawFrameAndWait(window, scene);
        const auto t2 = Clock::now();
        const double c1 = ThreadCpuMs();
        const double u = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double d = std::chrono::duration<double, std::milli>(t2 - t1).count();
        update_ += u;
        draw_ += d;
        wall_.push_back(u + d);
        cpu_.push_back(c1 - c0);
    }
    void Report(benchmark::State& state, const std::string& prefix = "") const {
        const double n = static_cast<double>(wall_.size());
        if (n == 0) return;
        state.counters[prefix + "frame_ms"] = Mean(wall_);
        state.counters[prefix + "p99_ms"] = Percentile(wall_, 0.99);
        state.counters[prefix + "worst_ms"] = Percentile(wall_, 1.0);
        state.counters[prefix + "update_ms"] = update_ / n;
        state.counters[prefix + "draw_ms"] = draw_ / n;
        state.counters[prefix + "cpu_frame_ms"] = Mean(cpu_);
        state.counters[prefix + "cpu_p99_ms"] = Percentile(cpu_, 0.99);
        state.counters[prefix + "cpu_worst_ms"] = Percentile(cpu_, 1.0);
    }
    double MeanMs() const { return Mean(wall_); }
    double WorstMs() const { return Percentile(wall_, 1.0); }

    static double Mean(const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / static_cast<double>(v.size());
    }
    /// The sample below which the share `q` of the samples lie (1: the largest).
    static double Percentile(std::vector<double> v, double q) {
        if (v.empty()) return 0;
        const auto k = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
        const auto at = v.begin() + static_cast<std::ptrdiff_t>(std::min(k, v.size() - 1));
        std::nth_element(v.begin(), at, v.end());
        return *at;
    }
    static double ThreadCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    }

private:
    std::vector<double> wall_, cpu_;
    double update_ = 0, draw_ = 0;
};

/// The machine's load average over the last minute, beside every figure: the machine is
/// shared, so a figure is read against the load it ran under.
inline void ReportLoad(benchmark::State& state) {
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) state.counters["load_1min"] = load[0];
}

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
