/*
 * Drives AudioMixer with no device open: each test starts voices on short synthetic clips, pulls
 * frames with Mix and checks the samples that come out. Mostly constant clips are used, so a level
 * shows how many voices sound and a count of nonzero frames shows how long they lasted. Mixer
 * state carries over from one Mix call to the next, so the number of frames pulled between steps
 * is part of what a test sets up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::VoiceSettings;

AudioClip Constant(float value, int frames) {
    return AudioClip("constant", std::vector<float>(static_cast<std::size_t>(frames), value));
}

// The left channel of `frames` mixed frames (the mixer writes the same to both).
std::vector<float> MixMono(AudioMixer& mixer, int frames) {
    std::vector<float> stereo(static_cast<std::size_t>(frames) * AudioMixer::kChannels);
    mixer.Mix(stereo.data(), frames);
    std::vector<float> mono(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        mono[i] = stereo[static_cast<std::size_t>(i) * AudioMixer::kChannels];
        // Callers look at the left channel only, so the right one is checked here on their behalf.
        EXPECT_EQ(stereo[static_cast<std::size_t>(i) * AudioMixer::kChannels + 1], mono[i]);
    }
    return mono;
}

// Equals the frames heard only if the clip itself has no zero samples, as with Constant clips of a
// nonzero value.
int CountSounding(const std::vector<float>& samples) {
    int count = 0;
    for (float s : samples) count += s != 0.0f ? 1 : 0;
    return count;
}

struct PitchCase {
    float pitch;
    int framesHeard;
};

class AudioMixerPitchTest : public testing::TestWithParam<PitchCase> {};

TEST_P(AudioMixerPitchTest, PitchScalesHowLongAClipLasts) {
    AudioMixer mixer;
    const AudioClip clip = Constant(0.25f, 1000);
    // Pitch is the number of clip samples passed per output frame: at 2.0 the 1000 samples last
    // 500 frames, at 0.5 they last 2000. Mixing 4000 frames outlasts the slowest case, so the
    // voice must also have ended by itself.
    mixer.Start(&clip, VoiceSettings{.pitch = GetParam().pitch});
    const std::vector<float> out = MixMono(mixer, 4000);
    EXPECT_EQ(CountSounding(out), GetParam().framesHeard);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioMixerPitchTest,
                         testing::Values(PitchCase{1.0f, 1000}, PitchCase{2.0f, 500},
                                         PitchCase{0.5f, 2000}, PitchCase{4.0f, 250}));

TEST(AudioMixerTest, InterpolatesLinearlyBetweenSamples) {
    // A ramp stays a ramp at any step; 0.3 is not a power of two, so positions are inexact.
    std::vector<float> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[i] = 0.5f * static_cast<float>(i) / 1000.0f;
    const AudioClip clip("ramp", ramp);
    for (float pitch : {0.25f, 0.3f}) {
        AudioMixer mixer;
        mixer.Start(&clip, VoiceSettings{.pitch = pitch});
        const std::vector<float> out = MixMono(mixer, 4000);
        // Stops short of the last sample, 999, beyond which there is no following sample on the
        // ramp to interpolate toward. At pitch 0.25 the last frame checked is 3995, at position
        // 998.75.
        for (int k = 0; k * pitch < 999.0f; ++k) {
            ASSERT_NEAR(out[k], 0.5f * k * pitch / 1000.0f, 1e-6f) << pitch << " at " << k;
        }
    }
}

TEST(AudioMixerTest, OneShotsOverlapAndAdd) {
    AudioMixer mixer;
    const AudioClip clip = Constant(0.2f, 1000);
    mixer.Start(&clip, {});
    const std::vector<float> before = MixMono(mixer, 100);
    mixer.Start(&clip, {});
    // The first voice has 900 samples left when the second starts. Frames 0 to 899 therefore hold
    // both, 900 to 999 only the second, and frame 1000 is silent.
    const std::vector<float> after = MixMono(mixer, 1100);
    EXPECT_FLOAT_EQ(before[99], 0.2f);
    EXPECT_FLOAT_EQ(after[0], 0.4f);
    EXPECT_FLOAT_EQ(after[899], 0.4f);
    EXPECT_FLOAT_EQ(after[900], 0.2f);
    EXPECT_FLOAT_EQ(after[999], 0.2f);
    EXPECT_FLOAT_EQ(after[1000], 0.0f);
}

TEST(AudioMixerTest, LoopWrapsWithoutLosingPhase) {
    // One period of a cosine: a wrap that dropped the fraction or interpolated toward
    // silence at the seam would show as a jump away from the continuous wave.
    constexpr int kPeriod = 100;
    std::vector<float> wave(kPeriod);
    for (int i = 0; i < kPeriod; ++i) {
        wave[i] = 0.5f * static_cast<float>(std::cos(2.0 * std::numbers::pi * i / kPeriod));
    }
    const AudioClip clip("cosine", wave);
    AudioMixer mixer;
    // At 0.7 samples per frame, 2000 frames reach position 1399.3 and cross the seam 13 times,
    // landing between samples at many of them. Phase lost at a seam would shift every later frame:
    // a whole sample of it shows as about 0.03 on the steep parts of the wave, ten times the
    // tolerance below.
    const engine::VoiceId id = mixer.Start(&clip, VoiceSettings{.pitch = 0.7f, .loop = true});
    const std::vector<float> out = MixMono(mixer, 2000);
    for (int k = 0; k < 2000; ++k) {
        const double expected = 0.5 * std::cos(2.0 * std::numbers::pi * 0.7 * k / kPeriod);
        ASSERT_NEAR(out[k], expected, 0.003) << "frame " << k;
    }
    EXPECT_TRUE(mixer.IsPlaying(id));
}

TEST(AudioMixerTest, StopFadesOutInsteadOfCutting) {
    AudioMixer mixer;
    const AudioClip clip = Constant(0.5f, 1000);
    const engine::VoiceId id = mixer.Start(&clip, VoiceSettings{.loop = true});
    MixMono(mixer, 100);
    mixer.Stop(id);
    // The id stops counting as playing at once, although the voice still sounds while it fades.
    EXPECT_FALSE(mixer.IsPlaying(id));
    const std::vector<float> out = MixMono(mixer, 2 * AudioMixer::kFadeFrames);
    // A straight fade from 0.5 to zero drops by 0.5 / kFadeFrames each frame; the extra one
    // percent allows for rounding.
    const float largestStep = 0.5f / AudioMixer::kFadeFrames * 1.01f;
    EXPECT_GT(out[0], 0.45f);
    float previous = 0.5f;
    for (float s : out) {
        ASSERT_LE(s, previous);
        ASSERT_LE(previous - s, largestStep);
        previous = s;
    }
    EXPECT_EQ(out[AudioMixer::kFadeFrames], 0.0f);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST(AudioMixerTest, StealsTheOldestOneShotAndLetsItFade) {
    AudioMixer mixer;
    // Both clips are far longer than the frames mixed here, so a voice can only disappear by being
    // stolen.
    const AudioClip music = Constant(0.01f, 100000);
    const AudioClip pluck = Constant(0.001f, 100000);
    const engine::VoiceId loop = mixer.Start(&music, VoiceSettings{.loop = true});
    std::vector<engine::VoiceId> plucks;
    // Counts from 1 because the loop already holds a slot. The 63 plucks take the rest, for a
    // level of 0.01 + 0.063 = 0.073.
    for (int i = 1; i < AudioMixer::kVoiceCount; ++i) plucks.push_back(mixer.Start(&pluck, {}));
    const float full = MixMono(mixer, 10).back();
    EXPECT_NEAR(full, 0.01f + 0.001f * 63, 1e-5f);

    // With every slot taken, this start has to steal. The loop is the oldest voice but is passed
    // over, so the first pluck gives way.
    const engine::VoiceId newest = mixer.Start(&pluck, {});
    ASSERT_TRUE(newest.Valid());
    EXPECT_FALSE(mixer.IsPlaying(plucks.front()));
    EXPECT_TRUE(mixer.IsPlaying(plucks[1]));
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_TRUE(mixer.IsPlaying(newest));

    // The stolen pluck fades out beside the new one rather than vanishing.
    const std::vector<float> out = MixMono(mixer, 2 * AudioMixer::kFadeFrames);
    // At the first frame the stolen pluck is still almost at full level beside the 64 current
    // voices, giving about 0.074. Once its fade is over the level is back at 0.073.
    EXPECT_NEAR(out.front(), full + 0.001f, 1e-5f);
    EXPECT_NEAR(out.back(), full, 1e-5f);
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kVoiceCount);
}

TEST(AudioMixerTest, LoopsAreNeverStolen) {
    AudioMixer mixer;
    const AudioClip clip = Constant(0.001f, 1000);
    for (int i = 0; i < AudioMixer::kVoiceCount; ++i) {
        mixer.Start(&clip, VoiceSettings{.loop = true});
    }
    // With nothing but loops to take from, Start returns an invalid id instead of ending one of
    // them.
    EXPECT_FALSE(mixer.Start(&clip, {}).Valid());
    EXPECT_EQ(mixer.ActiveVoices(), AudioMixer::kVoiceCount);
}

TEST(AudioMixerTest, AnEndedVoiceIdNoLongerSteersItsSlot) {
    AudioMixer mixer;
    const AudioClip shortClip = Constant(0.1f, 10);
    const AudioClip longClip = Constant(0.1f, 1000);
    const engine::VoiceId old = mixer.Start(&shortClip, {});
    MixMono(mixer, 20);
    const engine::VoiceId fresh = mixer.Start(&longClip, {});
    // The test proves something only if the new voice reuses the slot of the old one, so this is
    // asserted. The short clip's 10 samples ran out within the 20 frames mixed, which freed it.
    ASSERT_EQ(fresh.slot, old.slot);
    mixer.Stop(old);
    mixer.SetPitch(old, 4.0f);
    EXPECT_FALSE(mixer.IsPlaying(old));
    EXPECT_TRUE(mixer.IsPlaying(fresh));
    // All 1000 frames sound, so neither call through the old id had an effect: a stop would have
    // cut the clip to a fade, and pitch 4 would have ended it after about 250 frames.
    EXPECT_EQ(CountSounding(MixMono(mixer, 2000)), 1000);
}

TEST(AudioMixerTest, LoudCrowdsAreLimitedBelowFullScale) {
    AudioMixer mixer;
    const AudioClip clip = Constant(0.5f, 1000);
    // Forty voices at 0.5 would add up to 20 at the first frame. The spread of pitches ends them
    // at different times, the fastest after about 720 frames, so the limit is checked at falling
    // loads too.
    for (int i = 0; i < 40; ++i) mixer.Start(&clip, VoiceSettings{.pitch = 1.0f + 0.01f * i});
    const std::vector<float> out = MixMono(mixer, 1000);
    for (float s : out) ASSERT_LT(std::abs(s), 1.0f);
    EXPECT_GT(out[0], 0.95f);
}

TEST(AudioMixerTest, ReleaseAllDropsEveryVoiceAtOnce) {
    AudioMixer mixer;
    const AudioClip clip = Constant(0.1f, 1000);
    mixer.Start(&clip, VoiceSettings{.loop = true});
    // The loop leaves kVoiceCount - 1 slots, so the last four of these starts each steal a
    // one-shot. ReleaseAll then has to clear the fading voices as well as the playing ones.
    for (int i = 0; i < AudioMixer::kVoiceCount + 3; ++i) mixer.Start(&clip, {});  // fills tails
    mixer.ReleaseAll();
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    EXPECT_EQ(CountSounding(MixMono(mixer, 10)), 0);
}

TEST(AudioMixerTest, BadInputIsHarmless) {
    AudioMixer mixer;
    const AudioClip empty("empty", {});
    EXPECT_FALSE(mixer.Start(nullptr, {}).Valid());
    EXPECT_FALSE(mixer.Start(&empty, {}).Valid());
    mixer.Stop({});
    // An id that Start never handed out must be ignored, like the default one above.
    mixer.SetVolume({7, 3}, 1.0f);
    mixer.Mix(nullptr, 10);

    // A pitch that is not a number plays as recorded; a negative volume is silence.
    const AudioClip clip = Constant(0.25f, 100);
    mixer.Start(&clip, VoiceSettings{.pitch = NAN});
    EXPECT_EQ(CountSounding(MixMono(mixer, 300)), 100);
    mixer.Start(&clip, VoiceSettings{.volume = -2.0f});
    // The previous voice ran out within its 300 frames, so whatever sounded here could only come
    // from the negative volume.
    EXPECT_EQ(CountSounding(MixMono(mixer, 300)), 0);
}

}  // namespace
