#pragma once

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.hpp"

namespace engine {

/// The game's sounds, synthesized at start from recipes kept as data (assets/audio/
/// sounds.json): {"click": {"type": "layers", ...}, "pluck": {"type": "pluck", ...}, ...}.
/// Each recipe may give "level", the clip's peak after synthesis (default 0.7, below 1).
/// Keys starting with '_' are notes for people and are skipped.
///
/// Nothing here fails the game: a missing or broken file, or a bad recipe, costs one error
/// line and that sound becomes a short silence.
class SynthClips {
public:
    using ClipMap = std::map<std::string, AudioClip, std::less<>>;

    /// The sounds the game asks for by name.
    static const std::vector<std::string>& GameClipNames();

    /// Every recipe in the file, plus silence for any of `required` it lacks.
    static ClipMap Load(const std::string& path,
                        const std::vector<std::string>& required = GameClipNames());
    /// The same from recipes already parsed; `origin` names them in log lines.
    static ClipMap FromRecipes(const nlohmann::json& recipes, std::string_view origin,
                               const std::vector<std::string>& required = GameClipNames());
    /// A short silence under the name of every sound in the file and of `required`, without a
    /// word about a broken file (Load says it): the scene is wired to these while the real sounds
    /// are synthesized on another thread, then Fill puts them in place.
    static ClipMap StandIns(const std::string& path,
                            const std::vector<std::string>& required = GameClipNames());
    /// Moves every clip of `made` into the clip of the same name in `into` (added when missing),
    /// so pointers into `into` stay valid and now play the real sound. Never while a sound
    /// device mixes from `into`.
    static void Fill(ClipMap& into, ClipMap&& made);
    /// One clip from one recipe; on a bad recipe logs one error and returns silence.
    static AudioClip Synthesize(const std::string& name, const nlohmann::json& recipe,
                                std::string_view origin);
};

}  // namespace engine
