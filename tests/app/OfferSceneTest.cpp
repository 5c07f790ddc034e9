// The offers in the real game scene, headless: reached by their buttons and keys as the window
// binds them, with the shipped data, and keeping presses off the game under them.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "ads/AdsManager.hpp"
#include "ads/AdsPopUp.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "ads/JackPotView.hpp"
#include "ads/RowAdsPopUp.hpp"
#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/Constants.hpp"
#include "platform/Paths.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/kit/HeadlessAdService.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/window/ButtonHitTest.hpp"
#include "support/BuiltGame.hpp"

namespace {

// Every test gets its own built game, with an ad service the test can question directly.
struct Offers : ::testing::Test, testing_support::BuiltGame {
    engine::HeadlessAdService* ads = nullptr;

    void SetUp() override {
        // One-second ads let the 70 frames run by the tests outlast a whole ad, so its reward has
        // arrived when they check.
        engine::RemoteTuning::SetValuesForTest({{"house_ad_seconds", 1.0}});
        auto service = std::make_unique<engine::HeadlessAdService>();
        // The raw pointer is taken before the move, because Use receives the ownership; ads only
        // borrows the service.
        ads = service.get();
        engine::AdService::Use(std::move(service));
        Build();
    }
    // The tuning values are static, so without this they would carry over into later tests in the
    // same process.
    void TearDown() override { engine::RemoteTuning::Clear(); }
    // An open popup gets the key first, and only a key it leaves unhandled reaches the game's
    // bindings. There, every handler bound to that key runs.
    void Key(int key) {
        if (engine::ModalLayer::HandleKey(key)) return;
        for (const auto& [bound, handler] : game.keys)
            if (bound == key) handler();
    }
    /// What a click at the centre of `button` lands on.
    engine::Button* HitAt(const engine::Button& button) const {
        const engine::Vec3 at = button.gameObject().Position();
        return engine::ButtonHitTest::TopmostAt(scene, {at.x, at.y});
    }
    bool Shown(const engine::Component* c) const { return c->gameObject().ActiveInHierarchy(); }
};

}  // namespace

TEST_F(Offers, EachBoostButtonOpensItsOfferFromTheShippedEntriesAndEnterWatchesIt) {
    // One name per boost: the popup's title is the label on its button.
    const char* titles[] = {"NO RISK", "GOLD BALL", "LINES", "JACKPOT"};
    // The index does double duty as the AdsType value, so titles must keep the order of both the
    // enum and the buttons.
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(game.boostButtons[i], nullptr);
        EXPECT_TRUE(game.boostButtons[i]->Press()) << i;
        ASSERT_TRUE(Shown(game.boostPopup)) << i;
        EXPECT_EQ(game.boostPopup->openType, static_cast<AdsType>(i));
        EXPECT_EQ(game.boostPopup->title->text, titles[i]);
        EXPECT_NE(game.boostPopup->iconImage->sprite, nullptr) << i;
        EXPECT_EQ(HitAt(*game.dropButton), nullptr) << "DROP takes no click under the popup";
        EXPECT_TRUE(engine::ModalLayer::HandleKey(SDLK_SPACE))
            << "Space drops no ball under a popup";
        // Each round closes its popup, so the next one starts with the game uncovered.
        EXPECT_TRUE(engine::ModalLayer::CloseTop());
        EXPECT_FALSE(Shown(game.boostPopup));
    }
    // Index 3 is JACKPOT; Enter must close the offer and start its ad in one step.
    game.boostButtons[3]->Press();
    Key(SDLK_RETURN);
    EXPECT_FALSE(Shown(game.boostPopup));
    EXPECT_TRUE(ads->IsShowing());
    scene.RunFrames(70);
    EXPECT_FALSE(game.jackPotView->GetActive()) << "the jackpot's countdown runs";
}

TEST_F(Offers, TheLockedTwelveOffersItsUnlockAndTTakesATicketForIt) {
    ASSERT_EQ(Misc::Constants::GetSkipIt(), 0) << "a new player holds no ticket";
    // Two tickets rather than one, so the check below can tell one being spent (2 to 1) from all
    // being taken.
    Misc::Constants::SetSkipIt(2);
    EXPECT_EQ(HitAt(*game.countButtons[3]), game.countButtons[3]);
    game.countButtons[3]->Press();
    ASSERT_TRUE(Shown(game.rowPopup));
    Key(SDLK_t);
    EXPECT_FALSE(Shown(game.rowPopup));
    // The stored id is one past the button's index: unlocking index 3 stores 4.
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 4);
    EXPECT_EQ(Misc::Constants::GetSkipIt(), 1);
    // The same press now picks the row instead of offering it.
    game.countButtons[3]->Press();
    EXPECT_FALSE(Shown(game.rowPopup));
    // boxCount is one less than the slots, so 11 stands for the 12-slot board.
    EXPECT_EQ(game.row->boxCount + 1, 12);
}

TEST_F(Offers, TheCoinButtonAndItsKeyOpenTheOfferThatAWatchedAdPays) {
    EXPECT_EQ(HitAt(*game.gemButton), game.gemButton);
    // With no popup open, the key falls through to the game's own bindings.
    Key(SDLK_g);
    ASSERT_TRUE(Shown(game.gemOffer));
    EXPECT_FALSE(game.gemOffer->isAuto);
    EXPECT_EQ(game.gemOffer->gemText->text, "Gems Offered :12,000<sprite=0> ");
    Key(SDLK_RETURN);
    EXPECT_TRUE(ads->IsShowing());
    scene.RunFrames(70);
    // The 10,000 a new player starts with plus the 12,000 offered.
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(22000));
}
