#pragma once

#include <vector>

#include "platform/audio/RecipeReader.hpp"

namespace engine {

/// Turns one recipe into raw samples by its "type": "tone", "pluck", "noise", "layers"
/// (several recipes summed, each with "gain" and "delay") or "sequence" (the music loop).
class RecipeRenderer {
public:
    /// Samples at the mixer rate, not yet brought to the clip's level. Throws RecipeError.
    static std::vector<float> Render(const RecipeReader& recipe);
    /// One note of an instrument (a "tone" or "pluck" recipe) at `hz`, held `holdSeconds`.
    static std::vector<float> RenderNote(const RecipeReader& instrument, double hz,
                                         double holdSeconds);
};

}  // namespace engine
