/*
 * Drives the settings screen's switches from stored values. For sound and music 0 means on and
 * anything else off, while the motion flag is true when reduced. A trigger flips the stored value
 * first and then reloads the icons from it, so the icons follow the store rather than a copy kept
 * here.
 */
#include "presentation/SettingsView.hpp"

#include "presentation/MotionSetting.hpp"

#include "foundation/Constants.hpp"
#include "platform/Log.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/SupportView.hpp"
#include "presentation/SoundManager.hpp"

namespace {

void ShowIcon(engine::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}

/// Stores a switch and saves it at once: a player who quits right after keeps the choice.
void Store(const std::string& key, int value) {
    auto& store = engine::SettingsStore::Shared();
    store.SetInt(key, value);
    store.Save();
}

}  // namespace

// Icons are reloaded on each opening, so they also pick up values changed while the screen was
// closed.
void SettingsView::OnEnable() {
    LoadSound();
    LoadMusic();
    LoadMotion();
    if (supportView) supportView->HideNote();
    // What the switches show, as the player sees them.
    auto shows = [](const engine::Image* off) {
        return off && off->gameObject().ActiveSelf() ? "off" : "on";
    };
    engine::Log::Info(std::string("Settings opened: the sound switch shows ") +
                      shows(closeSoundImage) + ", the music switch shows " +
                      shows(closeMusicImage));
}

void SettingsView::LoadSound() {
    const int sound = Misc::Constants::GetSound();
    ShowIcon(closeSoundImage, sound != 0);
    ShowIcon(openSoundImage, sound == 0);
}

void SettingsView::SoundTrigger() {
    SoundOnOff();
    LoadSound();
}

void SettingsView::SoundOnOff() {
    // Any non-zero value flips back to 0, so the result is always 0 or 1.
    const int value = Misc::Constants::GetSound() == 0 ? 1 : 0;
    Store(Misc::Constants::SoundKey, value);
    ShowIcon(closeSoundImage, value != 0);
    engine::Log::Info(value == 0 ? "Sound effects on" : "Sound effects off");
}

void SettingsView::LoadMusic() {
    const int music = Misc::Constants::GetMusic();
    ShowIcon(closeMusicImage, music != 0);
    ShowIcon(openMusicImage, music == 0);
}

void SettingsView::MusicTrigger() {
    const int value = Misc::Constants::GetMusic() == 0 ? 1 : 0;
    Store(Misc::Constants::MusicKey, value);
    // Must follow Store: MusicChanged takes no value and asks Constants::GetMusic for the state
    // itself.
    if (soundManager) soundManager->MusicChanged();
    engine::Log::Info(value == 0 ? "Music on" : "Music off");
    LoadMusic();
}

void SettingsView::LoadMotion() {
    const bool reduced = Presentation::MotionSetting::Reduced();
    ShowIcon(motionOnImage, reduced);
    ShowIcon(motionOffImage, !reduced);
}

void SettingsView::MotionTrigger() {
    const bool reduced = !Presentation::MotionSetting::Reduced();
    Presentation::MotionSetting::SetReduced(reduced);
    engine::Log::Info(reduced ? "Reduced motion on" : "Reduced motion off");
    LoadMotion();
}

void SettingsView::ContactUs() {
    if (supportView) supportView->Open("", "");
}

void SettingsView::PrivacySettings() {
    if (privacyView) privacyView->SetActive(true);
}
