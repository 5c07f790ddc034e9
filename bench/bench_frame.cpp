// Frame time of the real game scene on the 15-slot board with a crowd of balls in flight, as in
// a multiplier-line storm: one frame of game logic (physics steps, landings, payouts, payout
// texts, tweens) plus drawing the whole scene into the offscreen window (EGL).
//   BM_GameFrame/balls   wall time per frame; update_ms and draw_ms split it
// Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include "BenchAssets.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "board/GameManager.hpp"
#include "core/Ball.hpp"
#include "economy/MoneyManager.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/window/GameWindow.hpp"

namespace {

const game::GameAssets& Assets() { return BenchAssets("pinfall-bench-frame"); }

void BM_GameFrame(benchmark::State& state) {
    const game::GameAssets& assets = Assets();
    engine::GameWindow* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const int balls = static_cast<int>(state.range(0));
    engine::Scene scene;
    game::GameScene game = game::BuildGameScene(scene, assets, nullptr);
    scene.RunFrames(2);
    game.gameManager->SelectX(6);  // 15 slots: the biggest board
    scene.RunFrames(30);           // the camera settles on the new framing

    // Balls spread over the board's height, each worth a bet, so landings pay and fly texts.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-2.0f, 2.0f), y(-3.0f, 3.0f);
    auto add = [&](float atY) {
        engine::GameObject& ball = scene.Instantiate(*game.ballTemplate, game.balls);
        ball.SetPosition({x(rng), atY, 0});
        ball.SetActive(true);
        if (auto* b = ball.GetComponent<Ball>()) b->SetBallMoney(BigInt(50));
    };
    for (int i = 0; i < balls; ++i) add(y(rng));
    for (int i = 0; i < 10; ++i) {  // shaders, text textures, pools
        scene.Frame(1.0f / 60);
        window->DrawFrame(scene);
    }

    FrameClock clock;
    const long missesBefore = window->Renderer().Texts().Misses();
    for (auto _ : state) {
        state.PauseTiming();
        while (game.balls->ChildCount() < balls) add(2.5f);  // keep the crowd: refill what landed
        state.ResumeTiming();
        clock.Frame([&] { scene.Frame(1.0f / 60); }, *window, scene);
    }
    const double n = static_cast<double>(state.iterations());
    clock.Report(state);
    state.counters["shapes"] = window->Renderer().LastFrame().shapes;
    state.counters["texts"] = window->Renderer().LastFrame().texts;
    state.counters["new_texts"] =
        static_cast<double>(window->Renderer().Texts().Misses() - missesBefore) / n;
    state.counters["draw_calls"] = window->Renderer().LastFrame().drawCalls;
    state.counters["worlds"] = scene.Physics().WorldCount();
    state.SetLabel(window->RendererName());
    scene.Quit();
    engine::Camera::main = nullptr;
}

}  // namespace

BENCHMARK(BM_GameFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
