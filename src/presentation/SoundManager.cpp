/*
 * Plays the music loop and the effects according to the stored switches, which are read at each
 * call, so an effects change applies from the next sound. Music already playing needs MusicChanged
 * to be told.
 */
#include "presentation/SoundManager.hpp"

#include "foundation/Constants.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"

namespace Manager {

void SoundManager::Start() {
    MusicOfOn();
    if (Misc::Constants::GetMusic() != 1 && loopAudioClip) PlayLoopClip(loopAudioVolume);
}

void SoundManager::MusicOfOn() {
    if (loopAudioClip) loopAudioClip->SetMute(Misc::Constants::GetMusic() != 0);
}

void SoundManager::MusicChanged() {
    MusicOfOn();
    // If music was off at Start the loop never began, so unmuting alone would leave silence; it is
    // started here.
    if (loopAudioClip && !loopAudioClip->IsPlaying()) PlayLoopClip(loopAudioVolume);
}

void SoundManager::PlayLoopClip(float /*volume: the source's own volume is used*/) {
    if (Misc::Constants::GetMusic() != 1 && loopAudioClip) loopAudioClip->Play();
}

void SoundManager::PlayOneShot(const Sound& sound) {
    if (!sfxAudioSource || Misc::Constants::GetSound() == 1 || !sound.soundClip) return;
    sfxAudioSource->PlayOneShot(sound.soundClip, sound.volume);
}

void SoundManager::BoxTrigger(float pitch) {
    if (Misc::Constants::GetSound() == 1 || !boxSource) return;
    boxSource->SetPitch(pitch);
    boxSource->PlayOneShot(boxSource->Clip(), 1.0f);
}

void SoundManager::PinTick(float pitch) {
    const long frame = scene().Clock().frameCount;
    // The first tick request of a new frame resets the count, which then caps how many ticks many
    // simultaneous hits can play.
    if (frame != tickFrame_) tickFrame_ = frame, ticksThisFrame_ = 0;
    if (!soundData || !tickSource || !soundData->pinTick.soundClip ||
        Misc::Constants::GetSound() == 1)
        return;
    if (ticksThisFrame_ >= ticksPerFrame) return;
    ++ticksThisFrame_;
    // Pitch is set on the source itself, before the shot that should use it.
    tickSource->SetPitch(pitch);
    tickSource->PlayOneShot(soundData->pinTick.soundClip, soundData->pinTick.volume);
}

void SoundManager::Fanfare() {
    if (soundData) PlayOneShot(soundData->fanfare);
}

}  // namespace Manager
