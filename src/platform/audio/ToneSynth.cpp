/*
 * Renders a note sample by sample: each partial keeps its own running phase, their sum is mixed
 * with noise, and the envelope shapes the result. FromRecipe fills the fields, Retune may then
 * move the note, and Render reads them without changing them, so the same settings give the same
 * samples again.
 */
#include "platform/audio/ToneSynth.hpp"

#include <cmath>
#include <numbers>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SynthNoise.hpp"

namespace engine {
namespace {

double Oscillator(ToneSynth::Wave wave, double phase) {
    if (wave == ToneSynth::Wave::Sine) return std::sin(2.0 * std::numbers::pi * phase);
    // Triangle starting at 0 and rising, like the sine, so notes begin without a step.
    const double p = phase + 0.25;
    // Phase counts cycles, not radians. Phase 0 gives 0, 0.25 gives 1, 0.5 gives 0 and 0.75 gives
    // -1.
    return 1.0 - 4.0 * std::abs(p - std::floor(p) - 0.5);
}

}  // namespace

ToneSynth ToneSynth::FromRecipe(const RecipeReader& recipe) {
    ToneSynth tone;
    const std::string wave = recipe.Text("wave", "sine");
    if (wave == "sine") {
        tone.wave = Wave::Sine;
    } else if (wave == "triangle") {
        tone.wave = Wave::Triangle;
    } else {
        throw recipe.Problem("wave", "must be \"sine\" or \"triangle\"");
    }
    tone.frequency = recipe.Number("frequency", tone.frequency, 20.0, 20000.0);
    // Falls back to the frequency just read, so this line must follow it; a recipe without an end
    // frequency then has no glide.
    tone.frequencyEnd = recipe.Number("frequency_end", tone.frequency, 20.0, 20000.0);
    tone.sweep = recipe.Number("sweep", 0.0, 0.0, 60.0);
    tone.duration = recipe.Number("duration", tone.duration, 0.0, 60.0);
    tone.noise = recipe.Number("noise", 0.0, 0.0, 1.0);
    tone.seed = static_cast<std::uint32_t>(recipe.Integer("seed", 1, 0, 1 << 30));
    if (recipe.Has("partials")) {
        // Drops the default single partial, which would otherwise sound along with the listed
        // ones.
        tone.partials.clear();
        for (const auto& entry : recipe.Array("partials")) {
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number() ||
                !entry[1].is_number() || entry[0].get<double>() <= 0.0 ||
                entry[0].get<double>() > 64.0) {
                throw recipe.Problem("partials", "must hold [ratio, gain] pairs, ratio 0 to 64");
            }
            tone.partials.push_back({entry[0].get<double>(), entry[1].get<double>()});
        }
    }
    tone.envelope = Envelope::FromRecipe(recipe.Child("envelope"));
    return tone;
}

void ToneSynth::Retune(double hz, double holdSeconds) {
    // Must come before frequency is overwritten. A glide from 440 to 880 retuned to 220 ends at
    // 220 * 880 / 440 = 440.
    frequencyEnd = hz * frequencyEnd / frequency;
    frequency = hz;
    duration = holdSeconds;
}

std::vector<float> ToneSynth::Render() const {
    const double rate = AudioClip::kSampleRate;
    const auto frames = static_cast<std::size_t>(std::ceil(envelope.Length(duration) * rate));
    std::vector<float> out(frames, 0.0f);
    const double glide = sweep > 0.0 ? sweep : duration;
    const double glideRatio = frequencyEnd / frequency;
    std::vector<double> phases(partials.size(), 0.0);
    SynthNoise white(seed);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double hz = frequency;
        if (glideRatio != 1.0) {
            // Equal times give equal pitch ratios: from 440 to 880, the halfway point is about 622
            // Hz. After the glide the end pitch holds, and with no glide time at all it applies
            // from the first sample.
            hz *= std::pow(glideRatio, glide > 0.0 ? std::min(t / glide, 1.0) : 1.0);
        }
        double sample = 0.0;
        for (std::size_t k = 0; k < partials.size(); ++k) {
            sample += partials[k].gain * Oscillator(wave, phases[k]);
            // Adding up small steps keeps the wave continuous while the pitch moves; computing the
            // phase from t and the current pitch would make it jump.
            phases[k] += hz * partials[k].ratio / rate;
            phases[k] -= std::floor(phases[k]);
        }
        if (noise > 0.0) sample = sample * (1.0 - noise) + noise * white.Next();
        out[i] = static_cast<float>(sample * envelope.Gain(t, duration));
    }
    return out;
}

}  // namespace engine
