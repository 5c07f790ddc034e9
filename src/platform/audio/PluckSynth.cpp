#include "platform/audio/PluckSynth.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SynthNoise.hpp"

namespace engine {

PluckSynth PluckSynth::FromRecipe(const RecipeReader& recipe) {
    PluckSynth pluck;
    pluck.frequency = recipe.Number("frequency", pluck.frequency, 20.0, 8000.0);
    pluck.duration = recipe.Number("duration", pluck.duration, 0.001, 60.0);
    pluck.damping = recipe.Number("damping", pluck.damping, 0.5, 1.0);
    pluck.brightness = recipe.Number("brightness", pluck.brightness, 0.0, 1.0);
    pluck.attack = recipe.Number("attack", pluck.attack, 0.0, 1.0);
    pluck.release = recipe.Number("release", pluck.release, 0.0, 5.0);
    pluck.seed = static_cast<std::uint32_t>(recipe.Integer("seed", 7, 0, 1 << 30));
    return pluck;
}

void PluckSynth::Retune(double hz, double holdSeconds) {
    frequency = hz;
    duration = holdSeconds + release;
}

std::vector<float> PluckSynth::Render() const {
    const double rate = AudioClip::kSampleRate;
    const auto frames = static_cast<std::size_t>(std::ceil(duration * rate));
    // The two-tap average delays by half a sample, so the line is half a sample shorter.
    const auto period = static_cast<std::size_t>(std::max(2.0, std::round(rate / frequency - 0.5)));

    // The pick: noise through a one-pole low-pass (softer for dull strings), without DC so
    // the string does not drift off zero while it rings.
    std::vector<float> line(period);
    SynthNoise white(seed);
    const double smoothing = 0.15 + 0.85 * brightness;
    double low = 0.0;
    double mean = 0.0;
    for (float& sample : line) {
        low += smoothing * (white.Next() - low);
        sample = static_cast<float>(low);
        mean += low;
    }
    mean /= static_cast<double>(period);
    for (float& sample : line) sample = static_cast<float>(sample - mean);

    // 0.5 is the classic averaging loop; leaning on one tap keeps more highs.
    const double lean = 0.5 - 0.4 * brightness;
    std::vector<float> out(frames, 0.0f);
    std::size_t at = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t next = at + 1 == period ? 0 : at + 1;
        const double current = line[at];
        out[i] = static_cast<float>(current);
        line[at] = static_cast<float>(damping * ((1.0 - lean) * current + lean * line[next]));
        at = next;
    }

    const auto attackFrames = static_cast<std::size_t>(attack * rate);
    const auto releaseFrames = std::min(frames, static_cast<std::size_t>(release * rate));
    for (std::size_t i = 0; i < std::min(attackFrames, frames); ++i) {
        out[i] *= static_cast<float>(i) / static_cast<float>(attackFrames);
    }
    for (std::size_t i = 0; i < releaseFrames; ++i) {
        out[frames - 1 - i] *= static_cast<float>(i) / static_cast<float>(releaseFrames);
    }
    return out;
}

}  // namespace engine
