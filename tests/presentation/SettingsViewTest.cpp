#include <gtest/gtest.h>

#include "foundation/Constants.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/SettingsView.hpp"
#include "support/SoundRig.hpp"

namespace {

/// The settings screen over a sound service that mixes offline: a click and a landing either
/// start a voice or they do not.
struct Settings : ::testing::Test, testing_support::SoundRig {
    Manager::SoundManager* sound = nullptr;
    engine::GameObject* screen = nullptr;
    SettingsView* view = nullptr;

    /// Starts the game (the sound service reads "MusicKey" then) with the screen hidden.
    void Start() {
        sound = &AddSoundManager();
        screen = &scene.CreateObject("Settings");
        screen->SetActive(false);
        view = &screen->AddComponent<SettingsView>();
        auto icon = [&](const char* name) {
            return &scene.CreateObject(name, screen).AddComponent<engine::Image>();
        };
        view->openSoundImage = icon("SoundOn");
        view->closeSoundImage = icon("SoundOff");
        view->openMusicImage = icon("MusicOn");
        view->closeMusicImage = icon("MusicOff");
        view->soundManager = sound;
        scene.RunFrames(1);
    }
    void Open() {
        screen->SetActive(false);
        screen->SetActive(true);
    }
    static bool Shown(const engine::Image* image) { return image->gameObject().ActiveSelf(); }
    /// Voices a drop click and a landing start.
    int ClickAndLanding() {
        const int before = mixer.ActiveVoices();
        sound->PlayOneShot(sounds.clickSound);
        sound->BoxTrigger(1.1f);
        return mixer.ActiveVoices() - before;
    }
};

}  // namespace

TEST_F(Settings, TheSoundSwitchSilencesClicksAndLandingsAndSurvivesARestart) {
    Start();
    Open();
    EXPECT_TRUE(Shown(view->openSoundImage));  // a fresh install: sound on
    EXPECT_FALSE(Shown(view->closeSoundImage));
    EXPECT_EQ(ClickAndLanding(), 2);

    view->SoundTrigger();
    EXPECT_FALSE(Shown(view->openSoundImage));
    EXPECT_TRUE(Shown(view->closeSoundImage));
    EXPECT_EQ(ClickAndLanding(), 0);
    EXPECT_TRUE(musicSource.IsPlaying() && !musicSource.Mute());  // effects only

    data.ReopenStore();  // a restart right after the press: the switch was saved with it
    EXPECT_EQ(Misc::Constants::GetSound(), 1);
    EXPECT_EQ(ClickAndLanding(), 0);
    engine::SettingsStore::Shared().SetInt("sound", 0);  // changed elsewhere while hidden
    Open();
    EXPECT_TRUE(Shown(view->openSoundImage));
    engine::SettingsStore::Shared().SetInt("sound", 1);
    Open();
    EXPECT_TRUE(Shown(view->closeSoundImage));

    view->SoundTrigger();  // the second press restores both
    EXPECT_EQ(engine::SettingsStore::Shared().GetInt("sound", -1), 0);
    EXPECT_TRUE(Shown(view->openSoundImage));
    EXPECT_FALSE(Shown(view->closeSoundImage));
    EXPECT_EQ(ClickAndLanding(), 2);
}

// Music switched off at the last start never played: switching it on starts it at once.
TEST_F(Settings, TheMusicSwitchAppliesAtOnceAndIsSaved) {
    engine::SettingsStore::Shared().SetInt("MusicKey", 1);
    Start();
    Open();
    EXPECT_FALSE(musicSource.IsPlaying());
    EXPECT_TRUE(Shown(view->closeMusicImage));

    view->MusicTrigger();
    EXPECT_TRUE(musicSource.IsPlaying());
    EXPECT_FALSE(musicSource.Mute());
    EXPECT_TRUE(Shown(view->openMusicImage));
    EXPECT_FALSE(Shown(view->closeMusicImage));

    view->MusicTrigger();
    EXPECT_TRUE(musicSource.Mute());
    EXPECT_TRUE(Shown(view->closeMusicImage));
    data.ReopenStore();
    EXPECT_EQ(Misc::Constants::GetMusic(), 1);
    EXPECT_EQ(ClickAndLanding(), 2);  // effects are not the music's
}
