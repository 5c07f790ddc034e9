/*
 * Computes a note's gain at a given time: HeldLevel shapes attack and decay, and Gain adds the
 * release.
 */
#include "platform/audio/Envelope.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

double HeldLevel(const Envelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    if (e.decay <= 0.0) return e.sustain;
    return e.sustain + (1.0 - e.sustain) * std::exp(-(t - e.attack) / e.decay);
}

}  // namespace

Envelope Envelope::FromRecipe(const RecipeReader& recipe) {
    Envelope e;
    e.attack = recipe.Number("attack", e.attack, 0.0, 30.0);
    e.decay = recipe.Number("decay", e.decay, 0.0, 30.0);
    e.sustain = recipe.Number("sustain", e.sustain, 0.0, 1.0);
    e.release = recipe.Number("release", e.release, 0.0, 30.0);
    return e;
}

double Envelope::Gain(double t, double hold) const {
    if (t < 0.0) return 0.0;
    if (t < hold) return HeldLevel(*this, t);
    if (release <= 0.0) return 0.0;
    const double left = 1.0 - (t - hold) / release;
    // The release falls from the level reached at let-go, even mid-attack: attack 0.01, hold 0.005
    // and release 0.01 give 0.5 x 0.5 = 0.25 at t = 0.01.
    return left <= 0.0 ? 0.0 : HeldLevel(*this, hold) * left;
}

}  // namespace engine
