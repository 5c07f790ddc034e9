#pragma once

#include "foundation/Singleton.hpp"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Manager {

/// One named effect of the sound data.
struct Sound {
    const engine::AudioClip* soundClip = nullptr;
    float volume = 0.1f;  // volume scale of the one-shot, 0..1
    float pitch = 0.1f;   // kept with the entry; nothing applies it
};

/// The game's named effects.
struct SoundData {
    Sound testSound;
    Sound clickSound;  // the drop button
    Sound boxCollect;
    Sound currencyChanged;  // bet halved or doubled
    Sound pinTick;          // a ball hits a pin (pitched per pin)
    Sound fanfare;          // a big win
};

/// Plays the music, the one-shot effects and the slot-landing sound (at each slot's pitch).
/// Effects obey the stored "sound" switch at the moment they are asked for; the music obeys
/// "MusicKey" when the service starts and whenever the settings screen switches it.
class SoundManager : public Misc::Singleton<SoundManager> {
public:
    SoundData* soundData = nullptr;
    engine::AudioSource* loopAudioClip = nullptr;
    float loopAudioVolume = 0.5f;
    engine::AudioSource* sfxAudioSource = nullptr;
    engine::AudioSource* boxSource = nullptr;
    engine::AudioSource* tickSource = nullptr;  // pin ticks, pitched per hit
    int ticksPerFrame = 3;  // a crowd of balls would otherwise make a roar of ticks

    void Start() override;
    void MusicOfOn();
    /// Follows a change of "MusicKey" at once: mutes the music, or unmutes it and starts it
    /// when it was off since the start.
    void MusicChanged();
    void PlayLoopClip(float volume);
    void PlayOneShot(const Sound& sound);
    void BoxTrigger(float pitch);
    /// A pin was hit: a short tick at `pitch`, at most `ticksPerFrame` in one frame; obeys the
    /// "sound" switch like every effect.
    void PinTick(float pitch);
    /// The big-win fanfare; obeys the "sound" switch.
    void Fanfare();
    /// Ticks started in the current frame (tests).
    int TicksThisFrame() const { return ticksThisFrame_; }

private:
    long tickFrame_ = -1;
    int ticksThisFrame_ = 0;
};

}  // namespace Manager
