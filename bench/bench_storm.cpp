// A multiplier-line storm on the real game scene: four x8 lines shown, a ball dropped every
// 0.3 s, every entry adding seven balls until the cap on balls in play stops the lines. Per
// frame of 1/60 s: the mean (frame_ms), 99th percentile (p99_ms) and slowest frame (worst_ms),
// split into game logic with its physics steps (update_ms) and drawing the whole scene into a
// hidden window until it is rasterised (draw_ms; offscreen EGL unless SDL_VIDEODRIVER names
// another driver); the same of the main thread's own processor time (cpu_*),
// the balls in play (balls) and the load average. Run at several caps to choose the default of
// "max_balls_in_play": the worst frame must stay inside 16.7 ms. Where the slowest 1% of
// frames lose their time, on average (slow_*), for the game logic and for drawing: wall time,
// the main thread's processor time, its time waiting for a processor (queued: the machine is
// busy), and of the game logic the wait for physics workers; the rest the main thread slept
// (the disk, the rasteriser's threads). The wait for physics workers over all frames: mean
// and 99th percentile (pool_wait_*).
// Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include "BenchAssets.hpp"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/SceneBuilder.hpp"
#include "board/XLine.hpp"
#include "board/XLineController.hpp"
#include "core/BigInt.hpp"
#include "core/Spawner.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/WorkerPool.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/window/GameWindow.hpp"

namespace {

/// Time the main thread has waited for a processor since it started, in ms: the second figure
/// of its scheduler statistics (0 where the system keeps none).
double RunQueueMs() {
    std::ifstream in("/proc/thread-self/schedstat");
    double ranNs = 0, waitedNs = 0;
    in >> ranNs >> waitedNs;
    return waitedNs / 1e6;
}

/// Where one part of a frame (game logic, drawing) went, in ms of the main thread: in all
/// (wall), running (cpu), ready but waiting for a processor (queued); the rest it slept,
/// waiting on other threads or on the disk.
struct Part {
    double wall = 0, cpu = 0, queued = 0;
};

struct FrameParts {
    Part update, draw;
    double poolWait = 0;  // of the update: waiting for physics workers
    double Wall() const { return update.wall + draw.wall; }
};

/// The mean parts of the slowest 1% of frames (at least one).
void ReportSlowFrames(benchmark::State& state, std::vector<FrameParts> frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end(),
              [](const FrameParts& a, const FrameParts& b) { return a.Wall() > b.Wall(); });
    const size_t n = std::max<size_t>(1, frames.size() / 100);
    const double k = static_cast<double>(n);
    auto report = [&](const std::string& name, auto&& of) {
        double sum = 0;
        for (size_t i = 0; i < n; ++i) sum += of(frames[i]);
        state.counters["slow_" + name] = sum / k;
    };
    report("update_ms", [](const FrameParts& f) { return f.update.wall; });
    report("update_cpu_ms", [](const FrameParts& f) { return f.update.cpu; });
    report("update_queued_ms", [](const FrameParts& f) { return f.update.queued; });
    report("pool_wait_ms", [](const FrameParts& f) { return f.poolWait; });
    report("draw_ms", [](const FrameParts& f) { return f.draw.wall; });
    report("draw_cpu_ms", [](const FrameParts& f) { return f.draw.cpu; });
    report("draw_queued_ms", [](const FrameParts& f) { return f.draw.queued; });
    // The wait for physics workers over all frames, on its own: the pool's share of the lost time.
    std::vector<double> waits;
    waits.reserve(frames.size());
    for (const FrameParts& f : frames) waits.push_back(f.poolWait);
    state.counters["pool_wait_ms"] = FrameClock::Mean(waits);
    state.counters["pool_wait_p99_ms"] = FrameClock::Percentile(waits, 0.99);
}

void BM_LineStorm(benchmark::State& state) {
    const game::GameAssets& assets = BenchAssets("pinfall-bench-storm");
    engine::GameWindow* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    engine::Scene scene;
    game::GameScene game = game::BuildGameScene(scene, assets, nullptr);
    scene.RunFrames(2);
    game.spawner->maxBallsInPlay = static_cast<int>(state.range(0));
    game.lines->XLineCollect();
    for (XLine* line : game.lines->selected) {
        line->selectedX = 8;
        if (line->lineText) line->lineText->text = "x8";
    }
    const float frame = 1.0f / 60;
    int frames = 0;
    auto step = [&] {
        if (frames++ % 18 == 0) game.spawner->Spawn(BigInt(50));  // a drop every 0.3 s
        scene.Frame(frame);
    };
    for (int i = 0; i < 60 * 12; ++i) step();  // the storm builds up to the cap
    for (int i = 0; i < 10; ++i) DrawFrameAndWait(*window, scene);

    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    const engine::WorkerPool& pool = engine::WorkerPool::Shared();
    FrameClock clock;
    std::vector<FrameParts> parts;
    parts.reserve(state.max_iterations);
    double balls = 0;
    for (auto _ : state) {
        FrameParts f;
        Clock::time_point t1;
        double c1 = 0, q1 = 0;
        const int64_t w0 = pool.WaitedNs();
        const double q0 = RunQueueMs();
        const double c0 = FrameClock::ThreadCpuMs();
        const auto t0 = Clock::now();
        clock.Frame(
            [&] {
                step();
                t1 = Clock::now();
                c1 = FrameClock::ThreadCpuMs();
                q1 = RunQueueMs();
            },
            *window, scene);
        const auto t2 = Clock::now();
        const double c2 = FrameClock::ThreadCpuMs();
        const double q2 = RunQueueMs();
        f.update = {ms(t1 - t0), c1 - c0, q1 - q0};
        f.draw = {ms(t2 - t1), c2 - c1, q2 - q1};
        f.poolWait = static_cast<double>(pool.WaitedNs() - w0) / 1e6;
        parts.push_back(f);
        balls += game.spawner->BallsInPlay();
    }
    const double n = static_cast<double>(state.iterations());
    clock.Report(state);
    ReportSlowFrames(state, std::move(parts));
    ReportLoad(state);
    state.counters["balls"] = balls / n;
    state.counters["worlds"] = scene.Physics().WorldCount();
    scene.Quit();
    engine::Camera::main = nullptr;
}

}  // namespace

BENCHMARK(BM_LineStorm)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(500)
    ->Arg(600)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);
BENCHMARK_MAIN();
