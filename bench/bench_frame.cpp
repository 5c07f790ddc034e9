// Frame time of the real game scene on the 15-slot board with a crowd of balls in flight, as in
// a multiplier-line storm: one frame of game logic (physics steps, landings, payouts, payout
// texts, tweens) plus drawing the whole scene into a hidden window, each frame waited for until
// it is rasterised (offscreen EGL unless SDL_VIDEODRIVER names another driver).
//   BM_GameFrame/balls                  per frame: mean, 99th percentile, worst; update and
//                                       draw split it
//   BM_GameFrameKeptVsWalked/balls      the same frames drawn alternately the old way (the
//                                       scene walked and every text measured each frame:
//                                       old_*) and with the kept draw list and text measures
//                                       (new_*), side by side under the same load; ratio is
//                                       new / old frame time
// Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include "BenchAssets.hpp"

#include <random>

#include "board/GameManager.hpp"
#include "core/Ball.hpp"
#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/SceneRenderer.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/window/GameWindow.hpp"

namespace {

const game::GameAssets& Assets() { return BenchAssets("pinfall-bench-frame"); }

/// The scene with `balls` balls spread over the board's height, each worth a bet, so landings
/// pay and fly texts; Refill() keeps the crowd.
struct Crowd {
    engine::Scene scene;
    game::GameScene game;
    int balls;
    std::mt19937 rng{7};

    Crowd(engine::GameWindow& window, int count) : balls(count) {
        game = game::BuildGameScene(scene, Assets(), nullptr);
        scene.RunFrames(2);
        game.gameManager->SelectX(6);  // 15 slots: the biggest board
        scene.RunFrames(30);           // the camera settles on the new framing
        std::uniform_real_distribution<float> y(-3.0f, 3.0f);
        for (int i = 0; i < balls; ++i) Add(y(rng));
        for (int i = 0; i < 10; ++i) {  // shaders, text textures, pools
            scene.Frame(1.0f / 60);
            DrawFrameAndWait(window, scene);
        }
    }
    ~Crowd() {
        scene.Quit();
        engine::Camera::main = nullptr;
    }
    void Add(float atY) {
        std::uniform_real_distribution<float> x(-2.0f, 2.0f);
        engine::GameObject& ball = scene.Instantiate(*game.ballTemplate, game.balls);
        ball.SetPosition({x(rng), atY, 0});
        ball.SetActive(true);
        if (auto* b = ball.GetComponent<Ball>()) b->SetBallMoney(BigInt(50));
    }
    void Refill() {
        while (game.balls->ChildCount() < balls) Add(2.5f);
    }
};

/// Old way (false) or kept draw list and text measures (true).
void KeepBetweenFrames(engine::GameWindow& window, bool keep) {
    window.Renderer().DrawLists().SetEnabled(keep);
    window.Renderer().Texts().SetKeepMeasures(keep);
}

void BM_GameFrame(benchmark::State& state) {
    engine::GameWindow* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    KeepBetweenFrames(*window, true);
    Crowd crowd(*window, static_cast<int>(state.range(0)));
    engine::Scene& scene = crowd.scene;

    FrameClock clock;
    const long missesBefore = window->Renderer().Texts().Misses();
    for (auto _ : state) {
        state.PauseTiming();
        crowd.Refill();
        state.ResumeTiming();
        clock.Frame([&] { scene.Frame(1.0f / 60); }, *window, scene);
    }
    const double n = static_cast<double>(state.iterations());
    clock.Report(state);
    ReportLoad(state);
    state.counters["shapes"] = window->Renderer().LastFrame().shapes;
    state.counters["texts"] = window->Renderer().LastFrame().texts;
    state.counters["new_texts"] =
        static_cast<double>(window->Renderer().Texts().Misses() - missesBefore) / n;
    state.counters["draw_calls"] = window->Renderer().LastFrame().drawCalls;
    state.counters["worlds"] = scene.Physics().WorldCount();
    state.SetLabel(window->RendererName());
}

void BM_GameFrameKeptVsWalked(benchmark::State& state) {
    engine::GameWindow* window = BenchWindow();
    if (!window) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Crowd crowd(*window, static_cast<int>(state.range(0)));
    engine::Scene& scene = crowd.scene;
    FrameClock walked, kept;
    bool keep = false;
    for (auto _ : state) {
        crowd.Refill();
        keep = !keep;
        KeepBetweenFrames(*window, keep);
        (keep ? kept : walked).Frame([&] { scene.Frame(1.0f / 60); }, *window, scene);
    }
    KeepBetweenFrames(*window, true);
    walked.Report(state, "old_");
    kept.Report(state, "new_");
    state.counters["ratio"] = walked.MeanMs() > 0 ? kept.MeanMs() / walked.MeanMs() : 0;
    ReportLoad(state);
    state.SetLabel(window->RendererName());
}

}  // namespace

BENCHMARK(BM_GameFrame)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GameFrameKeptVsWalked)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600);
BENCHMARK_MAIN();
