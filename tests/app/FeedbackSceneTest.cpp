// What a press could not do, the game says, and what an unlock did, it shows: in the real game
// scene, headless, with the shipped data.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <functional>
#include <string>

#include "ads/AdsManager.hpp"
#include "ads/AdsPopUp.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "ads/RowAdsPopUp.hpp"
#include "board/XSelectViewController.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "foundation/Constants.hpp"
#include "platform/kit/HouseAdCard.hpp"
#include "platform/kit/HouseAdService.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/window/ButtonHitTest.hpp"
#include "presentation/NoticeLine.hpp"
#include "support/BuiltGame.hpp"
#include "support/WindowDriver.hpp"

namespace {

struct Feedback : ::testing::Test, testing_support::BuiltGame {
    void SetUp() override {
        engine::RemoteTuning::SetValuesForTest(
            {{"starting_tickets", 0}, {"house_ad_seconds", 1.0}});
        engine::AdService::Use(std::make_unique<engine::HouseAdService>());
        Build();
    }
    void TearDown() override { engine::RemoteTuning::Clear(); }
    /// The text of the key hint of the popup on top (where a refused press says why).
    static std::string Hint() {
        engine::ModalLayer* top = engine::ModalLayer::Top();
        const engine::GameObject* hint = top ? top->gameObject().FindChild("Hint") : nullptr;
        return hint ? hint->GetComponent<engine::Text>()->text : std::string("(no popup)");
    }
    /// What a click at the centre of `button` lands on.
    engine::Button* HitAt(const engine::Button& button) const {
        const engine::Vec3 at = button.gameObject().Position();
        return engine::ButtonHitTest::TopmostAt(scene, {at.x, at.y});
    }
};

}  // namespace

// With no ticket USE TICKET looks unusable in every offer, and a click or T on it says why in
// the popup and spends nothing; the coin offer that opened on an empty wallet says a ticket
// cannot refill it. With a ticket the same button is usable.
TEST_F(Feedback, UseTicketWithoutATicketLooksOffAndAPressSaysWhy) {
    const auto offers = testing_support::UiFile("offers");
    const std::string noTickets = offers["frame"]["noTickets"];
    const struct {
        const char* what;
        std::function<engine::Button*(game::GameScene&)> open;
        std::string says;
    } cases[] = {
        {"boost offer",
         [](game::GameScene& g) {
             g.boostButtons[3]->Press();
             return g.boostPopup->ticketButton;
         },
         noTickets},
        {"row offer",
         [](game::GameScene& g) {
             g.countButtons[3]->Press();
             return g.rowPopup->ticketButton;
         },
         noTickets},
        {"coin offer",
         [](game::GameScene& g) {
             g.gemOffer->OpenDefault();
             return g.gemOffer->multiButton;
         },
         noTickets},
        {"coin offer on an empty wallet",
         [](game::GameScene& g) {
             g.gemOffer->OpenAuto();
             return g.gemOffer->multiButton;
         },
         offers["gemPopup"]["ticketRefused"]},
    };
    for (const auto& c : cases) {
        engine::Button* ticket = c.open(game);
        ASSERT_NE(ticket, nullptr) << c.what;
        scene.RunFrames(1);
        const std::string resting = Hint();
        EXPECT_FALSE(ticket->interactable) << c.what << ": USE TICKET looks usable";
        EXPECT_EQ(HitAt(*ticket), ticket) << c.what << ": the click does not reach it";
        EXPECT_FALSE(ticket->Press());
        EXPECT_EQ(Hint(), c.says) << c.what;
        scene.RunFor(3.0f);
        EXPECT_EQ(Hint(), resting) << c.what << ": the reason stays for good";
        EXPECT_TRUE(engine::ModalLayer::HandleKey(SDLK_t));
        EXPECT_EQ(Hint(), c.says) << c.what << ": T says nothing";
        EXPECT_EQ(Misc::Constants::GetSkipIt(), 0);
        engine::ModalLayer::CloseTop();
    }
    Misc::Constants::SetSkipIt(1);
    game.boostButtons[0]->Press();
    EXPECT_TRUE(game.boostPopup->ticketButton->interactable) << "a held ticket is usable";
}

// An unlock says which count it opened and the board goes to it; the house ad that bought it
// named it in the player's words. Bought while balls fall, the board waits for them to land.
TEST_F(Feedback, AnUnlockSaysWhichCountAndSwitchesTheBoardToIt) {
    game.countButtons[3]->Press();
    ASSERT_TRUE(game.rowPopup->gameObject().ActiveInHierarchy());
    game.rowPopup->AdsClick();
    ASSERT_TRUE(game.houseAd->gameObject().ActiveInHierarchy());
    EXPECT_EQ(game.houseAd->reward->text, "Unlock 12 slots");
    scene.RunFor(1.5f);
    EXPECT_EQ(game.row->boxCount + 1, 12);
    ASSERT_TRUE(game.notice->Speaking());
    EXPECT_EQ(game.notice->text->text, "12 SLOTS UNLOCKED");

    ASSERT_TRUE(game.dropButton->Press());
    scene.RunFrames(2);  // a ball falls
    Misc::Constants::SetSkipIt(1);
    game.countButtons[4]->Press();  // locked while the ball falls: no offer
    game.counts->RowAdsFinish();    // a ticket spent elsewhere, say
    EXPECT_EQ(game.notice->text->text, "13 SLOTS UNLOCKED");
    EXPECT_EQ(game.row->boxCount + 1, 12) << "the board changed under a falling ball";
    scene.RunFor(12.0f);  // the ball lands
    EXPECT_EQ(game.row->boxCount + 1, 13);
}

// DROP on an empty wallet while balls still fall does nothing it could: it says why.
TEST_F(Feedback, DropOnAnEmptyWalletWhileBallsFallSaysWhy) {
    game.shop->selectedAmount = game.wallet->GetMoney();  // all in
    ASSERT_TRUE(game.dropButton->Press());
    scene.RunFrames(2);
    ASSERT_EQ(game.wallet->GetMoney(), BigInt(0));
    game.dropButton->Press();
    EXPECT_FALSE(game.gemOffer->gameObject().ActiveInHierarchy());
    ASSERT_TRUE(game.notice->Speaking());
    EXPECT_EQ(game.notice->text->text,
              testing_support::UiFile("screens")["notice"]["emptyWalletBusy"].get<std::string>());
}
