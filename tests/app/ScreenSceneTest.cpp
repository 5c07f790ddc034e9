// The screens in the real game scene, headless: reached by their buttons and keys, closed
// top first, keeping presses off the game under them, and built from the shipped data.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "core/BigInt.hpp"
#include "economy/LeaderBoardView.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/RankPopUpController.hpp"
#include "foundation/Constants.hpp"
#include "platform/Paths.hpp"
#include "platform/kit/PrivacyView.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/window/ButtonHitTest.hpp"
#include "presentation/SettingsView.hpp"
#include "support/LogCapture.hpp"
#include "support/BuiltGame.hpp"

namespace {

struct Screens : ::testing::Test, testing_support::BuiltGame {
    void SetUp() override {
        // Cleared before Build, so values set by an earlier test cannot shape this scene.
        engine::RemoteTuning::Clear();
        Build();
    }
    // Returns a reference, so `name` must be one that the built scene registered.
    engine::Button& Named(const std::string& name) {
        engine::Button* button = game.screenButtons[name];
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // Reads the view's own active flag, not that of its parents.
    bool Shown(const engine::Component* view) const { return view->gameObject().ActiveSelf(); }
    /// What a press at the centre of `button` lands on, as a click would.
    engine::Button* HitAt(const engine::Button& button) const {
        const engine::Vec3 at = button.gameObject().Position();
        return engine::ButtonHitTest::TopmostAt(scene, {at.x, at.y});
    }
    // An open screen is offered the key first, and the game's own bindings run only when it
    // declines. This is what lets a test see a key being swallowed.
    void Key(int key) {
        if (engine::ModalLayer::HandleKey(key)) return;
        for (const auto& [bound, handler] : game.keys)
            if (bound == key) handler();
    }
};

}  // namespace

// Each rank's generated players hold amounts below the rank's threshold, so the player meets
// them on the way up; and the shipped data passes the load check whole.
TEST_F(Screens, TheShippedRanksAscendAndTheirPlayersSitBelowTheirThresholds) {
    // Set up before the load, so a complaint about the shipped data would show in `entries`.
    testing_support::LogCapture log;
    const LeaderBoardData shipped =
        LeaderBoardData::Load(engine::Paths::AssetsDir() / "leaderboard.json");
    EXPECT_TRUE(log.entries.empty());
    ASSERT_EQ(shipped.ranks.size(), 5u);
    EXPECT_EQ(shipped.ranks[0].addValue, "1000000");
    // The order matters: list k is compared with rank k. The size check above keeps the index in
    // range.
    const LeaderBoardView::Names* lists[] = {&LeaderBoardView::Array1, &LeaderBoardView::Array2,
                                             &LeaderBoardView::Array3, &LeaderBoardView::Array4,
                                             &LeaderBoardView::Array5};
    // Amounts are stored as text and parsed before comparing. As plain text "975000" would sort
    // after "1000000", although it is the smaller number.
    for (int k = 0; k < 5; ++k)
        for (const std::string& amount : *lists[k])
            EXPECT_LT(BigInt::Parse(amount), BigInt::Parse(shipped.ranks[k].addValue))
                << "rank " << k << ": " << amount;
    EXPECT_EQ(game.leaderBoard->data.ranks.size(), 5u);
}

TEST_F(Screens, ButtonsAndKeysOpenTheScreensAndEscapeClosesTheTopOneFirst) {
    // Press() acts on the button directly, so the hit test is what shows that a real click would
    // reach it.
    EXPECT_EQ(HitAt(*game.leaderBoardButton), game.leaderBoardButton);
    ASSERT_TRUE(game.leaderBoardButton->Press());
    EXPECT_TRUE(Shown(game.leaderBoard));
    EXPECT_EQ(HitAt(*game.dropButton), nullptr)
        << "a click through the leaderboard reached the game";
    EXPECT_EQ(HitAt(Named("leaderboard.close")), &Named("leaderboard.close"));
    Key(SDLK_SPACE);  // swallowed: no ball drops under a screen
    // Gives a drop that had slipped through a frame to appear before the balls are counted.
    scene.RunFrames(1);
    EXPECT_EQ(game.balls->ChildCount(), 0);
    Named("leaderboard.close").Press();
    EXPECT_FALSE(Shown(game.leaderBoard));

    Key(SDLK_l);
    EXPECT_TRUE(Shown(game.leaderBoard));
    Key(SDLK_l);  // the key that opened it closes it
    EXPECT_FALSE(Shown(game.leaderBoard));

    Key(SDLK_s);
    ASSERT_TRUE(Shown(game.settings));
    // The settings let P open the privacy screen on top of them, yet hold back L further down.
    Key(SDLK_p);
    ASSERT_TRUE(Shown(game.privacy));
    EXPECT_TRUE(engine::ModalLayer::CloseTop());  // Escape
    EXPECT_FALSE(Shown(game.privacy));
    EXPECT_TRUE(Shown(game.settings));
    Key(SDLK_l);  // the settings hold the keys while open
    EXPECT_FALSE(Shown(game.leaderBoard));
    EXPECT_TRUE(engine::ModalLayer::CloseTop());
    EXPECT_FALSE(Shown(game.settings));
    EXPECT_FALSE(engine::ModalLayer::CloseTop()) << "nothing left open: Escape quits the game";
}

TEST_F(Screens, ThePlayersRowIsMarkedAndAPaymentAcrossAThresholdAnnouncesTheRank) {
    // The wallet starts at 10,000, so this payment leaves it 25,000 short of the first threshold
    // of 1,000,000.
    game.wallet->AddMoney(BigInt(965000), 2, false);  // 975,000
    game.leaderBoardButton->Press();
    EXPECT_EQ(game.leaderBoard->playerRankText->text, "5.");
    // Rows count from zero, so place 5 is `boards[4]`.
    EXPECT_TRUE(game.leaderBoard->boards[4]->playerMark->ActiveSelf());
    EXPECT_EQ(game.leaderBoard->boards[4]->name->text, game.leaderBoard->playerNameText->text);
    // Leaves no screen open, so the announcement can show at once, without a frame being run.
    engine::ModalLayer::CloseTop();

    // Reaching the threshold exactly is enough to move up from `ranks[0]` to `ranks[1]`.
    game.wallet->AddMoney(BigInt(25000), 2, false);  // 1,000,000: the second rank
    engine::GameObject* popUp = game.rankUp->rankPopUp;
    ASSERT_TRUE(popUp->ActiveSelf());
    EXPECT_EQ(game.rankUp->rankText->text, game.leaderBoard->data.ranks[1].rankName);
    // Being the top layer is what makes the Enter below go to the announcement.
    EXPECT_EQ(engine::ModalLayer::Top(), popUp->GetComponent<engine::ModalLayer>());
    Key(SDLK_RETURN);
    EXPECT_FALSE(popUp->ActiveSelf());
}

TEST_F(Screens, ThePrivacySwitchKeepsTheAnalyticsChoiceAtOnce) {
    game.settingsButton->Press();
    Named("settings.privacy").Press();
    ASSERT_TRUE(Shown(game.privacy));
    EXPECT_TRUE(game.privacy->onIcon->ActiveSelf());
    Named("privacy.switch").Press();
    EXPECT_FALSE(game.privacy->onIcon->ActiveSelf());
    EXPECT_TRUE(game.privacy->offIcon->ActiveSelf());
    // Reopened so that the choice is read back from storage, which shows it was saved when the
    // switch was pressed.
    data.ReopenStore();
    // The stored value runs opposite to the switch: 1 means collection is off and 0 means it is
    // on.
    EXPECT_EQ(Misc::Constants::GetAnalytics(), 1);
    // With the privacy screen open, A flips the same switch back, and that choice is saved at once
    // too.
    Key(SDLK_a);
    data.ReopenStore();
    EXPECT_EQ(Misc::Constants::GetAnalytics(), 0);
    EXPECT_EQ(game.privacy->stateText->text, "Collection is on");
}
