/*
 * Runs small screen and sound components in bare scenes and checks what they leave on objects,
 * anchors and audio voices. Screen and Camera::main are static and outlive each scene, so tests
 * set what they depend on, and the safe-area test restores the screen. The sound tests share a rig
 * and call Start themselves, which lets a switch be stored before the sound manager starts.
 */
#include <gtest/gtest.h>

#include "foundation/Constants.hpp"
#include "platform/Scene.hpp"
#include "presentation/ButtonAnimate.hpp"
#include "presentation/SafeArea.hpp"
#include "platform/ui/Camera.hpp"
#include "presentation/SnapView.hpp"
#include "support/SoundRig.hpp"

TEST(ButtonAnimate, PressShrinksToHalfThenSpringsBackAndOwnHandlersRun) {
    engine::Scene scene;
    auto& object = scene.CreateObject("Drop");
    auto& button = object.AddComponent<engine::Button>();
    int pressed = 0;
    button.AddListener([&] { ++pressed; });
    object.AddComponent<ButtonAnimate>();
    scene.RunFrames(1);
    object.localScale = {0.8f, 0.8f, 0.8f};  // whatever it was before
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(pressed, 1);
    scene.RunFor(0.15f);
    EXPECT_NEAR(object.localScale.x, 0.5f, 0.02f);
    scene.RunFor(0.1f);
    // Exactly 1, not the 0.8 set before the press: the animation ends on a fixed scale.
    EXPECT_EQ(object.localScale, (engine::Vec3{1, 1, 1}));
}

TEST(SafeArea, AnchorsAreTheSafeRectangleAsFractionsOfTheScreen) {
    struct Case {
        int w, h;
        engine::SafeRect safe;
        engine::Vec2 min, max;
    } cases[] = {{1080, 2400, {0, 0, 1080, 2400}, {0, 0}, {1, 1}},
                 {1080, 2400, {0, 0, 1080, 2300}, {0, 0}, {1, 2300.0f / 2400.0f}}};
    for (const Case& c : cases) {
        engine::Screen::width = c.w;
        engine::Screen::height = c.h;
        engine::Screen::safeArea = c.safe;
        // Created after the screen values are set, because no frame runs here: the anchors must be
        // right as soon as SafeArea is added. A safe height of 2300 out of 2400 gives a top anchor
        // of about 0.958.
        engine::Scene scene;
        auto& panel = scene.CreateObject("Panel");
        panel.AddComponent<engine::RectTransform>();
        auto& area = panel.AddComponent<Misc::SafeArea>();
        EXPECT_EQ(area.min, c.min);
        EXPECT_EQ(area.max, c.max);
        EXPECT_EQ(area.rT->anchorMax, c.max);
    }
    engine::Screen::width = engine::Screen::kCanvasWidth;
    engine::Screen::height = engine::Screen::kCanvasHeight;
    engine::Screen::safeArea = {};
}

TEST(SnapView, WithoutACameraTheObjectStaysPut) {
    engine::Scene scene;
    engine::Camera::main = nullptr;
    auto& target = scene.CreateObject("Glow");
    target.localPosition = {1, 2, 3};
    auto& snap = scene.CreateObject("Anchor");
    // Kept inactive until snapTransform is set, so the activation below happens with the target in
    // place.
    snap.SetActive(false);
    snap.AddComponent<SnapView>().snapTransform = &target;
    snap.SetActive(true);
    EXPECT_EQ(target.localPosition, (engine::Vec3{1, 2, 3}));
}

namespace {
struct SoundFixture : ::testing::Test, testing_support::SoundRig {
    Manager::SoundManager* manager = nullptr;

    void Start() {
        manager = &AddSoundManager();
        scene.RunFrames(1);
    }
};
}  // namespace

TEST_F(SoundFixture, MusicFollowsItsSwitchAtStart) {
    // A stored 1 means off, and it has to be there before Start.
    engine::SettingsStore::Shared().SetInt("MusicKey", 1);
    Start();
    EXPECT_TRUE(musicSource.Mute());
    EXPECT_FALSE(musicSource.IsPlaying());
}

TEST_F(SoundFixture, EffectsFollowTheSoundSwitchAtEachCallAndLandingsSetThePitch) {
    Start();
    EXPECT_TRUE(musicSource.IsPlaying());
    EXPECT_FALSE(musicSource.Mute());
    // The music may already hold a voice, so the effects are counted from here.
    const int before = mixer.ActiveVoices();
    manager->BoxTrigger(1.2f);
    manager->BoxTrigger(0.8f);
    manager->PlayOneShot(sounds.clickSound);
    manager->PlayOneShot(sounds.currencyChanged);  // no clip: nothing, no failure
    EXPECT_EQ(mixer.ActiveVoices(), before + 3);
    EXPECT_EQ(box.Pitch(), 0.8f);
    engine::SettingsStore::Shared().SetInt("sound", 1);
    manager->BoxTrigger(1.5f);
    manager->PlayOneShot(sounds.clickSound);
    EXPECT_EQ(mixer.ActiveVoices(), before + 3);
    // The refused landing at 1.5 leaves the pitch of the last one heard, 0.8.
    EXPECT_EQ(box.Pitch(), 0.8f);
    EXPECT_TRUE(musicSource.IsPlaying());  // music is unaffected
}
