/*
 * Checks how AudioSource steers the voices it starts on an AudioMixer: one voice of its own
 * through Play, which follows later changes of pitch, and overlapping one-shots that keep the
 * pitch they started with. The fixture owns the mixer and the clips, so they outlive the sources
 * made inside each test. No device is opened; time moves only when a test calls Mix, and waits are
 * given in multiples of kFadeFrames because a stopped or muted voice fades rather than cuts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;

// Sources on a mixer with no device: tests pull the mix themselves.
class AudioSourceTest : public testing::Test {
protected:
    std::vector<float> Mix(int frames) {
        std::vector<float> stereo(static_cast<std::size_t>(frames) * AudioMixer::kChannels);
        mixer.Mix(stereo.data(), frames);
        std::vector<float> mono(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) mono[i] = stereo[static_cast<std::size_t>(i) * 2];
        return mono;
    }
    static int CountSounding(const std::vector<float>& samples) {
        int count = 0;
        for (float s : samples) count += s != 0.0f ? 1 : 0;
        return count;
    }

    AudioMixer mixer;
    AudioClip shortClip{"short", std::vector<float>(1000, 0.1f)};
    // Climbs evenly from 0 toward 0.5 over 48000 samples, so at pitch 1 and full volume the output
    // tells the position: sample n has the value 0.5 * n / 48000.
    AudioClip ramp{"ramp", [] {
                       std::vector<float> r(48000);
                       for (std::size_t i = 0; i < r.size(); ++i) r[i] = 0.5f * i / 48000.0f;
                       return r;
                   }()};
};

TEST_F(AudioSourceTest, PlayRestartsTheSourcesOwnVoice) {
    AudioSource music(mixer);
    music.SetClip(&ramp);
    music.SetLoop(true);
    music.Play();
    Mix(4000);
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    // The voice replaced by the second Play fades out first; one frame beyond the fade, only the
    // restarted voice is left.
    Mix(AudioMixer::kFadeFrames + 1);
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    // Back near the start of the ramp, not 4000 frames in.
    EXPECT_LT(Mix(1)[0], 0.5f * 500 / 48000.0f);
}

TEST_F(AudioSourceTest, OneShotsKeepThePitchTheyStartedWith) {
    AudioSource effects(mixer);
    effects.SetPitch(2.0f);
    effects.PlayOneShot(&shortClip);
    effects.SetPitch(0.5f);
    // 1000 samples at pitch 2 last 500 frames. Had the later change to 0.5 reached the one-shot,
    // it would have been heard for longer.
    EXPECT_EQ(CountSounding(Mix(3000)), 500);

    // The Play() voice follows pitch changes while it plays.
    effects.SetClip(&shortClip);
    effects.SetPitch(1.0f);
    effects.Play();
    Mix(100);
    effects.SetPitch(4.0f);
    // The first 100 frames at pitch 1 use up 100 samples, and the other 900 at pitch 4 last 225
    // frames.
    EXPECT_EQ(CountSounding(Mix(3000)), 225);
    EXPECT_FALSE(effects.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAtSourceVolumeTimesScale) {
    AudioSource effects(mixer);
    effects.SetVolume(0.5f);
    effects.PlayOneShot(&shortClip, 0.5f);
    effects.PlayOneShot(&shortClip, 2.0f);
    // The volumes multiply: 0.5 * 0.5 = 0.25 for the first one-shot and 0.5 * 2.0 = 1.0 for the
    // second, so a scale above 1 can make up for a low source volume.
    EXPECT_FLOAT_EQ(Mix(1)[0], 0.1f * 0.25f + 0.1f * 1.0f);
    EXPECT_FALSE(effects.IsPlaying());  // one-shots are not the source's own voice
}

TEST_F(AudioSourceTest, MuteSilencesEveryVoiceAndKeepsTheMusicsPlace) {
    AudioSource music(mixer);
    music.SetClip(&ramp);
    music.SetLoop(true);
    music.Play();
    music.PlayOneShot(&shortClip);
    Mix(480);
    music.SetMute(true);
    music.PlayOneShot(&shortClip);  // started while muted: silent too
    // Muting fades as well, so these frames are let through before silence is required.
    Mix(AudioMixer::kFadeFrames);
    EXPECT_EQ(CountSounding(Mix(2000)), 0);
    EXPECT_TRUE(music.IsPlaying());

    music.SetMute(false);
    const std::vector<float> after = Mix(AudioMixer::kFadeFrames + 1);
    // Every frame mixed since Play counts, muted or not, because the music keeps moving under the
    // mute. Both one-shots ran out in the meantime, so the last sample holds the ramp alone.
    const float frame = 480 + AudioMixer::kFadeFrames + 2000 + AudioMixer::kFadeFrames;
    EXPECT_NEAR(after.back(), 0.5f * frame / 48000.0f, 1e-4f);
}

TEST_F(AudioSourceTest, StopEndsThePlayVoiceAndTheOneShots) {
    AudioSource source(mixer);
    source.SetClip(&ramp);
    source.Play();
    source.PlayOneShot(&shortClip);
    Mix(100);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    Mix(AudioMixer::kFadeFrames + 1);
    // The ramp still had 47900 samples to go, so only Stop can have ended it.
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, ADestroyedSourceStopsItsMusicButLetsOneShotsRingOut) {
    auto source = std::make_unique<AudioSource>(mixer);
    source->SetClip(&ramp);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(&shortClip);
    source.reset();
    Mix(AudioMixer::kFadeFrames + 1);
    // The music has finished its fade, and the voice left is the one-shot, which no longer needs
    // its source. The next 1000 frames are enough to play it to its end.
    EXPECT_EQ(mixer.ActiveVoices(), 1);
    Mix(1000);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    AudioSource source(mixer);
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(CountSounding(Mix(100)), 0);
}

}  // namespace
