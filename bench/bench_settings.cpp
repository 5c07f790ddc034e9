// Cost of what the game keeps: a balance saved after every landing, settings read each frame.
//   BM_SaveAfterALanding   one SetString of the balance and Save() (one SQLite transaction)
//   BM_GetInt              a stored integer read (from memory, no query)
//   BM_TuningLookup        a tuning value by key
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/kit/RemoteTuning.hpp"
#include "platform/SettingsStore.hpp"

namespace {

std::filesystem::path Folder() {
    auto dir = std::filesystem::temp_directory_path() / "pinfall-bench-settings";
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_SaveAfterALanding(benchmark::State& state) {
    engine::SettingsStore store(Folder() / "settings.db");
    long long money = 10000;
    for (auto _ : state) {
        store.SetString("Money", std::to_string(money++));
        benchmark::DoNotOptimize(store.Save());
    }
}

void BM_GetInt(benchmark::State& state) {
    engine::SettingsStore store(Folder() / "settings.db");
    store.SetInt("SoundKey", 1);
    store.Save();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("SoundKey", 0));
}

void BM_TuningLookup(benchmark::State& state) {
    engine::RemoteTuning::SetValuesForTest({{"low_percantage", 5}});
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::RemoteTuning::GetInt("low_percantage", 0));
}

}  // namespace

BENCHMARK(BM_SaveAfterALanding)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetInt);
BENCHMARK(BM_TuningLookup);
BENCHMARK_MAIN();
