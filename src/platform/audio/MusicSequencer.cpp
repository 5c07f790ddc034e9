/*
 * Renders a recipe's tracks into one buffer exactly one loop long. Render fixes the loop length
 * from tempo, beats and bars, then walks each track's steps, turns each note into a frequency and
 * adds its rendered samples at the step's frame. Indexes wrap around the buffer, so a note's tail
 * sounds at the loop's start. Tracks and chords simply add up; nothing here limits the sum.
 */
#include "platform/audio/MusicSequencer.hpp"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <utility>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/RecipeRenderer.hpp"

namespace engine {
namespace {

constexpr double kLongestLoopSeconds = 120.0;

int Semitone(char letter) {
    switch (letter) {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

// "C4" is MIDI 60; returns -1 when the text is not a note.
int MidiFromName(const std::string& name) {
    if (name.empty()) return -1;
    int semitone = Semitone(name[0]);
    if (semitone < 0) return -1;
    std::size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        // A sharp or flat may leave the octave's 0 to 11 range; the sum below carries it over, so
        // Cb4 is 60 - 1 = 59.
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    const std::string octaveText = name.substr(at);
    if (octaveText.empty() || octaveText.size() > 2) return -1;
    int octave = 0;
    bool negative = false;
    for (std::size_t i = 0; i < octaveText.size(); ++i) {
        const char c = octaveText[i];
        if (i == 0 && c == '-') {
            negative = true;
        } else if (c >= '0' && c <= '9') {
            octave = octave * 10 + (c - '0');
        } else {
            return -1;
        }
    }
    if (negative) octave = -octave;
    // Octave -1 starts at MIDI 0, hence the + 1: F#3 is 12 x 4 + 6 = 54.
    const int midi = 12 * (octave + 1) + semitone;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

}  // namespace

double MusicSequencer::NoteFrequency(const nlohmann::json& note, const RecipeReader& where) {
    // Stays -1 for any other JSON type, so one range check covers wrong types, bad names and bad
    // numbers.
    int midi = -1;
    if (note.is_number_integer()) {
        midi = note.get<int>();
    } else if (note.is_string()) {
        midi = MidiFromName(note.get<std::string>());
    }
    if (midi < 0 || midi > 127) {
        throw where.Problem("steps", fmt::format("has {}, which is not a note (like \"C4\", "
                                                 "\"F#3\" or a MIDI number)",
                                                 note.dump()));
    }
    // A4 is MIDI 69 and 12 semitones double the frequency; 60 gives about 261.6 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<float> MusicSequencer::Render(const RecipeReader& recipe) {
    const double rate = AudioClip::kSampleRate;
    const double tempo = recipe.RequiredNumber("tempo", 20.0, 300.0);
    const int beatsPerBar = recipe.Integer("beats_per_bar", 4, 1, 16);
    const int bars = recipe.Integer("bars", 1, 1, 64);
    const double secondsPerBeat = 60.0 / tempo;
    const double loopSeconds = bars * beatsPerBar * secondsPerBeat;
    if (loopSeconds > kLongestLoopSeconds) {
        throw recipe.Problem("bars",
                             fmt::format("make a loop longer than {} s", kLongestLoopSeconds));
    }
    // At tempo 120, 4 bars of 4 beats last 8 s, or 384000 frames. Even a single beat at 300 is
    // 9600 frames, so the modulo below never divides by zero.
    const auto loopFrames = static_cast<std::size_t>(std::round(loopSeconds * rate));
    std::vector<float> loop(loopFrames, 0.0f);

    const nlohmann::json& tracks = recipe.Array("tracks");
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const RecipeReader track(tracks[t], fmt::format("tracks[{}]", t));
        const RecipeReader instrument = track.Child("instrument");
        const double gain = track.Number("gain", 1.0, 0.0, 16.0);
        const double stepBeats = track.Number("step_beats", 1.0, 1.0 / 64.0, 64.0);
        const double holdBeats = track.Number("hold_beats", stepBeats, 0.0, 256.0);
        const double startBeat = track.Number("start_beat", 0.0, 0.0, 1024.0);
        const nlohmann::json& steps = track.Array("steps");

        // Repeated notes are rendered once.
        std::map<double, std::vector<float>> rendered;
        auto addNote = [&](const nlohmann::json& note, std::size_t stepIndex) {
            const double hz = NoteFrequency(note, track);
            // The cache is per track because instrument and hold time are too. Equal MIDI numbers
            // give the identical double, so "C#4", "Db4" and 61 share one entry.
            auto found = rendered.find(hz);
            if (found == rendered.end()) {
                found = rendered
                            .emplace(hz, RecipeRenderer::RenderNote(instrument, hz,
                                                                    holdBeats * secondsPerBeat))
                            .first;
            }
            // Computed from the step index instead of summed up, so rounding does not build up:
            // step 3 at 0.5 beats and tempo 120 is beat 1.5, frame 36000.
            const double beat = startBeat + static_cast<double>(stepIndex) * stepBeats;
            const auto start = static_cast<std::size_t>(std::round(beat * secondsPerBeat * rate));
            const std::vector<float>& samples = found->second;
            for (std::size_t k = 0; k < samples.size(); ++k) {
                // The modulo also covers a start beyond the loop's end. In a loop of 384000
                // frames, a note starting at 380000 wraps to frame 0 at k = 4000.
                loop[(start + k) % loopFrames] += static_cast<float>(gain * samples[k]);
            }
        };
        for (std::size_t s = 0; s < steps.size(); ++s) {
            const nlohmann::json& step = steps[s];
            // A rest adds nothing but still takes up its index, so later steps keep their time.
            if (step.is_null() || step == "-") continue;
            if (step.is_array()) {
                for (const auto& note : step) addNote(note, s);
            } else {
                addNote(step, s);
            }
        }
    }
    return loop;
}

}  // namespace engine
