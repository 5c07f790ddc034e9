// What the audio costs: the callback's mix with a crowd of landing plucks (a 512-frame
// device buffer lasts 10.7 ms) and synthesizing the game's sounds at start.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchAssets.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/SynthClips.hpp"

namespace {

void BM_MixDeviceBuffer(benchmark::State& state) {
    const engine::SynthClips::ClipMap clips =
        engine::SynthClips::Load(BenchAssetFile("audio/sounds.json"));
    const engine::AudioClip& music = clips.find("music")->second;
    const engine::AudioClip& pluck = clips.find("pluck")->second;
    engine::AudioMixer mixer;
    std::vector<float> out(static_cast<std::size_t>(engine::AudioMixer::kDeviceBufferFrames) *
                           engine::AudioMixer::kChannels);
    const auto voices = static_cast<int>(state.range(0));
    mixer.Start(&music, engine::VoiceSettings{.volume = 0.5f, .loop = true});
    int landing = 0;
    for (auto _ : state) {
        // Keep the mixer full: the plucks ring for about a second, steal when it is full.
        while (mixer.ActiveVoices() < voices) {
            const float pitch = 0.8f + 0.05f * static_cast<float>(landing++ % 17);
            mixer.Start(&pluck, engine::VoiceSettings{.pitch = pitch, .volume = 0.3f});
        }
        mixer.Mix(out.data(), engine::AudioMixer::kDeviceBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["buffer_ms"] =
        1000.0 * engine::AudioMixer::kDeviceBufferFrames / engine::AudioMixer::kSampleRate;
    state.SetItemsProcessed(state.iterations() * engine::AudioMixer::kDeviceBufferFrames);
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_SynthesizeGameSounds(benchmark::State& state) {
    const std::string path = BenchAssetFile("audio/sounds.json");
    for (auto _ : state) {
        engine::SynthClips::ClipMap clips = engine::SynthClips::Load(path);
        benchmark::DoNotOptimize(clips);
    }
}
BENCHMARK(BM_SynthesizeGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
