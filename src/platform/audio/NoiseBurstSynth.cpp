/*
 * Renders a burst of noise: white noise runs through a high-pass, then a low-pass, and is shaped
 * by the envelope. FromRecipe fills in the settings and Render uses them without changing them.
 */
#include "platform/audio/NoiseBurstSynth.hpp"

#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SynthNoise.hpp"

namespace engine {
namespace {

double OnePoleCoefficient(double hz) {
    // The share of the gap to its input that a one-pole filter closes per sample: about 0.12 at
    // 1000 Hz, and 0 at 0 Hz.
    return 1.0 - std::exp(-2.0 * std::numbers::pi * hz / AudioClip::kSampleRate);
}

}  // namespace

NoiseBurstSynth NoiseBurstSynth::FromRecipe(const RecipeReader& recipe) {
    NoiseBurstSynth burst;
    burst.duration = recipe.Number("duration", burst.duration, 0.0, 60.0);
    burst.lowpass = recipe.Number("lowpass", burst.lowpass, 20.0, 24000.0);
    burst.highpass = recipe.Number("highpass", burst.highpass, 0.0, 20000.0);
    burst.seed = static_cast<std::uint32_t>(recipe.Integer("seed", 3, 0, 1 << 30));
    burst.envelope = Envelope::FromRecipe(recipe.Child("envelope"));
    return burst;
}

std::vector<float> NoiseBurstSynth::Render() const {
    const double rate = AudioClip::kSampleRate;
    // Length includes the release, so the buffer holds the whole fade.
    const auto frames = static_cast<std::size_t>(std::ceil(envelope.Length(duration) * rate));
    std::vector<float> out(frames, 0.0f);
    SynthNoise white(seed);
    const double lowCoefficient = OnePoleCoefficient(lowpass);
    const double highCoefficient = OnePoleCoefficient(highpass);
    double rumble = 0.0;  // what the high-pass takes away
    double low = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double x = white.Next();
        // Follows the slow part of the noise, which the next line subtracts. With highpass 0 it
        // stays at 0 and nothing is removed.
        rumble += highCoefficient * (x - rumble);
        low += lowCoefficient * ((x - rumble) - low);
        out[i] = static_cast<float>(low * envelope.Gain(static_cast<double>(i) / rate, duration));
    }
    return out;
}

}  // namespace engine
