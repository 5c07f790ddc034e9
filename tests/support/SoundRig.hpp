#pragma once

#include <vector>

#include "platform/Scene.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "presentation/SoundManager.hpp"
#include "support/TempDataDir.hpp"

namespace testing_support {

/// The sound service's surroundings on a fresh data folder: a mixer that is never opened (it
/// mixes offline, so a call either starts a voice or it does not), a looping music source, an
/// effects source, the landing source with its pluck, and a drop click.
struct SoundRig {
    TempDataDir data;
    engine::Scene scene;
    engine::AudioMixer mixer;
    engine::AudioClip click{"click", std::vector<float>(480, 0.5f)};
    engine::AudioClip pluck{"pluck", std::vector<float>(4800, 0.5f)};
    engine::AudioClip music{"music", std::vector<float>(48000, 0.1f)};
    engine::AudioSource musicSource{mixer}, sfx{mixer}, box{mixer};
    Manager::SoundData sounds;

    SoundRig() {
        musicSource.SetClip(&music);
        musicSource.SetLoop(true);
        box.SetClip(&pluck);
        sounds.clickSound = {&click, 0.8f, 0.1f};
    }
    SoundRig(const SoundRig&) = delete;
    SoundRig& operator=(const SoundRig&) = delete;

    /// The sound service on an object of its own, wired to the rig; it starts (and reads its
    /// switches) on the scene's next frame.
    Manager::SoundManager& AddSoundManager() {
        auto& manager = scene.CreateObject("Sound").AddComponent<Manager::SoundManager>();
        manager.soundData = &sounds;
        manager.loopAudioClip = &musicSource;
        manager.sfxAudioSource = &sfx;
        manager.boxSource = &box;
        return manager;
    }
};

}  // namespace testing_support
