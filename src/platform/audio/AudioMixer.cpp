/*
 * Mixes a fixed pool of voices into one mono buffer, then limits it and copies it to both stereo
 * channels. Audio is pulled either by SDL through Callback or by a direct call to Mix, and both
 * end in MixLocked, MixChunk and MixVoice. The control methods change only voice fields under the
 * device lock; fades, clip ends and the freeing of faded voices happen while frames are rendered.
 * A null clip marks a voice as free, and the slot's generation tells a current id from a stale
 * one.
 */
#include "platform/audio/AudioMixer.hpp"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Log.hpp"
#include "platform/audio/StderrSilencer.hpp"

namespace engine {
namespace {

// The limiter leaves quiet mixes untouched and bends loud ones smoothly toward the ceiling,
// so a crowd of landings gets denser instead of crackling.
constexpr float kLimiterKnee = 0.8f;
constexpr float kLimiterCeiling = 0.99f;

// Above the knee, tanh squeezes the excess into the 0.19 left below the ceiling, starting at slope
// 1 so the curve has no corner. An input of 1.0 gives 0.8 + 0.19 x tanh(0.2 / 0.19), about 0.95;
// the sign is put back at the end.
float SoftLimit(float x) {
    const float magnitude = std::abs(x);
    if (magnitude <= kLimiterKnee) return x;
    const float room = kLimiterCeiling - kLimiterKnee;
    const float bent = kLimiterKnee + room * std::tanh((magnitude - kLimiterKnee) / room);
    return std::copysign(bent, x);
}

float SafePitch(float pitch) {
    // Tested first because std::clamp would let NaN through. The positive lower bound keeps a
    // voice moving forward, so its position never goes below zero.
    if (!std::isfinite(pitch)) return 1.0f;
    return std::clamp(pitch, 1.0f / 16.0f, 16.0f);
}

float SafeVolume(float volume) {
    // A volume that is not finite becomes silence, not full gain, and negative volumes clamp to
    // zero.
    if (!std::isfinite(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 16.0f);
}

}  // namespace

AudioMixer::AudioMixer() = default;

AudioMixer::~AudioMixer() { Close(); }

bool AudioMixer::Open() {
    if (device_ != 0) return true;
    std::optional<StderrSilencer> quiet(std::in_place);  // the sound library's own messages
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        Log::Warning(
            fmt::format("Audio: no sound device ({}); the game plays silent", SDL_GetError()));
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &AudioMixer::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts to whatever the hardware wants, the callback always
    // sees 48 kHz float stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    // Ended before either log call below, so the silencer spans only the SDL calls.
    quiet.reset();
    if (device_ == 0) {
        Log::Warning(
            fmt::format("Audio: no sound device ({}); the game plays silent", SDL_GetError()));
        // Not torn down: that waits on the sound library's device-watch thread (about 0.1 s on
        // a machine without a sound card). It stays up, unused, until the game ends.
        return false;
    }
    // Set only once a device is open, so after a failed open Close() skips SDL_QuitSubSystem and
    // the wait described above.
    audioInitialised_ = true;
    Log::Info(fmt::format("Audio: {} device open, {} Hz, {} frames per buffer",
                          SDL_GetCurrentAudioDriver(), obtained.freq, obtained.samples));
    // SDL opens a device paused; the callback starts running only after this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioMixer::Close() {
    // The device goes before its subsystem. Once SDL_CloseAudioDevice returns the callback no
    // longer runs, and a zero device_ turns Lock and Unlock into no-ops.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
    }
}

void AudioMixer::Lock() const {
    // Without a device there is no callback thread to keep out, so nothing is locked.
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void AudioMixer::Unlock() const {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void AudioMixer::Callback(void* userdata, Uint8* stream, int length) {
    // SDL holds the device lock around the callback.
    auto* mixer = static_cast<AudioMixer*>(userdata);
    // SDL gives the length in bytes: 4096 bytes at 4 bytes x 2 channels are 512 frames.
    const int frames = length / static_cast<int>(sizeof(float) * kChannels);
    mixer->MixLocked(reinterpret_cast<float*>(stream), frames);
}

void AudioMixer::Mix(float* out, int frames) {
    if (out == nullptr || frames <= 0) return;
    Lock();
    MixLocked(out, frames);
    Unlock();
}

// Expects the lock to be held. The request is cut up because mono_ holds only kChunkFrames: 600
// frames are mixed as 256, 256 and 88.
void AudioMixer::MixLocked(float* out, int frames) {
    for (int done = 0; done < frames; done += kChunkFrames) {
        const int count = std::min(kChunkFrames, frames - done);
        MixChunk(out + static_cast<std::ptrdiff_t>(done) * kChannels, count);
    }
    framesMixed_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

void AudioMixer::MixChunk(float* out, int frames) {
    std::fill(mono_.begin(), mono_.begin() + frames, 0.0f);
    for (Voice& voice : voices_) {
        if (voice.clip != nullptr) MixVoice(voice, mono_.data(), frames);
    }
    for (Voice& voice : tails_) {
        if (voice.clip != nullptr) MixVoice(voice, mono_.data(), frames);
    }
    for (int i = 0; i < frames; ++i) {
        // The master volume comes before the limiter, so raising it bends loud mixes harder but
        // cannot push them past the ceiling.
        const float sample = SoftLimit(mono_[i] * masterVolume_);
        for (int c = 0; c < kChannels; ++c) out[i * kChannels + c] = sample;
    }
}

void AudioMixer::MixVoice(Voice& voice, float* mono, int frames) {
    const float* samples = voice.clip->Samples().data();
    const int length = voice.clip->FrameCount();
    const auto end = static_cast<double>(length);
    // A full-volume fade takes kFadeFrames whatever the volume.
    const float gainStep = std::max(1.0f, voice.volume) / static_cast<float>(kFadeFrames);
    for (int i = 0; i < frames; ++i) {
        const float target = (voice.stopping || voice.muted) ? 0.0f : voice.volume;
        voice.gain += std::clamp(target - voice.gain, -gainStep, gainStep);
        // The clamped step lands exactly on zero, which frees a stopping voice. A muted voice also
        // reaches zero but carries on below, so its position keeps advancing.
        if (voice.stopping && voice.gain <= 0.0f) {
            voice.clip = nullptr;
            return;
        }
        // The position is always below the clip length here: Start refuses empty clips, and the
        // end check below wraps or frees the voice. At position 2.25 the result lies a quarter of
        // the way from sample 2 to sample 3.
        const int index = static_cast<int>(voice.position);
        const auto fraction = static_cast<float>(voice.position - index);
        const float a = samples[index];
        // Past the last sample a one-shot continues into silence, a loop into its start.
        const float b = index + 1 < length ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
        mono[i] += (a + (b - a) * fraction) * voice.gain;
        voice.position += voice.step;
        if (voice.position >= end) {
            if (!voice.loop) {
                voice.clip = nullptr;
                return;
            }
            // One step can pass the end of a short clip several times, so a single subtraction
            // would not do: in a 3-frame loop, 1 + 16 = 17 wraps to 2.
            voice.position = std::fmod(voice.position, end);
        }
    }
}

VoiceId AudioMixer::Start(const AudioClip* clip, const VoiceSettings& settings) {
    // The default id has slot -1, which Find rejects, so later calls with it do nothing. The same
    // id comes back when no slot can be had.
    if (clip == nullptr || clip->FrameCount() == 0) return {};
    Lock();
    const int slot = ChooseSlot();
    VoiceId id;
    if (slot >= 0) {
        Voice& voice = voices_[slot];
        // Read before the reset below, which would zero it. Counting up makes ids from the slot's
        // earlier voices stop matching.
        const std::uint32_t generation = voice.generation + 1;
        voice = Voice{};
        voice.clip = clip;
        voice.step = SafePitch(settings.pitch);
        voice.volume = SafeVolume(settings.volume);
        voice.muted = settings.muted;
        // Clips start from silence, so a voice can start at full gain and keep its attack.
        voice.gain = settings.muted ? 0.0f : voice.volume;
        voice.loop = settings.loop;
        voice.owner = settings.owner;
        voice.generation = generation;
        voice.startOrder = nextStartOrder_++;
        id = VoiceId{slot, generation};
    }
    Unlock();
    return id;
}

// Call with the lock held. A free slot is returned at once; otherwise the scan notes the lowest
// startOrder, meaning the oldest, among fading voices and among one-shots.
int AudioMixer::ChooseSlot() {
    int oldestStopping = -1;
    int oldestOneShot = -1;
    for (int i = 0; i < kVoiceCount; ++i) {
        const Voice& voice = voices_[i];
        if (voice.clip == nullptr) return i;
        if (voice.stopping) {
            if (oldestStopping < 0 || voice.startOrder < voices_[oldestStopping].startOrder)
                oldestStopping = i;
        } else if (!voice.loop) {
            if (oldestOneShot < 0 || voice.startOrder < voices_[oldestOneShot].startOrder)
                oldestOneShot = i;
        }
    }
    // A voice already fading goes first; loops (the music) are never stolen.
    const int victim = oldestStopping >= 0 ? oldestStopping : oldestOneShot;
    // Reached when all slots hold loops that are not stopping; the new sound is then dropped.
    if (victim < 0) return -1;
    // The stolen voice finishes its fade in a tail; with all tails busy the quietest is cut.
    auto tail = std::find_if(tails_.begin(), tails_.end(),
                             [](const Voice& v) { return v.clip == nullptr; });
    if (tail == tails_.end()) {
        tail = std::min_element(tails_.begin(), tails_.end(),
                                [](const Voice& a, const Voice& b) { return a.gain < b.gain; });
    }
    *tail = voices_[victim];
    // The copy keeps its current gain and position, so the fade goes on from the level being
    // heard. Find searches only voices_, so the old id cannot reach a tail.
    tail->stopping = true;
    voices_[victim].clip = nullptr;
    return victim;
}

// Call with the lock held and use the pointer only until Unlock, since the callback may end the
// voice afterwards. Ids that are invalid, finished or replaced give nullptr, which the callers
// treat as nothing to do.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (id.slot < 0 || id.slot >= kVoiceCount) return nullptr;
    Voice& voice = voices_[id.slot];
    if (voice.clip == nullptr || voice.generation != id.generation) return nullptr;
    return &voice;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

void AudioMixer::Stop(VoiceId id) {
    Lock();
    // Only marks the voice; MixVoice fades it and then frees the slot.
    if (Voice* voice = Find(id)) voice->stopping = true;
    Unlock();
}

void AudioMixer::StopOwner(std::uint32_t owner) {
    // Owner 0 means nobody, so it must not match all the voices started without an owner.
    if (owner == 0) return;
    Lock();
    for (Voice& voice : voices_) {
        if (voice.clip != nullptr && voice.owner == owner) voice.stopping = true;
    }
    Unlock();
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    Lock();
    const Voice* voice = Find(id);
    const bool playing = voice != nullptr && !voice->stopping;
    Unlock();
    return playing;
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    Lock();
    if (Voice* voice = Find(id)) voice->step = SafePitch(pitch);
    Unlock();
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    Lock();
    if (Voice* voice = Find(id)) voice->volume = SafeVolume(volume);
    Unlock();
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    Lock();
    // Turning the loop off lets the clip play on to its end, where MixVoice frees the voice.
    if (Voice* voice = Find(id)) voice->loop = loop;
    Unlock();
}

void AudioMixer::SetOwnerMuted(std::uint32_t owner, bool muted) {
    if (owner == 0) return;
    Lock();
    for (Voice& voice : voices_) {
        if (voice.clip != nullptr && voice.owner == owner) voice.muted = muted;
    }
    for (Voice& voice : tails_) {
        if (voice.clip != nullptr && voice.owner == owner) voice.muted = muted;
    }
    Unlock();
}

// The lock keeps this from running in the middle of a callback, so once it returns no voice points
// at a clip.
void AudioMixer::ReleaseAll() {
    Lock();
    for (Voice& voice : voices_) voice.clip = nullptr;
    for (Voice& voice : tails_) voice.clip = nullptr;
    Unlock();
}

std::uint32_t AudioMixer::NewOwner() { return nextOwner_.fetch_add(1); }

void AudioMixer::SetMasterVolume(float volume) {
    Lock();
    masterVolume_ = SafeVolume(volume);
    Unlock();
}

int AudioMixer::ActiveVoices() const {
    Lock();
    int count = 0;
    for (const Voice& voice : voices_) count += voice.clip != nullptr ? 1 : 0;
    for (const Voice& voice : tails_) count += voice.clip != nullptr ? 1 : 0;
    Unlock();
    return count;
}

}  // namespace engine
