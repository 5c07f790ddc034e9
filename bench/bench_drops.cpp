// Cost of the drop loop, on the game's own board:
//   BM_DropsThroughOurPhysics/jobs   drops per second through our physics layer (the recorder's
//                                    path: worlds built from the game scene, landing events)
//   BM_DropsBareBox2D                the same board and balls stepped by a bare Box2D loop that
//                                    lands a ball on its first slot contact, as the game does:
//                                    the ratio of the two is our layer's overhead
//   BM_DropsThroughTheGame           whole game drops: drop button, spawner, ball components,
//                                    payouts, wallet saves, input lock, one frame at a time
//                                    (play_drops/s: the same without building the scene)
//   BM_StepWithBallsInFlight/n/cap   one 50 Hz step of the game scene with n balls in flight,
//                                    with at most `cap` balls per physics world
//   BM_RecorderPass/jobs             one pass of the table recorder (30000 starts): how long a
//                                    quit waited when the recorder looked for it between passes
//   BM_QuitDuringARecorderPass/jobs  from the stop asked mid-pass to the pass given up: how long
//                                    a quit during a regeneration waits now
#include <benchmark/benchmark.h>

#include "BenchAssets.hpp"
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "board/GameManager.hpp"
#include "core/Spawner.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "platform/Log.hpp"
#include "platform/Paths.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/ui/Button.hpp"
#include "tools/DropLab.hpp"

