#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/RecipeReader.hpp"

namespace engine {

/// A plucked string (Karplus-Strong): a burst of softened noise circulates in a delay line
/// one period long and loses its highs on every pass. The landing sound is one; the mixer
/// replays it faster or slower for each slot.
struct PluckSynth {
    double frequency = 440.0;  ///< Hz
    double duration = 1.0;     ///< seconds, release included
    double damping = 0.996;    ///< gain kept on each pass round the string
    double brightness = 0.5;   ///< 0 dull felt to 1 bright wire
    double attack = 0.001;     ///< seconds of fade-in, takes the edge off the pick
    double release = 0.05;     ///< seconds of fade-out at the end
    std::uint32_t seed = 7;

    /// Reads {"frequency", "duration", "damping", "brightness", "attack", "release", "seed"}.
    static PluckSynth FromRecipe(const RecipeReader& recipe);
    void Retune(double hz, double holdSeconds);
    std::vector<float> Render() const;
};

}  // namespace engine
