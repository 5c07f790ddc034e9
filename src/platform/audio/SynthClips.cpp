/*
 * Turns a file of recipes into named clips: the text is read, parsed, and each entry rendered and
 * scaled on its own, so one bad recipe silences only its own sound. Load and FromRecipes log what
 * goes wrong; StandIns walks the same names without logging or synthesizing. Its map can be handed
 * out early and later receive the real clips through Fill, which keeps the existing entries in
 * place.
 */
#include "platform/audio/SynthClips.hpp"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "platform/JsonFile.hpp"
#include "platform/Log.hpp"
#include "platform/audio/RecipeReader.hpp"
#include "platform/audio/RecipeRenderer.hpp"

namespace engine {
namespace {

constexpr double kDefaultLevel = 0.7;
constexpr double kHighestLevel = 0.99;

SynthClips::ClipMap AllSilent(const std::vector<std::string>& names) {
    SynthClips::ClipMap clips;
    for (const std::string& name : names) clips.emplace(name, AudioClip::Silent(name));
    return clips;
}

}  // namespace

const std::vector<std::string>& SynthClips::GameClipNames() {
    static const std::vector<std::string> names{"click", "tick", "pluck", "music"};
    return names;
}

SynthClips::ClipMap SynthClips::Load(const std::string& path,
                                     const std::vector<std::string>& required) {
    std::string problem;
    const auto text = JsonFile::ReadText(path, problem);
    if (!text) {
        Log::Error(fmt::format("Audio: cannot read sound recipes {} ({}); all sounds are silent",
                               path, problem));
        return AllSilent(required);
    }
    const auto parsed = JsonFile::Parse(*text, problem);
    // A failed parse becomes a JSON null, which is not an object, so it shares the branch below
    // with a file whose root is of the wrong kind.
    const nlohmann::json recipes = parsed ? *parsed : nlohmann::json();
    if (!recipes.is_object()) {
        Log::Error(fmt::format(
            "Audio: sound recipes {} are not a JSON object of recipes; all sounds are silent",
            path));
        return AllSilent(required);
    }
    return FromRecipes(recipes, path, required);
}

SynthClips::ClipMap SynthClips::StandIns(const std::string& path,
                                         const std::vector<std::string>& required) {
    ClipMap clips = AllSilent(required);
    std::string problem;
    const auto text = JsonFile::ReadText(path, problem);
    const auto parsed = text ? JsonFile::Parse(*text, problem) : std::nullopt;
    if (parsed && parsed->is_object())
        for (const auto& [name, recipe] : parsed->items())
            if (!name.empty() && name[0] != '_') clips.try_emplace(name, AudioClip::Silent(name));
    return clips;
}

void SynthClips::Fill(ClipMap& into, ClipMap&& made) {
    for (auto& [name, clip] : made) {
        // Assigning into the existing entry keeps its address, which erasing and inserting again
        // would not. Adding a new name is harmless to the others, since a std::map does not move
        // its elements.
        if (auto it = into.find(name); it != into.end())
            it->second = std::move(clip);
        else
            into.emplace(name, std::move(clip));
    }
}

SynthClips::ClipMap SynthClips::FromRecipes(const nlohmann::json& recipes, std::string_view origin,
                                            const std::vector<std::string>& required) {
    if (!recipes.is_object()) {
        Log::Error(fmt::format(
            "Audio: sound recipes {} are not a JSON object of recipes; all sounds are silent",
            origin));
        return AllSilent(required);
    }
    ClipMap clips;
    for (const auto& [name, recipe] : recipes.items()) {
        if (name.empty() || name[0] == '_') continue;
        clips.emplace(name, Synthesize(name, recipe, origin));
    }
    // Runs after the recipes: one that failed already has its silent clip under its name, so it is
    // not reported a second time as missing.
    for (const std::string& name : required) {
        if (clips.contains(name)) continue;
        Log::Error(
            fmt::format("Audio: sound '{}' is missing from {}; it plays silent", name, origin));
        clips.emplace(name, AudioClip::Silent(name));
    }
    return clips;
}

AudioClip SynthClips::Synthesize(const std::string& name, const nlohmann::json& recipe,
                                 std::string_view origin) {
    try {
        const RecipeReader reader(recipe, "");
        const double level = reader.Number("level", kDefaultLevel, 0.001, kHighestLevel);
        std::vector<float> samples = RecipeRenderer::Render(reader);
        float peak = 0.0f;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        // Thrown to the handler below, like any other recipe problem. It also keeps a zero or tiny
        // peak out of the division that follows.
        if (!(peak > 1e-6f)) throw RecipeError("synthesizes only silence");
        // Raises quiet clips as well as lowering loud ones: with level 0.7, a peak of 0.35 gives a
        // scale of 2 and a peak of 1.4 gives 0.5.
        const auto scale = static_cast<float>(level / peak);
        for (float& s : samples) s *= scale;
        return AudioClip(name, std::move(samples));
    } catch (const RecipeError& problem) {
        Log::Error(fmt::format("Audio: sound '{}' in {}: {}; it plays silent", name, origin,
                               problem.what()));
    } catch (const nlohmann::json::exception& problem) {
        Log::Error(fmt::format("Audio: sound '{}' in {}: {}; it plays silent", name, origin,
                               problem.what()));
    } catch (const std::bad_alloc&) {
        Log::Error(
            fmt::format("Audio: sound '{}' in {} is too big; it plays silent", name, origin));
    }
    return AudioClip::Silent(name);
}

}  // namespace engine
