/*
 * Checks the sounds built from JSON recipes, from single notes up to the game's own sounds.json.
 * Recipes go through SynthClips, which returns a map of clips by name, while the pluck and tone
 * synths and the sequencer's note parser are also called directly. The signal helpers measure
 * loudness, jumps and pitch, so the tests judge what is heard instead of comparing stored samples.
 * The failure tests hold to one rule: a sound that cannot be made becomes a silent clip and a line
 * in the log, and the other sounds are unaffected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/MusicSequencer.hpp"
#include "platform/audio/PluckSynth.hpp"
#include "platform/audio/RecipeReader.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/audio/SynthClips.hpp"
#include "platform/audio/ToneSynth.hpp"
#include "support/AssetFile.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::AudioClip;
using engine::SynthClips;
using nlohmann::json;
using testing_support::AssetFile;
using testing_support::LogCapture;

// Root mean square, the average loudness, where a peak could come from a single sample. The list
// must not be empty, since the sum is divided by its size.
double Rms(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// Serves as the yardstick for loop seams: a jump from the last sample to the first is acceptable
// if the sound itself makes steps as large. Gives 0 for fewer than two samples.
float LargestStep(const std::vector<float>& samples) {
    float largest = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
    }
    return largest;
}

// A clip without frames does not pass: a silent sound must still have a length, as the mixer
// refuses to start an empty clip.
bool AllSilent(const AudioClip& clip) { return clip.FrameCount() > 0 && clip.Peak() == 0.0f; }

// The period, in samples, at which the signal best matches itself.
int StrongestPeriod(const std::vector<float>& samples, int shortest, int longest) {
    int best = shortest;
    double bestScore = -1e300;
    for (int lag = shortest; lag <= longest; ++lag) {
        double score = 0.0;
        // Multiplies the signal by a copy of itself shifted by lag, which sums highest when the
        // peaks line up. The sum is not divided by its number of terms, so longer lags have
        // slightly less to add: ten samples give eight products at lag 2 but six at lag 4. That
        // favours the true period over its multiples.
        for (std::size_t i = 0; i + lag < samples.size(); ++i)
            score += samples[i] * samples[i + lag];
        // Strictly greater, so on a tie the shorter lag is kept.
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

TEST(AudioSynthTest, TheGamesSoundsAreAudibleAndNeverClip) {
    LogCapture log;
    const SynthClips::ClipMap clips = SynthClips::Load(AssetFile("audio/sounds.json"));
    // The streamed text is evaluated only when the expectation fails, which is when there is an
    // entry for front() to return.
    EXPECT_TRUE(log.entries.empty()) << log.entries.front().text;
    for (const std::string& name : SynthClips::GameClipNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(clips.contains(name));
        const AudioClip& clip = clips.find(name)->second;
        EXPECT_EQ(clip.Name(), name);
        EXPECT_GT(clip.Peak(), 0.1f);
        EXPECT_LT(clip.Peak(), 1.0f);
        EXPECT_GT(Rms(clip.Samples()), 0.02);
    }
    // One-shots begin and end at rest: a step at either end would click.
    for (const char* name : {"click", "tick", "pluck"}) {
        const std::vector<float>& s = clips.find(name)->second.Samples();
        EXPECT_LT(std::abs(s.front()), 0.01f) << name;
        EXPECT_LT(std::abs(s.back()), 0.01f) << name;
    }
}

TEST(AudioSynthTest, TheMusicLoopsWithoutAJump) {
    const SynthClips::ClipMap clips = SynthClips::Load(AssetFile("audio/sounds.json"));
    const std::vector<float>& music = clips.find("music")->second.Samples();
    ASSERT_GT(music.size(), static_cast<std::size_t>(4 * AudioClip::kSampleRate));
    // The seam is no bigger a step than the music takes anywhere inside.
    EXPECT_LE(std::abs(music.front() - music.back()), LargestStep(music));
    // A fixed bound on top of the relative one, which alone would allow a large seam in music that
    // has large steps elsewhere.
    EXPECT_LT(std::abs(music.front() - music.back()), 0.01f);
}

TEST(AudioSynthTest, NotesRingingPastTheLoopEndAreFoldedOntoItsStart) {
    // One bar at 120 bpm: a two-second loop with a pad held from the last beat well past it.
    const json recipe = json::parse(R"({
        "type": "sequence", "tempo": 120, "beats_per_bar": 4, "bars": 1,
        "tracks": [{"step_beats": 1, "hold_beats": 1.5, "start_beat": 3,
                    "instrument": {"type": "tone", "wave": "triangle",
                                   "envelope": {"attack": 0.1, "sustain": 0.8, "release": 0.5}},
                    "steps": ["A3"]}]})");
    const AudioClip clip = SynthClips::Synthesize("loop", recipe, "test");
    const std::vector<float>& s = clip.Samples();
    // At 120 beats per minute a beat lasts half a second, so the four beats of the bar make two
    // seconds. The ringing note must not lengthen the clip.
    ASSERT_EQ(clip.FrameCount(), 2 * AudioClip::kSampleRate);
    EXPECT_GT(clip.Peak(), 0.5f);
    EXPECT_LE(std::abs(s.front() - s.back()), LargestStep(s));
    // The tail sounds at the start, where nothing else plays.
    const std::vector<float> opening(s.begin(), s.begin() + AudioClip::kSampleRate / 4);
    // The note starts at beat 3, 1.5 seconds in, and is held for 0.75 seconds, until 2.25. The
    // part beyond the two-second end lands on the first quarter second, exactly the stretch
    // measured here.
    EXPECT_GT(Rms(opening), 0.05);
}

TEST(AudioSynthTest, SynthesizedNotesSoundAtTheirFrequency) {
    engine::PluckSynth pluck;
    pluck.frequency = 400.0;
    pluck.duration = 0.5;
    // At 48000 samples a second, 400 Hz repeats every 120 samples. The range searched also
    // contains 240 and 360, where the wave lines up again, so the shortest match has to win.
    EXPECT_NEAR(StrongestPeriod(pluck.Render(), 40, 400), 120, 1);

    engine::ToneSynth tone;
    // Equal start and end frequencies keep the pitch steady, giving a period of 48000 / 300 = 160
    // samples.
    tone.frequency = tone.frequencyEnd = 300.0;
    tone.duration = 0.5;
    tone.wave = engine::ToneSynth::Wave::Triangle;
    tone.envelope.sustain = 1.0;
    EXPECT_EQ(StrongestPeriod(tone.Render(), 40, 400), 160);

    // A glide to the octave ends at twice the frequency.
    tone.wave = engine::ToneSynth::Wave::Sine;
    tone.frequencyEnd = 600.0;
    tone.sweep = 0.1;
    const std::vector<float> glide = tone.Render();
    // Takes samples 12000 to 20000, a quarter of a second into the note and later, to leave out
    // the glide and the note's very end. At 600 Hz the period is 48000 / 600 = 80.
    const std::vector<float> end(glide.begin() + 12000, glide.begin() + 20000);
    EXPECT_EQ(StrongestPeriod(end, 40, 400), 80);
}

TEST(AudioSynthTest, NoteNamesAndNumbers) {
    // The notes are handed over directly, so the recipe behind the reader can stay empty.
    const json empty = json::object();
    const engine::RecipeReader where(empty, "tracks[0]");
    const std::vector<std::pair<json, double>> notes{
        {"A4", 440.0},  {"C4", 261.626}, {"F#3", 184.997}, {"Bb2", 116.541},
        {"C-1", 8.176}, {69, 440.0},     {"G9", 12543.854}};
    for (const auto& [note, hz] : notes) {
        // The expected values follow equal temperament, 440 * 2^((n - 69) / 12) for note number n.
        // C4 is number 60, nine semitones below A4, which gives 261.626; C-1 is number 0 and G9 is
        // 127, the two ends of the MIDI range.
        EXPECT_NEAR(engine::MusicSequencer::NoteFrequency(note, where), hz, 0.01) << note;
    }
    // In turn: a letter that is no note, two names without an octave, trailing text, numbers above
    // and below the range, a fraction, and a boolean, which must not pass for a number.
    for (const json& bad : {json("H2"), json("C"), json("C#"), json("A4x"), json(200), json(-1),
                            json(4.5), json(true)}) {
        EXPECT_THROW(engine::MusicSequencer::NoteFrequency(bad, where), engine::RecipeError) << bad;
    }
}

TEST(AudioSynthTest, ABadRecipeCostsOneLineAndThatSoundOnly) {
    // Each recipe is paired with a piece of text its log line must contain, so the message has to
    // name the actual problem and, for nested values, the path to it, as in 'layers[0].highpass'.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"type": "bell"})", "not one of"},
        {R"({"frequency": 440})", "'type' is missing"},
        {R"({"type": "tone", "frequency": -5})", "'frequency' must be a number"},
        {R"({"type": "tone", "wave": "square"})", "'wave' must be"},
        {R"({"type": "tone", "level": 1.5})", "'level' must be"},
        {R"({"type": "tone", "envelope": {"release": "long"}})", "'envelope.release'"},
        {R"({"type": "tone", "duration": 0, "envelope": {"release": 0}})", "only silence"},
        {R"({"type": "pluck", "damping": 2})", "'damping'"},
        {R"({"type": "layers", "layers": []})", "'layers' must be a list"},
        {R"({"type": "layers", "layers": [{"type": "noise", "highpass": "x"}]})",
         "'layers[0].highpass'"},
        {R"({"type": "sequence", "tempo": 80, "tracks": [{"steps": ["C4"],
             "instrument": {"type": "noise"}}]})",
         "for an instrument"},
        {R"({"type": "sequence", "tempo": 80, "tracks": [{"steps": ["H9"],
             "instrument": {"type": "tone"}}]})",
         "not a note"},
        {R"({"type": "sequence", "tempo": 20, "bars": 64, "tracks": []})", "longer than"},
        {R"(["type", "tone"])", "must be an object"},
    };
    for (const auto& [text, problem] : cases) {
        SCOPED_TRACE(text);
        // A valid sound stands beside the broken one in every case, to show that the failure does
        // not spread.
        json recipes = json::parse(R"({"tick": {"type": "tone", "duration": 0.02}})");
        recipes["broken"] = json::parse(text);
        LogCapture log;
        const SynthClips::ClipMap clips =
            SynthClips::FromRecipes(recipes, "test.json", {"tick", "broken"});
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.entries[0].text.find("'broken'"), std::string::npos);
        EXPECT_NE(log.entries[0].text.find(problem), std::string::npos) << log.entries[0].text;
        // The failed sound is still in the map under its name, so code that looks it up finds a
        // clip to play.
        EXPECT_TRUE(AllSilent(clips.find("broken")->second));
        EXPECT_GT(clips.find("tick")->second.Peak(), 0.1f);
    }
}

// Gives a test a folder of its own to write sounds.json into, and a shared check that every game
// sound is present but silent.
class AudioSynthFileTest : public testing::Test {
protected:
    // Each test in its own folder: ctest runs the tests of this fixture in parallel processes.
    void SetUp() override { folder_ = scratch_.Path(); }
    std::string Write(const std::string& text) {
        const auto path = folder_ / "sounds.json";
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned. Opening it also discards what an earlier call wrote, which
        // lets one test try several texts in turn.
        std::ofstream(path) << text;
        return path.string();
    }
    static void ExpectGameClipsSilent(const SynthClips::ClipMap& clips) {
        // A failed ASSERT leaves only this helper, not the test that called it. Equal sizes,
        // together with the lookups below, mean the map holds the game's names and no others.
        ASSERT_EQ(clips.size(), SynthClips::GameClipNames().size());
        for (const std::string& name : SynthClips::GameClipNames()) {
            ASSERT_TRUE(clips.contains(name)) << name;
            EXPECT_TRUE(AllSilent(clips.find(name)->second)) << name;
        }
    }
    testing_support::ScratchFolder scratch_;
    std::filesystem::path folder_;
};

TEST_F(AudioSynthFileTest, AMissingFileGivesOneLineAndSilentSounds) {
    LogCapture log;
    const SynthClips::ClipMap clips = SynthClips::Load((folder_ / "absent.json").string());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(log.Contains("absent.json"));
    ExpectGameClipsSilent(clips);
}

TEST_F(AudioSynthFileTest, ACorruptFileGivesOneLineAndSilentSounds) {
    // Three ways to be unusable: JSON cut off in the middle, valid JSON that is not an object, and
    // an empty file. Each costs one line for the whole file, not one for each sound.
    for (const char* text : {"{\"click\": {\"type\": ", "[1, 2]", ""}) {
        LogCapture log;
        const SynthClips::ClipMap clips = SynthClips::Load(Write(text));
        EXPECT_EQ(log.entries.size(), 1u) << text;
        ExpectGameClipsSilent(clips);
    }
}

TEST_F(AudioSynthFileTest, SoundsTheFileLacksAreSilentWithALineEach) {
    LogCapture log;
    const SynthClips::ClipMap clips = SynthClips::Load(
        Write(R"({"_about": "notes", "click": {"type": "noise"}, "extra": {"type": "tone"}})"));
    // Neither the underscore key nor the additional sound adds a line: the first is skipped and
    // the second is synthesized like any other.
    EXPECT_EQ(log.entries.size(), 3u);  // tick, pluck and music
    EXPECT_TRUE(log.Contains("'music' is missing"));
    EXPECT_FALSE(clips.contains("_about"));
    EXPECT_GT(clips.find("click")->second.Peak(), 0.1f);
    EXPECT_GT(clips.find("extra")->second.Peak(), 0.1f);
    EXPECT_TRUE(AllSilent(clips.find("music")->second));
}

// A window start wires its scene to stand-ins while the sounds are synthesized on another thread:
// every name the scene may ask for is there at once, silent and quiet in the log, and the real
// sounds later take the stand-ins' places, so every pointer the scene holds plays them.
TEST_F(AudioSynthFileTest, StandInsAreReplacedInPlaceByTheRealSounds) {
    const std::string path =
        Write(R"({"_about": "notes", "click": {"type": "noise"}, "extra": {"type": "tone"}})");
    LogCapture log;
    SynthClips::ClipMap clips = SynthClips::StandIns(path);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(clips.contains("_about"));
    // Addresses are collected before Fill runs, as a scene would hold them. Their order matters
    // below: 0 is click, 1 is extra and 4 is music.
    std::vector<const AudioClip*> wired;
    for (const char* name : {"click", "extra", "tick", "pluck", "music"}) {
        ASSERT_TRUE(clips.contains(name)) << name;
        EXPECT_TRUE(AllSilent(clips.find(name)->second)) << name;
        wired.push_back(&clips.find(name)->second);
    }
    SynthClips::Fill(clips, SynthClips::Load(path));
    // The entry is still at the same address, so Fill changed the clip where it stood. Replacing
    // the map's entries would leave the scene with dangling pointers.
    EXPECT_EQ(wired[0], &clips.find("click")->second);
    EXPECT_GT(wired[0]->Peak(), 0.1f);
    EXPECT_GT(wired[1]->Peak(), 0.1f);
    EXPECT_TRUE(AllSilent(*wired[4]));  // the file has no music: it stays silent
}

}  // namespace
