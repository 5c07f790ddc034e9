#pragma once

#include <vector>

#include "platform/audio/RecipeReader.hpp"

namespace engine {

/// The background music: a few bars of tracks (pad chords, an arpeggio, a bass) laid on a
/// step grid and rendered into one loop. Notes ringing past the end are folded back onto
/// the start, so the loop's last sample runs straight into its first.
///
/// Recipe: {"tempo": bpm, "beats_per_bar": 4, "bars": 4, "tracks": [{"instrument": <tone or
/// pluck recipe>, "gain": 0.3, "step_beats": 0.5, "hold_beats": 0.4, "start_beat": 0,
/// "steps": ["C4", "E4", null, ["C3", "G3"], 60, ...]}]}. A step is a note name, a MIDI
/// number, a list of them (a chord) or null / "-" (a rest).
class MusicSequencer {
public:
    static std::vector<float> Render(const RecipeReader& recipe);
    /// Frequency in Hz of a note name ("A4" = 440, "F#3", "Bb2") or a MIDI number;
    /// throws RecipeError naming `where` for anything else.
    static double NoteFrequency(const nlohmann::json& note, const RecipeReader& where);
};

}  // namespace engine
