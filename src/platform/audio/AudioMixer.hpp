#pragma once

#include <SDL2/SDL_audio.h>

#include <array>
#include <atomic>
#include <cstdint>

#include "platform/audio/AudioClip.hpp"

namespace engine {

/// Names one voice in the mixer. A voice that ends, is stopped or is stolen gets a new
/// generation, so an old id simply stops matching instead of steering someone else's sound.
struct VoiceId {
    int slot = -1;
    std::uint32_t generation = 0;
    bool Valid() const { return slot >= 0; }
};

/// How a new voice starts.
struct VoiceSettings {
    float pitch = 1.0f;   ///< playback rate: 2 is an octave up and half as long
    float volume = 1.0f;  ///< linear gain
    bool loop = false;
    bool muted = false;
    std::uint32_t owner = 0;  ///< the source that started it (0: nobody), for mute and stop
};

/// The game's own mixer: a fixed set of voices, each playing a clip at a fractional step
/// with linear interpolation, summed, soft-limited and written to the SDL audio callback.
/// Every landing plays its own pluck at its own slot's pitch, which SDL_mixer cannot do.
///
/// Without a sound device the mixer stays silent and still accepts every call; `Mix` can
/// always be called directly, which is how tests and tools render audio offline.
/// All calls except `Mix` come from the game thread; the callback thread never allocates.
class AudioMixer {
public:
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kChannels = 2;
    static constexpr int kVoiceCount = 64;
    /// Device buffer: 512 frames is about 11 ms of latency at 48 kHz.
    static constexpr int kDeviceBufferFrames = 512;
    /// Voices fade over this time when stopped, stolen, muted or changed in volume, so that
    /// no sound is cut mid-wave (which clicks).
    static constexpr double kFadeSeconds = 0.005;
    static constexpr int kFadeFrames = static_cast<int>(kFadeSeconds * kSampleRate);

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens the default sound device (float32 stereo, 48 kHz) and starts the callback.
    /// Honours SDL_AUDIODRIVER (`dummy`, `disk`). Without a usable device: one warning line
    /// and the game carries on silent. Returns whether a device is open.
    bool Open();
    /// Stops the callback and closes the device; voices are kept. Safe to call twice.
    void Close();
    bool HasDevice() const { return device_ != 0; }

    /// Renders `frames` frames of interleaved stereo float32 into `out`, advancing every voice.
    /// Takes the device lock, so it is safe while a device is open (tests, tools).
    void Mix(float* out, int frames);

    /// Starts a voice on `clip` (nullptr or an empty clip: nothing plays and the id is invalid).
    /// When every voice is busy the oldest one-shot is stolen (it fades out on the side).
    VoiceId Start(const AudioClip* clip, const VoiceSettings& settings);
    /// Fades the voice out over kFadeSeconds; it no longer counts as playing.
    void Stop(VoiceId id);
    /// Fades out every voice started by `owner`.
    void StopOwner(std::uint32_t owner);
    /// True while the voice plays and has not been stopped.
    bool IsPlaying(VoiceId id) const;
    /// Pitch is clamped to [1/16, 16]; anything not finite becomes 1.
    void SetPitch(VoiceId id, float pitch);
    void SetVolume(VoiceId id, float volume);
    void SetLoop(VoiceId id, bool loop);
    /// Mutes or unmutes every voice of `owner`; muted voices keep their place in the clip.
    void SetOwnerMuted(std::uint32_t owner, bool muted);
    /// A fresh owner number for a new source.
    std::uint32_t NewOwner();

    /// Drops every voice at once, without a fade. Call it before freeing clips that may
    /// still be playing (the callback reads clips in place).
    void ReleaseAll();

    /// Gain on the whole mix before the limiter.
    void SetMasterVolume(float volume);
    /// Voices playing or still fading out.
    int ActiveVoices() const;
    /// Frames rendered so far, by the callback or by Mix.
    std::uint64_t FramesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

private:
    struct Voice {
        const AudioClip* clip = nullptr;  // nullptr: the voice is free
        double position = 0.0;            // in clip frames
        double step = 1.0;
        float volume = 1.0f;
        float gain = 0.0f;  // what is applied now; glides toward the target
        bool loop = false;
        bool muted = false;
        bool stopping = false;
        std::uint32_t owner = 0;
        std::uint32_t generation = 0;
        std::uint64_t startOrder = 0;
    };

    // Stolen voices ring out here for their fade, so the slot is free at once.
    static constexpr int kTailCount = 8;
    static constexpr int kChunkFrames = 256;

    static void Callback(void* userdata, Uint8* stream, int length);
    void MixLocked(float* out, int frames);
    void MixChunk(float* out, int frames);
    static void MixVoice(Voice& voice, float* mono, int frames);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    int ChooseSlot();
    void Lock() const;
    void Unlock() const;

    SDL_AudioDeviceID device_ = 0;
    bool audioInitialised_ = false;
    std::array<Voice, kVoiceCount> voices_{};
    std::array<Voice, kTailCount> tails_{};
    std::array<float, kChunkFrames> mono_{};
    float masterVolume_ = 1.0f;
    std::uint64_t nextStartOrder_ = 1;
    std::atomic<std::uint32_t> nextOwner_{1};
    std::atomic<std::uint64_t> framesMixed_{0};
};

}  // namespace engine
