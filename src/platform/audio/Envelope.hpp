#pragma once

#include "platform/audio/RecipeReader.hpp"

namespace engine {

/// Loudness over a note's life: a linear attack from silence, an exponential fall toward
/// the sustain level (sustain 0 makes it a plain exponential decay), and a linear release
/// to exact silence once the note is let go, so no synthesized sound ends on a step.
struct Envelope {
    double attack = 0.005;  ///< seconds from 0 to full
    double decay = 0.2;     ///< seconds, time constant of the fall toward sustain
    double sustain = 0.0;   ///< level held while the note is held, 0..1
    double release = 0.01;  ///< seconds from the let-go level to 0

    /// Reads {"attack", "decay", "sustain", "release"}; missing fields keep the defaults.
    static Envelope FromRecipe(const RecipeReader& recipe);

    /// Gain at `t` seconds into a note held for `hold` seconds.
    double Gain(double t, double hold) const;
    /// How long a note held for `hold` seconds sounds, release included.
    double Length(double hold) const { return hold + release; }
};

}  // namespace engine
