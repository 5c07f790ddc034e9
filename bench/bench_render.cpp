// Frame cost of the window layer: scene update plus drawing, each frame waited for until it is
// rasterised (offscreen EGL unless SDL_VIDEODRIVER names another driver), with a board of
// balls and a handful of labels, and a storm of flying payout texts over the board.
//   BM_RenderFrame/balls     balls and 30 outlined labels
//   BM_PayoutStorm/texts     500 balls and that many payout texts flying and fading
// Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include "DrawnFrame.hpp"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "platform/window/GameWindow.hpp"

using namespace engine;

namespace {

/// Moves a ball on a small loop so every frame draws new positions.
struct Drift : ComponentBase<Drift> {
    // Angle on the loop in radians; at 0.05 a frame one loop takes about 126 frames.
    float phase = 0;
    Vec3 home;
    void Update() override {
        phase += 0.05f;
        gameObject().localPosition = {home.x + 0.2f * std::cos(phase),
                                      home.y + 0.2f * std::sin(phase), 0};
    }
};

/// A payout text on its way to the balance: rises along a lane and fades, then starts over.
struct Fly : ComponentBase<Fly> {
    // Progress of the flight, from 0 at the start to about 1 at the end.
    float t = 0;
    Vec3 from;
    // Must be set before the first Update, which dereferences it unchecked; AddPayouts points it
    // at the text on the same object.
    Text* text = nullptr;
    void Update() override {
        // A flight lasts about 50 frames, whatever their real duration, so the motion depends on
        // the frame count alone.
        t = t >= 1 ? 0 : t + 0.02f;
        gameObject().localPosition = {from.x - 270 * t, from.y + 225 * t, 0};
        // Alpha falls from 1 to about 0.2, so a text is still faintly visible when it jumps back
        // to its start.
        text->color.a = 1 - 0.8f * t;
    }
};

// Opens the window on the first call and shares it between the benchmarks. A failed open leaves
// null for the rest of the run, so callers must check and skip.
GameWindow* Window() {
    static std::unique_ptr<GameWindow> window = [] {
        // The last argument 0 keeps a driver already set in the environment; this has to run
        // before the window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Log::SetConsoleEnabled(false);
        // With vsync on, the figures would show the display's refresh interval instead of the cost
        // of the frame.
        auto opened = GameWindow::Open({.vsync = false, .hidden = true});
        return std::move(opened.window);
    }();
    return window.get();
}

void BuildBoard(Scene& scene, int balls, int texts) {
    auto& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera.orthographicSize = 5;
    // A global pointer to a component of this scene, so each benchmark clears it before its scene
    // is destroyed.
    Camera::main = &camera;
    for (int i = 0; i < balls; ++i) {
        GameObject& o = scene.CreateObject("Ball");
        auto& r = o.AddComponent<SpriteRenderer>();
        r.radius = 0.08f;
        r.color = {1, 0.3f + (i % 7) * 0.1f, 0.4f, 1};
        auto& d = o.AddComponent<Drift>();
        // Multiplying by 37 and 53 modulo the primes 101 and 97 scatters the balls without a
        // random source, so each run draws the same board. Ball 1 lands at x = -2.5 + 5 * 0.37 =
        // -0.65. Positions first repeat after 101 * 97 = 9797 balls.
        d.home = {-2.5f + 5.0f * ((i * 37) % 101) / 100.0f, -4.5f + 9.0f * ((i * 53) % 97) / 96.0f,
                  0};
        // A different starting angle for each ball keeps them from moving in step.
        d.phase = float(i);
    }
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < texts; ++i) {
        GameObject& o = scene.CreateObject("Label", &canvas);
        // Label 4 gets row 1, column 1 and so sits at (540, 270).
        const int row = i / 3, column = i % 3;  // three labels a row
        o.localPosition = {180.0f + column * 360.0f, 100.0f + row * 170.0f, 0};
        o.AddComponent<RectTransform>().size = {340, 80};
        auto& t = o.AddComponent<Text>();
        t.text = "x" + std::to_string(i + 1);
        t.fontSize = 56;
        t.outline = {0, 0, 0, 1};
    }
}

void AddPayouts(Scene& scene, int texts) {
    GameObject* canvas = nullptr;
    // BuildBoard must have run on this scene already, as it creates the canvas found here.
    for (const auto& o : scene.Objects())
        if (o->GetComponent<Canvas>()) canvas = o.get();
    for (int i = 0; i < texts; ++i) {
        GameObject& o = scene.CreateObject("Payout", canvas);
        o.AddComponent<RectTransform>().size = {300, 70};
        auto& t = o.AddComponent<Text>();
        // The amounts run through 60 values before repeating: text 0 is "+$1.50", text 1
        // "+$38.50", text 60 "+$1.50" again.
        t.text = "+$" + std::to_string((i * 37) % 60 + 1) + ".50";  // amounts repeat, as bets do
        t.fontSize = 54;
        t.bold = true;
        t.color = {1, 0.85f, 0.3f, 1};
        t.shadow = {0, 0, 0, 0.5f};
        auto& fly = o.AddComponent<Fly>();
        fly.from = {380.0f + (i % 5) * 40, 900.0f + (i % 23) * 28, 0};
        // Staggered starts from 0 to 0.98 keep texts at every stage of flight in each frame.
        fly.t = float(i % 50) / 50;
        fly.text = &t;
    }
}

void BM_RenderFrame(benchmark::State& state) {
    GameWindow* window = Window();
    if (!window) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Scene scene;
    BuildBoard(scene, static_cast<int>(state.range(0)), 30);
    for (int i = 0; i < 10; ++i) {  // shaders and text textures
        scene.Frame(1.0f / 60);
        DrawFrameAndWait(*window, scene);
    }
    for (auto _ : state) {
        scene.Frame(1.0f / 60);
        DrawFrameAndWait(*window, scene);
    }
    // The draw counts describe the last frame only, not a mean over the run.
    const RenderStats& stats = window->Renderer().LastFrame();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["vertices"] = static_cast<double>(stats.vertices);
    // kIsRate divides the iteration count by the elapsed time, giving frames per second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(window->RendererName());
    Camera::main = nullptr;
}
// Real time includes the wait for rasterising, which the main thread's processor time could miss.
BENCHMARK(BM_RenderFrame)
    ->Arg(150)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_PayoutStorm(benchmark::State& state) {
    GameWindow* window = Window();
    if (!window) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Scene scene;
    BuildBoard(scene, 500, 30);
    AddPayouts(scene, static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) {  // shaders and text textures
        scene.Frame(1.0f / 60);
        DrawFrameAndWait(*window, scene);
    }
    for (auto _ : state) {
        scene.Frame(1.0f / 60);
        DrawFrameAndWait(*window, scene);
    }
    const RenderStats& stats = window->Renderer().LastFrame();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["texts"] = stats.texts;
    state.counters["vertices"] = static_cast<double>(stats.vertices);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(window->RendererName());
    Camera::main = nullptr;
}
BENCHMARK(BM_PayoutStorm)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CaptureCanvasPng(benchmark::State& state) {
    GameWindow* window = Window();
    if (!window) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Scene scene;
    BuildBoard(scene, 500, 30);
    // One update outside the loop places everything; the scene then stands still, so every
    // iteration captures the same picture.
    scene.Frame(1.0f / 60);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const RgbaImage image = window->CaptureCanvas(scene);
        bytes = PngWriter::Encode(image).size();
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
    Camera::main = nullptr;
}
BENCHMARK(BM_CaptureCanvasPng)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
