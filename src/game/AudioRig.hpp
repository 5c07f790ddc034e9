#pragma once

#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/SynthClips.hpp"
#include "presentation/SoundManager.hpp"

namespace game {

/// The game's sounds: the mixer, the synthesized clips and the three sources the sound
/// service plays through. Lives longer than the scene.
struct AudioRig {
    engine::AudioMixer mixer;
    engine::SynthClips::ClipMap clips;
    engine::AudioSource music{mixer};
    engine::AudioSource effects{mixer};
    engine::AudioSource landing{mixer};
    engine::AudioSource ticks{mixer};
    Manager::SoundData data;

    ~AudioRig() { mixer.Close(); }
    const engine::AudioClip* Clip(const std::string& name) const {
        auto it = clips.find(name);
        return it == clips.end() ? nullptr : &it->second;
    }
};

}  // namespace game
