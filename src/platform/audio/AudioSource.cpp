/*
 * Turns a source's stored settings into mixer calls. Setters keep the value for later starts and
 * pass it to what is playing: voice_ reaches only the Play() voice, while owner_ also reaches
 * one-shots.
 */
#include "platform/audio/AudioSource.hpp"

namespace engine {

AudioSource::AudioSource(AudioMixer& mixer) : mixer_(mixer), owner_(mixer.NewOwner()) {}

AudioSource::~AudioSource() { mixer_.Stop(voice_); }

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    mixer_.SetLoop(voice_, loop);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    mixer_.SetOwnerMuted(owner_, mute);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    mixer_.SetPitch(voice_, pitch);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    mixer_.SetVolume(voice_, volume);
}

void AudioSource::Play() {
    // The old voice fades while the new one starts, so a restart does not click.
    mixer_.Stop(voice_);
    voice_ = mixer_.Start(clip_, VoiceSettings{pitch_, volume_, loop_, mute_, owner_});
}

void AudioSource::Stop() {
    mixer_.StopOwner(owner_);
    voice_ = {};
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    mixer_.Start(clip, VoiceSettings{pitch_, volume_ * volumeScale, false, mute_, owner_});
}

bool AudioSource::IsPlaying() const { return mixer_.IsPlaying(voice_); }

}  // namespace engine
