/*
 * Checks the bet selector, the drop button and the button lock together in a small scene with a
 * wallet and a ball spawner. A drop moves the bet out of the wallet and puts a ball under the
 * balls object, whose children decide whether the buttons are locked and whether an empty wallet
 * may open the gem offer. Money coming back to the wallet brings back a bet that an all-in had
 * taken to zero. Destroyed balls leave at the end of a frame, so tests that wait for an unlock
 * step two frames.
 */
#include <gtest/gtest.h>

#include "board/XSelectViewController.hpp"
#include "economy/ButtonDisableController.hpp"
#include "economy/ShopManager.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "support/MiniGame.hpp"

using testing_support::MiniGame;

namespace {
struct BetFixture : ::testing::Test {
    MiniGame game{false};
    ShopManager* shop = nullptr;
    ButtonDisableController* lock = nullptr;
    GemsOfferedPopUp* gems = nullptr;
    engine::Button* halve = nullptr;
    engine::Button* dbl = nullptr;
    engine::Button* drop = nullptr;

    void SetUp() override {
        auto& ui = game.scene.CreateObject("UI");
        auto& shopObject = game.scene.CreateObject("Shop", &ui);
        shop = &shopObject.AddComponent<ShopManager>();
        halve = &game.scene.CreateObject("Halve", &ui).AddComponent<engine::Button>();
        dbl = &game.scene.CreateObject("Double", &ui).AddComponent<engine::Button>();
        drop = &game.scene.CreateObject("Drop", &ui).AddComponent<engine::Button>();
        shop->halveButton = halve;
        shop->doubleButton = dbl;
        shop->buyButton = drop;
        shop->moneyText = &game.scene.CreateObject("MoneyText", &ui).AddComponent<engine::Text>();
        shop->selectedAmountText =
            &game.scene.CreateObject("BetText", &ui).AddComponent<engine::Text>();
        // The wallet needs this link back to the shop: in the all-in test it is AddMoney on the
        // wallet that changes the shop's bet.
        game.wallet->shopManager = shop;
        lock = &game.balls->AddComponent<ButtonDisableController>();
        lock->buttonList = {halve, dbl, drop};
        auto& gemsObject = game.scene.CreateObject("Gems");
        // Starts hidden, so an active object later means that a press opened the offer.
        gemsObject.SetActive(false);
        gems = &gemsObject.AddComponent<GemsOfferedPopUp>();
        game::LinkEmptyWallet(*shop, *gems);
        // All seven entries are the same table, so no test depends on which of them a ball uses.
        game.spawner->low = std::vector<std::string>(
            7, MiniGame::Table({{0.1f, 0.5f}, {0.2f, 0.5f}, {0.3f, 0.5f}}));
        game.spawner->lowPercentage = 0;
        // Run after all the wiring, because the first test reads the texts straight after this
        // frame.
        game.scene.RunFrames(1);
    }
    // Sets the amount without AddMoney, which could change the bet as well, and saves it so that a
    // reload finds the same balance.
    void SetBalance(int value) {
        game.wallet->money = BigInt(value);
        game.wallet->SaveMoney();
    }
};
}  // namespace

TEST_F(BetFixture, FreshStartShowsTheStartingBalanceAndABetOfFifty) {
    EXPECT_EQ(shop->moneyText->text, "10,000");
    EXPECT_EQ(shop->selectedAmountText->text, "50");
}

TEST_F(BetFixture, HalvingAndDoublingStayWithinFiftyAndTheBalance) {
    // The balance wins over the minimum: with 30 in the wallet, half of 50 is 25, the floor lifts
    // it to 50 and the balance cuts it to 30. Doubling 400 gives 800, cut to 500 when that is all
    // there is.
    struct Case {
        int balance, bet;
        bool doubling;
        int expected;
    } cases[] = {{10000, 50, false, 50}, {10000, 75, false, 50}, {10000, 120, false, 60},
                 {30, 50, false, 30},    {500, 400, true, 500},  {10000, 400, true, 800}};
    for (const Case& c : cases) {
        SetBalance(c.balance);
        shop->selectedAmount = BigInt(c.bet);
        c.doubling ? shop->DoubleAmount() : shop->HalveAmount();
        EXPECT_EQ(shop->selectedAmount, BigInt(c.expected)) << c.balance << " " << c.bet;
    }
}

