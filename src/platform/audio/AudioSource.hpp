#pragma once

#include <cstdint>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"

namespace engine {

/// A place sounds come from, as the game's sound service uses it: the music source plays
/// its looping clip with Play(), the effects source fires overlapping one-shots.
/// The mixer and every clip must outlive the source.
class AudioSource {
public:
    explicit AudioSource(AudioMixer& mixer);
    /// Fades out the source's own Play() voice; one-shots already fired ring out.
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(const AudioClip* clip) { clip_ = clip; }
    const AudioClip* Clip() const { return clip_; }
    /// Applies to the playing Play() voice at once and to later Play() calls.
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    /// Silences every voice of this source (it keeps its place) and those started later.
    void SetMute(bool mute);
    bool Mute() const { return mute_; }
    /// Playback rate (1 = as recorded, 2 = octave up). Changes the Play() voice at once;
    /// one-shots keep the pitch they were started with.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }
    /// Linear gain, applied like pitch: to the Play() voice now, to one-shots when fired.
    void SetVolume(float volume);

    /// (Re)starts the source's clip from its beginning on the source's own voice.
    void Play();
    /// Fades out the Play() voice and every one-shot of this source.
    void Stop();
    /// Fires `clip` on a new voice at the current pitch and volume x `volumeScale`,
    /// overlapping whatever already plays. Never loops.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    /// True while the Play() voice is playing (one-shots do not count).
    bool IsPlaying() const;

private:
    AudioMixer& mixer_;
    std::uint32_t owner_;
    VoiceId voice_;
    const AudioClip* clip_ = nullptr;
    bool loop_ = false;
    bool mute_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
};

}  // namespace engine
