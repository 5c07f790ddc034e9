// A multiplier-line storm on the real game scene: four x8 lines shown, a ball dropped every
// 0.3 s, every entry adding seven balls until the cap on balls in play stops the lines. Per
// frame of 1/60 s: the mean (frame_ms), 99th percentile (p99_ms) and slowest frame (worst_ms),
// split into game logic with its physics steps (update_ms) and drawing the whole scene into
// the offscreen window (draw_ms); the same of the main thread's own processor time (cpu_*),
// the balls in play (balls) and the load average. Run at several caps to choose the default of
// "max_balls_in_play": the worst frame must stay inside 16.7 ms.
// Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include "BenchAssets.hpp"

#include <chrono>
#include <cstdlib>
#include <memory>

#include "game/SceneBuilder.hpp"
#include "board/XLine.hpp"
#include "board/XLineController.hpp"
#include "core/BigInt.hpp"
#include "core/Spawner.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/window/GameWindow.hpp"

namespace {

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
    for (int i = 0; i < 10; ++i) window->DrawFrame(scene);

    FrameClock clock;
    double balls = 0;
    for (auto _ : state) {
        clock.Frame(step, *window, scene);
        balls += game.spawner->BallsInPlay();
    }
    const double n = static_cast<double>(state.iterations());
    clock.Report(state);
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
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);
BENCHMARK_MAIN();
