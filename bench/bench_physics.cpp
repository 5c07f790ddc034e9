// Physics cost of the board, and (with --survey) a landing survey of every slot count.
//   build/bench/bench_physics                  Google Benchmark figures
//   build/bench/bench_physics --survey [N]     N drops per slot count (default 20000)
//   build/bench/bench_physics --replay [N]     N starts alone vs. in a crowd (default 2000)
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "BenchAssets.hpp"
#include "platform/Log.hpp"
#include "platform/physics/BoardData.hpp"
#include "platform/physics/PhysicsWorld.hpp"

using engine::BoardData;
using engine::BoardPart;
using engine::PhysicsWorld;
using engine::SlotCounts;

namespace {

const BoardData& Board() {
    static const BoardData board = [] {
        auto loaded = BoardData::Load(BenchAssetFile("board/board.json"));
        if (!loaded) std::abort();
        return *loaded;
    }();
    return board;
}

float StartX(int k, int count) {
    const BoardData& b = Board();
    return b.spawn.xMin + (b.spawn.xMax - b.spawn.xMin) * (static_cast<float>(k) + 0.5f) /
                              static_cast<float>(count);
}

struct Flight {
    engine::BallHandle handle;
    bool trap = false;
    bool wall = false;
    bool upperWall = false;
};

// Balls that touched trap i at least once, per trap, for the survey.
std::vector<int> g_trapHits;

// Drops `count` balls, `batch` at a time per world, and calls `landed(k, slot, steps, trap,
// wall, upperWall)` for each; slot is -1 for a ball still in the air after `maxSteps`.
template <typename Landed>
void DropAll(int slots, int count, int batch, int maxSteps, Landed landed) {
    const BoardData& b = Board();
    const auto shapes = b.StaticShapesFor(slots);
    for (int first = 0; first < count; first += batch) {
        PhysicsWorld world(b.physics, shapes);
        const int last = std::min(count, first + batch);
        std::vector<Flight> flights(last - first);
        for (int k = first; k < last; ++k) {
            flights[k - first].handle =
                world.AddBall(b.ball, {StartX(k, count), b.spawn.y}, static_cast<uint32_t>(k));
        }
        for (int step = 1; step <= maxSteps && world.BallCount() > 0; ++step) {
            world.Step();
            for (const auto& e : world.Events()) {
                Flight& f = flights[e.ballId - first];
                if (!world.Contains(f.handle)) continue;
                const BoardPart part = BoardData::PartOf(e.otherId);
                if (part == BoardPart::Trap) {
                    if (!f.trap &&
                        BoardData::IndexOf(e.otherId) < static_cast<int>(g_trapHits.size())) {
                        ++g_trapHits[BoardData::IndexOf(e.otherId)];
                    }
                    f.trap = true;
                }
                if (part == BoardPart::Wall) {
                    f.wall = true;
                    // Walls come in pairs of pieces: even indices are the long upper ones.
                    if (BoardData::IndexOf(e.otherId) % 2 == 0) f.upperWall = true;
                }
                if (part == BoardPart::Slot) {
                    landed(static_cast<int>(e.ballId), BoardData::IndexOf(e.otherId), step, f.trap,
                           f.wall, f.upperWall);
                    world.RemoveBall(f.handle);
                }
            }
        }
        for (size_t i = 0; i < flights.size(); ++i) {
            if (world.Contains(flights[i].handle)) {
                landed(first + static_cast<int>(i), -1, maxSteps, flights[i].trap, flights[i].wall,
                       flights[i].upperWall);
            }
        }
    }
}

int Survey(int count) {
    const BoardData& b = Board();
    const float dt = b.physics.step;
    fmt::print("Landing survey: {} drops per slot count, start x uniform in [{}, {}]\n", count,
               b.spawn.xMin, b.spawn.xMax);
    for (int n = SlotCounts::kMin; n <= SlotCounts::kMax; ++n) {
        std::vector<int> histogram(n, 0);
        int stuck = 0, traps = 0, walls = 0, upperWalls = 0, landedCount = 0;
        double sum = 0.0;
        g_trapHits.assign(b.traps[SlotCounts::Index(n)].size(), 0);
        int minSteps = 1 << 30, maxSteps = 0;
        DropAll(n, count, 100, static_cast<int>(20.0f / dt),
                [&](int, int slot, int steps, bool trap, bool wall, bool upperWall) {
                    traps += trap;
                    walls += wall;
                    upperWalls += upperWall;
                    if (slot < 0) {
                        ++stuck;
                        return;
                    }
                    ++landedCount;
                    ++histogram[slot];
                    sum += steps;
                    minSteps = std::min(minSteps, steps);
                    maxSteps = std::max(maxSteps, steps);
                });
        fmt::print(
            "{:2} slots: drop time mean {:.2f} s, min {:.2f} s, max {:.2f} s; stuck {}; "
            "hit a trap {:.2f}%; touched a wall {:.2f}% (an upper piece {:.2f}%)\n",
            n, landedCount ? sum / landedCount * dt : 0.0, minSteps * dt, maxSteps * dt, stuck,
            100.0 * traps / count, 100.0 * walls / count, 100.0 * upperWalls / count);
        fmt::print("          slots 0..{}: {}\n", n - 1, fmt::join(histogram, " "));
        fmt::print("          first hits per trap: {}\n", fmt::join(g_trapHits, " "));
        g_trapHits.clear();
    }
    return 0;
}

struct Replay {
    int slot = -1;
    int steps = 0;
    uint32_t x = 0, y = 0;
    bool upperWall = false;
    bool operator==(const Replay& o) const {
        return slot == o.slot && steps == o.steps && x == o.x && y == o.y;
    }
};

// Each start alone in a fresh world, then all of them again, one per step, in one world that
// keeps about 250 other balls in flight. Counts the landings that differ in slot, step or the
// bits of the last position before the landing step. (In the landing step itself a ball can touch
// the slot and a divider at once; Box2D may then solve the two in either order, so that final
// position can differ in its last bits. The ball is gone after it anyway.)
int ReplayCheck(int count) {
    const BoardData& b = Board();
    fmt::print("Replay check: {} starts per slot count, alone vs. in one crowded world\n", count);
    for (int n = SlotCounts::kMin; n <= SlotCounts::kMax; ++n) {
        const auto shapes = b.StaticShapesFor(n);
        std::vector<Replay> alone(count), crowd(count);
        auto record = [&](engine::Vec2f p, int slot, int steps, Replay& out) {
            out.slot = slot;
            out.steps = steps;
            std::memcpy(&out.x, &p.x, 4);
            std::memcpy(&out.y, &p.y, 4);
        };
        for (int k = 0; k < count; ++k) {
            PhysicsWorld world(b.physics, shapes);
            const auto h = world.AddBall(b.ball, {StartX(k, count), b.spawn.y}, 0);
            for (int step = 1; step <= 1000 && alone[k].slot < 0; ++step) {
                const engine::Vec2f before = world.Position(h);
                world.Step();
                for (const auto& e : world.Events()) {
                    if (BoardData::PartOf(e.otherId) == BoardPart::Wall &&
                        BoardData::IndexOf(e.otherId) % 2 == 0) {
                        alone[k].upperWall = true;
                    }
                    if (BoardData::PartOf(e.otherId) == BoardPart::Slot && alone[k].slot < 0) {
                        record(before, BoardData::IndexOf(e.otherId), step, alone[k]);
                    }
                }
            }
        }
        PhysicsWorld world(b.physics, shapes);
        std::mt19937 random(n);
        std::uniform_real_distribution<float> noiseX(b.spawn.xMin, b.spawn.xMax);
        struct InFlight {
            engine::BallHandle handle;
            int start;
            engine::Vec2f before;
        };
        std::vector<InFlight> flights;  // by ball id: tests first, then noise
        flights.resize(count);
        int added = 0, maxBalls = 0;
        for (int step = 0; added < count || world.BallCount() > 0; ++step) {
            for (int i = 0; i < 2; ++i) {  // noise keeps coming until the last test ball is down
                if (added < count || step < 20000) {
                    flights.push_back({world.AddBall(b.ball, {noiseX(random), b.spawn.y},
                                                     static_cast<uint32_t>(flights.size())),
                                       step,
                                       {}});
                }
            }
            if (step >= 150 && added < count) {
                flights[added] = {world.AddBall(b.ball, {StartX(added, count), b.spawn.y},
                                                static_cast<uint32_t>(added)),
                                  step,
                                  {}};
                ++added;
            }
            maxBalls = std::max(maxBalls, world.BallCount());
            for (int k = 0; k < added; ++k) flights[k].before = world.Position(flights[k].handle);
            world.Step();
            for (const auto& e : world.Events()) {
                InFlight& f = flights[e.ballId];
                if (!world.Contains(f.handle) || BoardData::PartOf(e.otherId) != BoardPart::Slot)
                    continue;
                if (e.ballId < static_cast<uint32_t>(count)) {
                    record(f.before, BoardData::IndexOf(e.otherId), step + 1 - f.start,
                           crowd[e.ballId]);
                }
                world.RemoveBall(f.handle);
            }
            for (InFlight& f : flights) {
                if (world.Contains(f.handle) && step + 1 - f.start >= 1000)
                    world.RemoveBall(f.handle);
            }
            if (added >= count) {
                bool testsDown = true;
                for (int k = 0; k < count; ++k)
                    testsDown = testsDown && !world.Contains(flights[k].handle);
                if (testsDown) break;
            }
        }
        int differ = 0, differWall = 0, wall = 0;
        for (int k = 0; k < count; ++k) {
            wall += alone[k].upperWall;
            if (!(alone[k] == crowd[k])) {
                if (std::getenv("PINFALL_REPLAY_DETAIL")) {
                    fmt::print(
                        "   start {}: alone slot {} step {} bits {:08x},{:08x}; crowd slot {} step "
                        "{} bits {:08x},{:08x}\n",
                        StartX(k, count), alone[k].slot, alone[k].steps, alone[k].x, alone[k].y,
                        crowd[k].slot, crowd[k].steps, crowd[k].x, crowd[k].y);
                }
                ++differ;
                differWall += alone[k].upperWall;
            }
        }
        fmt::print(
            "{:2} slots: {} of {} differ ({} of them touched an upper wall piece; {} starts did); "
            "up to {} balls in the world\n",
            n, differ, count, differWall, wall, maxBalls);
    }
    return 0;
}

// Bare drops from spawn to landing on one core: one ball per world, or 100 balls sharing a world
// (as the recorder runs them).
void BM_Drops(benchmark::State& state) {
    const int slots = static_cast<int>(state.range(0));
    const int batch = static_cast<int>(state.range(1));
    int64_t drops = 0;
    for (auto _ : state) {
        DropAll(slots, batch, batch, 1000, [](int, int, int, bool, bool, bool) {});
        drops += batch;
    }
    state.counters["drops/s"] =
        benchmark::Counter(static_cast<double>(drops), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Drops)->Args({9, 1})->Args({15, 1})->Args({9, 100})->Args({15, 100})->Unit(
    benchmark::kMillisecond);

// One world with n balls in flight (replaced as they land), one step.
void BM_StepOneWorld(benchmark::State& state) {
    const BoardData& b = Board();
    const int balls = static_cast<int>(state.range(0));
    const int perWorld = static_cast<int>(state.range(1));
    const auto shapes = b.StaticShapesFor(15);
    std::vector<std::unique_ptr<PhysicsWorld>> worlds;
    std::vector<std::vector<engine::BallHandle>> handles;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> startX(b.spawn.xMin, b.spawn.xMax);
    for (int placed = 0; placed < balls; placed += perWorld) {
        worlds.push_back(std::make_unique<PhysicsWorld>(b.physics, shapes));
        handles.emplace_back();
    }
    // Spread the balls over the board height: add them a few per step while stepping.
    uint32_t id = 0;
    for (int warm = 0; warm < 200; ++warm) {
        for (size_t w = 0; w < worlds.size(); ++w) {
            const int wanted = std::min(perWorld, balls - static_cast<int>(w) * perWorld);
            if (static_cast<int>(handles[w].size()) < wanted && warm % 2 == 0) {
                for (int i = 0;
                     i < std::max(1, wanted / 100) && static_cast<int>(handles[w].size()) < wanted;
                     ++i) {
                    handles[w].push_back(
                        worlds[w]->AddBall(b.ball, {startX(random), b.spawn.y}, id++));
                }
            }
            worlds[w]->Step();
        }
    }
    for (auto _ : state) {
        for (auto& world : worlds) world->Step();
        state.PauseTiming();
        // Landed balls start again from the top so the count stays the same.
        for (size_t w = 0; w < worlds.size(); ++w) {
            for (auto& h : handles[w]) {
                if (worlds[w]->Position(h).y < b.SlotRowY(15) + 0.15f) {
                    worlds[w]->RemoveBall(h);
                    h = worlds[w]->AddBall(b.ball, {startX(random), b.spawn.y}, id++);
                }
            }
        }
        state.ResumeTiming();
    }
    state.counters["balls"] = balls;
    state.counters["worlds"] = static_cast<double>(worlds.size());
}
BENCHMARK(BM_StepOneWorld)
    ->Args({100, 100})
    ->Args({500, 500})
    ->Args({2000, 2000})
    ->Args({500, 100})
    ->Args({2000, 100})
    ->Unit(benchmark::kMillisecond);

void BM_CreateWorld(benchmark::State& state) {
    const BoardData& b = Board();
    const auto shapes = b.StaticShapesFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PhysicsWorld world(b.physics, shapes);
        benchmark::DoNotOptimize(world.ShapeCount());
    }
}
BENCHMARK(BM_CreateWorld)->Arg(9)->Arg(15)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    PhysicsWorld::WarmUp();
    if (argc >= 2 && std::strcmp(argv[1], "--replay") == 0) {
        return ReplayCheck(argc >= 3 ? std::atoi(argv[2]) : 2000);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--survey") == 0) {
        return Survey(argc >= 3 ? std::atoi(argv[2]) : 20000);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
