// One owner of the screen in the real game scene, headless: what opens by itself waits until
// nothing else is shown, AUTO is off and the player has been quiet a moment; the "Quit?" that
// Escape asks answers Enter, other keys and a click outside.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <functional>
#include <string>

#include "ads/AdsManager.hpp"
#include "ads/AdsPopUp.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "economy/RankPopUpController.hpp"
#include "platform/kit/HeadlessAdService.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/ScreenOwner.hpp"
#include "platform/window/ButtonHitTest.hpp"
#include "presentation/AutoDropToggle.hpp"
#include "presentation/QuitConfirm.hpp"
#include "support/BuiltGame.hpp"

namespace {

/// The game with its first automatic offer due 2 s after the start.
struct OfferDueSoon : testing_support::BuiltGame {
    // The offer falls due at 8 - 6 = 2 s. Tuning and ad service are set before Build, so the scene
    // starts with them. The last input is kept by ScreenOwner rather than by the scene, so it is
    // forgotten here or it would carry over from an earlier test.
    OfferDueSoon() {
        engine::RemoteTuning::SetValuesForTest(
            {{"game_ads_activation", true},
             {"starting_tickets", 0},
             {"brevont_ads_interstitial_first_int_display_after_start", 8},
             {"auto_rewarded_dating_before_interstitial", 6}});
        engine::AdService::Use(std::make_unique<engine::HeadlessAdService>());
        engine::ScreenOwner::ForgetInput();
        Build();
    }
    // The tuning is shared by the whole process and would otherwise reach the next test.
    ~OfferDueSoon() { engine::RemoteTuning::Clear(); }
    // `time` is a point on the scene clock, not a duration. Whole frames are run, so the clock may
    // end slightly past it, and a time already reached runs none.
    void RunTo(double time) {
        while (scene.Clock().time < time) scene.RunFrames(1);
    }
    bool OfferShown() const { return game.boostPopup->gameObject().ActiveInHierarchy(); }
};

// Both functions take the game as an argument, so one table row can act on the fresh scene made
// for it.
struct Blocker {
    const char* what;
    std::function<void(game::GameScene&)> on, off;
};

}  // namespace

TEST(ScreenOwnerScene, AnOfferDueUnderAPopupAScreenAutoOrAClickWaitsThenOpensAlone) {
    const Blocker blockers[] = {
        {"coin offer", [](game::GameScene& g) { g.gemOffer->OpenDefault(); },
         [](game::GameScene& g) { g.gemOffer->Close(); }},
        {"settings", [](game::GameScene& g) { g.openScreen.at("settings")(); },
         [](game::GameScene&) { engine::ModalLayer::CloseTop(); }},
        {"AUTO", [](game::GameScene& g) { g.autoDrop->SetOn(true); },
         [](game::GameScene& g) { g.autoDrop->SetOn(false); }},
    };
    for (const Blocker& b : blockers) {
        // A new scene for each blocker starts the clock again, with the offer due at 2 s.
        OfferDueSoon s;
        b.on(s.game);
        // One second past the due time, so an offer still hidden has been held back and is not
        // merely early.
        s.RunTo(3.0);
        EXPECT_FALSE(s.OfferShown()) << b.what << ": the offer opened over it";
        if (b.what == std::string("AUTO")) {
            EXPECT_TRUE(s.game.autoDrop->IsOn()) << "the due offer stopped AUTO";
        }
        b.off(s.game);
        // Two frames are far less than another countdown, so the offer that opens is the one that
        // was waiting.
        s.scene.RunFrames(2);
        ASSERT_TRUE(s.OfferShown()) << b.what << ": the offer did not follow";
        EXPECT_TRUE(s.game.boostPopup->isAuto);
        // Only the offer counts as open; the blocker has given up its place.
        EXPECT_EQ(engine::ScreenOwner::OpenCount(), 1) << b.what;
    }
    // A click just before the offer is due holds it back the quiet moment, then it opens.
    OfferDueSoon s;
    s.RunTo(1.9);
    // Noted about 0.1 s before the offer is due. At 3.3 s the offer is overdue but the input is
    // only 1.4 s old, so it waits; at 3.5 s the input is 1.6 s old and it opens. The quiet moment
    // therefore lies between those two ages.
    engine::ScreenOwner::NoteInput(s.scene.Clock().time);
    s.RunTo(1.9 + 1.4);
    EXPECT_FALSE(s.OfferShown()) << "the offer opened right under a click";
    s.RunTo(1.9 + 1.6);
    EXPECT_TRUE(s.OfferShown());
}

TEST(ScreenOwnerScene, ARankUpReachedUnderAnOpenOfferIsAnnouncedWhenItCloses) {
    OfferDueSoon s;
    s.game.gemOffer->OpenDefault();
    // Asked for while the offer holds the screen, so both the request and its rank name must last
    // until the offer closes.
    s.game.rankUp->Show("SILVER");
    s.scene.RunFrames(2);
    EXPECT_FALSE(s.game.rankUp->rankPopUp->ActiveSelf()) << "the rank-up opened over the offer";
    s.game.gemOffer->Close();
    s.scene.RunFrames(1);
    EXPECT_TRUE(s.game.rankUp->rankPopUp->ActiveSelf());
    EXPECT_EQ(s.game.rankUp->rankText->text, "SILVER");
}

TEST(ScreenOwnerScene, QuitAsksAndEnterConfirmsWhileAnotherKeyOrAClickOutsideKeepsPlaying) {
    OfferDueSoon s;
    QuitConfirm& quit = *s.game.quitConfirm;
    int quits = 0;
    // A counter takes the place of the quit action, so the test can tell how often quitting was
    // confirmed.
    quit.quit = [&] { ++quits; };
    const auto centre = [](const engine::GameObject& o) {
        return engine::Vec2{o.Position().x, o.Position().y};
    };
    quit.Ask();
    ASSERT_TRUE(quit.IsAsking());
    EXPECT_EQ(engine::ModalLayer::Top(), quit.gameObject().GetComponent<engine::ModalLayer>());
    // True means the key was used up: Space dismisses the question and goes no further.
    EXPECT_TRUE(engine::ModalLayer::HandleKey(SDLK_SPACE));
    EXPECT_FALSE(quit.IsAsking()) << "another key keeps playing";
    EXPECT_EQ(quits, 0);

    quit.Ask();
    const engine::GameObject* panel = quit.gameObject().FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(engine::ButtonHitTest::TopmostAt(s.scene, centre(*panel)), nullptr)
        << "a click on the panel itself does nothing";
    // Unlike the panel, the area around it answers with a button, and pressing that closes the
    // question without quitting.
    engine::Button* outside = engine::ButtonHitTest::TopmostAt(s.scene, {60, 1860});
    ASSERT_NE(outside, nullptr) << "a click outside the panel lands nowhere";
    outside->Press();
    EXPECT_FALSE(quit.IsAsking());
    EXPECT_EQ(quits, 0);

    quit.Ask();
    // First shows that nothing covers the yes button, then confirms with Enter, which must call
    // `quit` once and close the question.
    EXPECT_EQ(engine::ButtonHitTest::TopmostAt(
                  s.scene, centre(s.game.screenButtons.at("quit.yes")->gameObject())),
              s.game.screenButtons.at("quit.yes"));
    EXPECT_TRUE(engine::ModalLayer::HandleKey(SDLK_RETURN));
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(quit.IsAsking());
}