namespace {

const game::GameAssets& Assets() { return BenchAssets("pinfall-bench"); }

const tools::BoardSnapshot& Board12() {
    static const tools::BoardSnapshot board = tools::SnapshotBoard(Assets(), 12);
    return board;
}

std::vector<float> Starts(int n) {
    const auto& b = Board12();
    std::vector<float> xs;
    xs.reserve(n);
    for (int i = 0; i < n; ++i) xs.push_back(b.xMin + (b.xMax - b.xMin) * (i + 0.5f) / n);
    return xs;
}

void BM_DropsThroughOurPhysics(benchmark::State& state) {
    const auto xs = Starts(static_cast<int>(1200 * state.range(0)));
    tools::DropOptions options;
    options.jobs = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(tools::RunDrops(Board12(), xs, options));
    state.counters["drops/s"] = benchmark::Counter(static_cast<double>(xs.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// The bare loop does what the game's worlds do and nothing more: the same world and body
// settings (no sub-stepping, balls that never sleep and never meet each other), 24 balls
// falling together as the recorder drops them, and a ball is done on its first slot contact.
struct SlotContacts : b2ContactListener {
    std::vector<b2Body*> landed;
    void BeginContact(b2Contact* contact) override {
        b2Fixture* a = contact->GetFixtureA();
        b2Fixture* b = contact->GetFixtureB();
        b2Fixture* ball = a->GetBody()->GetType() == b2_dynamicBody ? a : b;
        b2Fixture* other = ball == a ? b : a;
        if (!other->IsSensor() && other->GetUserData().pointer != 0)
            landed.push_back(ball->GetBody());
    }
};

// Drops every start once through a bare Box2D world of its own; returns how many landed.
long DropBare(const std::vector<float>& xs) {
    const auto& board = Board12();
    long landedTotal = 0;
    {
        b2World world(b2Vec2(board.settings.gravity.x, board.settings.gravity.y));
        world.SetSubStepping(false);
        world.SetContinuousPhysics(true);
        world.SetWarmStarting(true);
        world.SetAllowSleeping(true);
        SlotContacts contacts;
        world.SetContactListener(&contacts);
        for (size_t i = 0; i < board.shapes.size(); ++i) {
            const auto& s = board.shapes[i];
            b2BodyDef def;
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fd;
            fd.friction = s.friction;
            fd.restitution = s.restitution;
            fd.isSensor = s.sensor;
            fd.filter.categoryBits = 0x0001;
            fd.filter.maskBits = 0x0002;
            fd.userData.pointer = board.slotOfShape[i] >= 0 ? 1 : 0;  // 1: a slot
            b2CircleShape circle;
            b2PolygonShape polygon;
            if (s.kind == engine::StaticShape::Kind::Circle) {
                circle.m_p.Set(s.center.x, s.center.y);
                circle.m_radius = s.radius;
                fd.shape = &circle;
            } else {
                std::vector<b2Vec2> v;
                for (const auto& p : s.vertices) v.push_back({p.x, p.y});
                polygon.Set(v.data(), static_cast<int32>(v.size()));
                fd.shape = &polygon;
            }
            body->CreateFixture(&fd);
        }
        std::vector<std::pair<b2Body*, int>> falling;
        size_t next = 0;
        while (next < xs.size() || !falling.empty()) {
            while (next < xs.size() && falling.size() < 24) {
                b2BodyDef def;
                def.type = b2_dynamicBody;
                def.position.Set(xs[next++], board.spawnY);
                def.linearDamping = board.ball.linearDamping;
                def.angularDamping = board.ball.angularDamping;
                def.allowSleep = false;
                b2Body* ball = world.CreateBody(&def);
                b2CircleShape c;
                c.m_radius = board.ball.radius;
                b2FixtureDef fd;
                fd.shape = &c;
                fd.density = board.ball.density;
                fd.friction = board.ball.friction;
                fd.restitution = board.ball.restitution;
                fd.filter.categoryBits = 0x0002;  // balls only meet the board
                fd.filter.maskBits = 0x0001;
                ball->CreateFixture(&fd);
                falling.push_back({ball, 0});
            }
            contacts.landed.clear();
            world.Step(board.settings.step, 8, 3);
            for (size_t i = 0; i < falling.size();) {
                b2Body* ball = falling[i].first;
                const bool landed = std::find(contacts.landed.begin(), contacts.landed.end(),
                                              ball) != contacts.landed.end();
                if (landed || ++falling[i].second >= 1500) {
                    landedTotal += landed ? 1 : 0;
                    world.DestroyBody(ball);
                    falling[i] = falling.back();
                    falling.pop_back();
                } else {
                    ++i;
                }
            }
        }
    }
    return landedTotal;
}

void BM_DropsBareBox2D(benchmark::State& state) {
    const auto xs = Starts(1200);
    long landedTotal = 0;
    for (auto _ : state) landedTotal += DropBare(xs);
    state.counters["drops/s"] = benchmark::Counter(static_cast<double>(xs.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
    state.counters["landed"] =
        static_cast<double>(landedTotal) / static_cast<double>(state.iterations());
}

// The machine's own scaling: the bare loop on N threads at once, each with its own world and
// its own 1200 drops, as the recorder's workers run; the ratio of N threads to 1 is the most
// any parallel drop code can reach here.
void BM_BareBox2DOnEveryCore(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    const auto xs = Starts(1200);
    for (auto _ : state) {
        std::vector<std::thread> workers;
        workers.reserve(static_cast<size_t>(threads));
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&xs] { benchmark::DoNotOptimize(DropBare(xs)); });
        for (auto& w : workers) w.join();
    }
    state.counters["drops/s"] = benchmark::Counter(static_cast<double>(xs.size()) * threads,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// Each iteration also builds the game scene and tears it down, which is no part of a drop:
// drops/s counts the whole iteration, as it always has; scene_ms is what the scene's build,
// first frames, quit and teardown took of it, and play_drops/s counts the drops over the rest.
void BM_DropsThroughTheGame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int drops = 200;
    double sceneSeconds = 0, playSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto t1 = t0, t2 = t0;
        {
            engine::Scene scene;
            game::GameScene game = game::BuildGameScene(scene, Assets(), nullptr);
            scene.RunFrames(2);
            game.wallet->money = BigInt::Parse("1000000000000");  // never runs dry
            game.wallet->SaveMoney();
            game.gameManager->SelectX(3);
            scene.RunFrames(2);
            t1 = Clock::now();
            int pressed = 0;
            for (int frame = 0; pressed < drops || game.balls->ChildCount() > 0; ++frame) {
                if (pressed < drops && frame % 6 == 0) {
                    game.dropButton->Press();
                    ++pressed;
                }
                scene.Frame(1.0f / 60);
            }
            t2 = Clock::now();
            scene.Quit();
        }
        const auto t3 = Clock::now();
        sceneSeconds += std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
        playSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["drops/s"] =
        benchmark::Counter(drops, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["scene_ms"] = sceneSeconds * 1e3 / iterations;
    state.counters["play_drops/s"] = playSeconds > 0 ? drops * iterations / playSeconds : 0;
}

void BM_StepWithBallsInFlight(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    engine::Scene scene;
    game::GameScene game = game::BuildGameScene(scene, Assets(), nullptr);
    scene.Physics().SetMaxBallsPerWorld(static_cast<int>(state.range(1)));
    scene.RunFrames(2);
    game.gameManager->SelectX(6);  // 15 slots: the biggest board
    scene.RunFrames(2);
    // A multiplier-line storm: balls spread over the board's height.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(-2.0f, 2.0f), y(-3.0f, 3.0f);
    for (int i = 0; i < balls; ++i) {
        engine::GameObject& ball = scene.Instantiate(*game.ballTemplate, game.balls);
        ball.SetPosition({x(rng), y(rng), 0});
        ball.SetActive(true);
    }
    scene.Frame(0.02f);
    for (auto _ : state) {
        state.PauseTiming();
        // Keep the storm going: refill balls that landed.
        while (game.balls->ChildCount() < balls) {
            engine::GameObject& ball = scene.Instantiate(*game.ballTemplate, game.balls);
            ball.SetPosition({x(rng), 2.5f, 0});
            ball.SetActive(true);
        }
        state.ResumeTiming();
        scene.Frame(0.02f);  // one physics step and one frame of game logic
    }
    state.counters["worlds"] = scene.Physics().WorldCount();
    scene.Quit();
}

constexpr int kRecorderPass = 30000;  // RecordOptions::startsPerBoard

void BM_RecorderPass(benchmark::State& state) {
    const auto xs = Starts(kRecorderPass);
    tools::DropOptions options;
    options.jobs = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(tools::RunDrops(Board12(), xs, options));
}

void BM_QuitDuringARecorderPass(benchmark::State& state) {
    const auto xs = Starts(kRecorderPass);
    long after = 0;
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::atomic<long> ended{0};
        tools::DropOptions options;
        options.jobs = static_cast<int>(state.range(0));
        options.stop = &stop;
        options.dropsEnded = &ended;
        std::thread pass(
            [&] { benchmark::DoNotOptimize(tools::RunDrops(Board12(), xs, options)); });
        // Quit once a few groups of balls have landed: well inside the pass.
        while (ended.load() < 200) std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto asked = std::chrono::steady_clock::now();
        stop = true;
        const long atStop = ended.load();
        pass.join();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
        after += ended.load() - atStop;
    }
    state.counters["drops_after_stop"] =
        benchmark::Counter(static_cast<double>(after), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_RecorderPass)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuitDuringARecorderPass)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_DropsThroughOurPhysics)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DropsBareBox2D)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareBox2DOnEveryCore)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DropsThroughTheGame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StepWithBallsInFlight)
    ->Args({500, 100})
    ->Args({500, 100000})
    ->Args({2000, 100})
    ->Args({2000, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
