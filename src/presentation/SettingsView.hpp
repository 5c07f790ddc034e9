#pragma once

#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"

namespace engine {
class SupportView;
}
namespace Manager {
class SoundManager;
}

/// The settings screen: the sound-effects switch and the music switch, each showing the icon of
/// the state in force, the contact button and the privacy button. The stored values are the
/// only truth; every switch is saved at once.
class SettingsView : public engine::ComponentBase<SettingsView> {
public:
    engine::Image* closeSoundImage = nullptr;       // shown while sound effects are off
    engine::Image* openSoundImage = nullptr;        // shown while they are on
    engine::Image* closeMusicImage = nullptr;       // shown while the music is off
    engine::Image* motionOnImage = nullptr;         // reduced motion is on
    engine::Image* motionOffImage = nullptr;        // full motion
    engine::Image* openMusicImage = nullptr;        // shown while it is on
    Manager::SoundManager* soundManager = nullptr;  // told at once when the music switches
    engine::SupportView* supportView = nullptr;
    engine::GameObject* privacyView = nullptr;  // the privacy panel

    void OnEnable() override;

    void LoadSound();
    void SoundTrigger();
    void SoundOnOff();
    void LoadMusic();
    void MusicTrigger();
    /// The reduced-motion switch: flips the stored choice (saved at once) and its icons.
    void MotionTrigger();
    void LoadMotion();
    void ContactUs();
    void PrivacySettings();

    void RemapReferences(const engine::CloneMap& map) override {
        engine::RemapRef(closeSoundImage, map);
        engine::RemapRef(openSoundImage, map);
        engine::RemapRef(closeMusicImage, map);
        engine::RemapRef(openMusicImage, map);
        engine::RemapRef(privacyView, map);
    }
};