TEST_F(BetFixture, AllInRemembersTheBetUntilMoneyArrives) {
    SetBalance(500);
    shop->selectedAmount = BigInt(500);
    shop->BuyItem();
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(0));
    EXPECT_EQ(shop->selectedAmount, BigInt(0));
    // Kept apart from the bet, which is now 0; the refill selects the smaller of this amount and
    // the new balance.
    EXPECT_EQ(shop->save, BigInt(500));
    game.wallet->AddMoney(BigInt(30), 0.5f, false);
    EXPECT_EQ(shop->selectedAmount, BigInt(30));  // the whole balance, smaller than the old bet

    // A second all-in is needed because the refill above has already replaced the zero bet.
    SetBalance(500);
    shop->selectedAmount = BigInt(500);
    shop->BuyItem();
    game.wallet->AddMoney(BigInt(2000), 1, false);
    EXPECT_EQ(shop->selectedAmount, BigInt(500));  // the remembered bet
}

TEST_F(BetFixture, DropTakesTheBetAndAnEmptyWalletOpensTheGemOfferOnlyWithNoBall) {
    SetBalance(100);
    shop->selectedAmount = BigInt(100);
    drop->Press();
    EXPECT_EQ(game.balls->ChildCount(), 1);
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(0));
    // Forced on so that the closed offer is due to the ball in play, not to a disabled button.
    drop->interactable = true;  // pressed again while the ball is in play
    drop->Press();
    EXPECT_FALSE(gems->gameObject().ActiveSelf());
    game.scene.Destroy(*game.balls->Child(0));
    // After one frame the button would still be locked and the press below would not count.
    game.scene.RunFrames(2);
    drop->Press();
    EXPECT_TRUE(gems->gameObject().ActiveSelf());
    EXPECT_TRUE(gems->isAuto);
}

TEST_F(BetFixture, ButtonsLockOnceForManyBallsAndUnlockWhenTheLastHasGone) {
    game.spawner->Spawn(BigInt(50));
    game.spawner->Spawn(BigInt(50));
    game.scene.RunFrames(1);
    EXPECT_FALSE(drop->interactable);
    EXPECT_FALSE(halve->interactable);
    halve->interactable = true;  // someone else changes it while locked
    game.scene.RunFrames(1);
    EXPECT_TRUE(halve->interactable);  // steady state: untouched
    game.scene.Destroy(*game.balls->Child(0));
    game.scene.RunFrames(1);
    EXPECT_FALSE(drop->interactable);
    // The first ball left with the last frame, so Child(0) is now the second one.
    game.scene.Destroy(*game.balls->Child(0));
    game.scene.RunFrames(2);  // gone at the end of the first frame, unlocked in the next
    EXPECT_TRUE(drop->interactable);
}

TEST_F(BetFixture, ABallThatComesAndGoesBetweenFramesChangesNothing) {
    // Made and gone after the lock's update of one frame, before its next.
    struct FlashBall : engine::ComponentBase<FlashBall> {
        Spawner* spawner = nullptr;
        engine::GameObject* balls = nullptr;
        bool done = false;
        void LateUpdate() override {
            if (done) return;
            done = true;
            spawner->Spawn(BigInt(50));
            scene().Destroy(*balls->Child(0));
        }
    };
    // An unlock would turn this button on, so its staying off shows that the lock never reacted to
    // the ball.
    drop->interactable = false;  // scene state the lock must not touch
    auto& flash = game.scene.CreateObject("Flash").AddComponent<FlashBall>();
    flash.spawner = game.spawner;
    flash.balls = game.balls;
    // The ball lives in the first frame; the later ones give the lock updates in which it could
    // still react.
    game.scene.RunFrames(3);
    EXPECT_TRUE(flash.done);
    EXPECT_FALSE(drop->interactable);
    EXPECT_TRUE(lock->zeroController);
}
