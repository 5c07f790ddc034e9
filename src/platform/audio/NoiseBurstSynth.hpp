#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/Envelope.hpp"
#include "platform/audio/RecipeReader.hpp"

namespace engine {

/// A burst of band-limited noise (one-pole high-pass then low-pass) under an envelope:
/// the short "tk" of a button press.
struct NoiseBurstSynth {
    double duration = 0.02;   ///< seconds held before the release
    double lowpass = 8000.0;  ///< Hz
    double highpass = 500.0;  ///< Hz
    std::uint32_t seed = 3;
    Envelope envelope;

    /// Reads {"duration", "lowpass", "highpass", "seed", "envelope": {...}}.
    static NoiseBurstSynth FromRecipe(const RecipeReader& recipe);
    std::vector<float> Render() const;
};

}  // namespace engine
