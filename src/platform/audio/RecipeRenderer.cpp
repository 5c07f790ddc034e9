/*
 * Picks a synthesizer by the recipe's "type", lets it read its own fields and returns the samples
 * it renders. Layers come back into Render for each part, so a layer may itself be a list of
 * layers. Notes take a separate path: the instrument is read as usual, then retuned before it
 * renders.
 */
#include "platform/audio/RecipeRenderer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/MusicSequencer.hpp"
#include "platform/audio/NoiseBurstSynth.hpp"
#include "platform/audio/PluckSynth.hpp"
#include "platform/audio/ToneSynth.hpp"

namespace engine {
namespace {

std::vector<float> RenderLayers(const RecipeReader& recipe) {
    std::vector<float> out;
    const nlohmann::json& layers = recipe.Array("layers");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const RecipeReader layer(layers[i], fmt::format("layers[{}]", i));
        // Synthesize later scales the finished sum to its level, so the gains of a top-level list
        // set only the balance between its layers.
        const double gain = layer.Number("gain", 1.0, 0.0, 16.0);
        const auto delay = static_cast<std::size_t>(
            std::round(layer.Number("delay", 0.0, 0.0, 10.0) * AudioClip::kSampleRate));
        const std::vector<float> part = RecipeRenderer::Render(layer);
        // Grows but never shrinks the mix: with 100 samples so far, a delay of 80 and a part of
        // 50, it becomes 130 long and samples 80 to 99 overlap.
        out.resize(std::max(out.size(), delay + part.size()), 0.0f);
        for (std::size_t k = 0; k < part.size(); ++k) {
            out[delay + k] += static_cast<float>(gain * part[k]);
        }
    }
    return out;
}

}  // namespace

std::vector<float> RecipeRenderer::Render(const RecipeReader& recipe) {
    if (!recipe.Has("type")) throw recipe.Problem("type", "is missing");
    const std::string type = recipe.Text("type", "");
    if (type == "tone") return ToneSynth::FromRecipe(recipe).Render();
    if (type == "pluck") return PluckSynth::FromRecipe(recipe).Render();
    if (type == "noise") return NoiseBurstSynth::FromRecipe(recipe).Render();
    if (type == "layers") return RenderLayers(recipe);
    if (type == "sequence") return MusicSequencer::Render(recipe);
    throw recipe.Problem("type", fmt::format("\"{}\" is not one of tone, pluck, noise, layers, "
                                             "sequence",
                                             type));
}

std::vector<float> RecipeRenderer::RenderNote(const RecipeReader& instrument, double hz,
                                              double holdSeconds) {
    // A missing type reads as empty text and ends at the throw below. The pitch must be above 0,
    // since both synthesizers divide by their frequency.
    const std::string type = instrument.Text("type", "");
    if (type == "tone") {
        ToneSynth tone = ToneSynth::FromRecipe(instrument);
        tone.Retune(hz, holdSeconds);
        return tone.Render();
    }
    if (type == "pluck") {
        PluckSynth pluck = PluckSynth::FromRecipe(instrument);
        pluck.Retune(hz, holdSeconds);
        return pluck.Render();
    }
    throw instrument.Problem("type", "must be \"tone\" or \"pluck\" for an instrument");
}

}  // namespace engine
