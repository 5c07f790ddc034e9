#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Envelope.hpp"
#include "platform/audio/RecipeReader.hpp"

namespace engine {

/// An oscillator note: sine or triangle partials, an optional exponential pitch glide and
/// a touch of noise, shaped by an envelope. Clicks, ticks and the music's pads are tones.
struct ToneSynth {
    enum class Wave { Sine, Triangle };
    struct Partial {
        double ratio = 1.0;  ///< of the note's frequency
        double gain = 1.0;
    };

    Wave wave = Wave::Sine;
    double frequency = 440.0;     ///< Hz at the start
    double frequencyEnd = 440.0;  ///< Hz after `sweep` seconds (same as frequency: no glide)
    double sweep = 0.0;           ///< seconds of glide; 0 means over the whole held time
    double duration = 0.2;        ///< seconds held before the release
    double noise = 0.0;           ///< white noise mixed under the envelope, 0..1
    std::uint32_t seed = 1;
    std::vector<Partial> partials{Partial{}};
    Envelope envelope;

    /// Reads {"wave", "frequency", "frequency_end", "sweep", "duration", "noise", "seed",
    /// "partials": [[ratio, gain], ...], "envelope": {...}}.
    static ToneSynth FromRecipe(const RecipeReader& recipe);
    /// The same instrument on another note: the glide keeps its ratio.
    void Retune(double hz, double holdSeconds);
    std::vector<float> Render() const;
};

}  // namespace engine
