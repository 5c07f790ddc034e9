// The balance simulator on the shipped 13-slot tables, low risk, a wallet that never runs dry:
//   BM_SimulateFaithful   drops/s of the simulator component (the same deals for the same seed)
//   BM_SimulateFast       drops/s of `simulate --fast` (the same distribution, integer payouts)
// Prints figures; asserts nothing.
#include <benchmark/benchmark.h>

#include "BenchAssets.hpp"

#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "tools/Simulator.hpp"
#if __has_include("tools/FastSimulation.hpp")
#include "tools/FastSimulation.hpp"
#define PINFALL_HAS_FAST_SIMULATION 1
#endif

namespace {

const game::GameAssets& Assets() { return BenchAssets("pinfall-bench-simulate"); }

void BM_SimulateFaithful(benchmark::State& state) {
    const int drops = static_cast<int>(state.range(0));
    engine::Random::Seed(1);
    engine::Random31::SeedFresh(1);  // as `pinfall simulate` runs it: every run has a seed
    for (auto _ : state) {
        engine::Scene scene;
        auto& object = scene.CreateObject("Simulator");
        object.SetActive(false);  // driven here, not by its timed routine
        auto& sim = object.AddComponent<Simulator>();
        sim.row = 12;
        sim.low.assign(Assets().tables[0].begin(), Assets().tables[0].end());
        sim.defaultGameDifficulty = Assets().defaultGameDifficulty;
        sim.startCurrency = 2000000000;
        sim.buyCoin = 1;
        sim.calculateCount = drops;
        sim.RemoteLoad();
        sim.lowCurrency = BigInt(sim.startCurrency);
        const engine::Log::QuietInfo quiet;
        sim.LowCalculate();
        benchmark::DoNotOptimize(sim.lowCurrency);
    }
    state.counters["drops/s"] =
        benchmark::Counter(drops, benchmark::Counter::kIsIterationInvariantRate);
}

#ifdef PINFALL_HAS_FAST_SIMULATION
void BM_SimulateFast(benchmark::State& state) {
    const auto table =
        *tools::SimulatedTable::FromText(Assets().tables[0][4], Assets().defaultGameDifficulty);
    const int64_t drops = state.range(0);
    uint64_t seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(tools::FastSimulation::Run(
            table, 5, Assets().defaultGameDifficulty, 2000000000, 1, drops, seed++));
    state.counters["drops/s"] = benchmark::Counter(static_cast<double>(drops),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SimulateFast)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

BENCHMARK(BM_SimulateFaithful)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_MAIN();
