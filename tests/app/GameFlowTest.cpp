#include <gtest/gtest.h>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "board/GameManager.hpp"
#include "board/RiskManager.hpp"
#include "board/XSelectViewController.hpp"
#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "platform/Paths.hpp"
#include "platform/Random.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "support/BuiltGame.hpp"
#include "support/TempDataDir.hpp"

namespace {

struct GameFlow : ::testing::Test, testing_support::BuiltGame {
    void SetUp() override {
        engine::RemoteTuning::Clear();
        Build();
    }
    void RunUntilNoBall(float limit = 20) {
        for (float t = 0; t < limit && (t < 0.1f || game.balls->ChildCount() > 0); t += 1.0f / 60)
            scene.Frame(1.0f / 60);
        scene.RunFrames(2);
    }
};

}  // namespace

// The heart of the game: the drawn kind picks a recorded start, physics carries the ball to a
// slot of the recorded multiplier, and that slot pays bet x multiplier.
TEST_F(GameFlow, SteeredDropsPayTheirRecordedMultiplierOnEveryBoard) {
    engine::Random::Seed(2024);
    struct Board {
        int slots;
        int risk;
    } boards[] = {{9, 0}, {12, 1}, {15, 2}};
    for (const Board& b : boards) {
        game.gameManager->SelectX(b.slots - 9);
        game.counts->saveID = b.slots - 9;
        game.riskButtons[b.risk]->Press();
        scene.RunFrames(3);
        for (int drop = 0; drop < 12; ++drop) {
            const BigInt before = game.wallet->GetMoney();
            const BigInt bet = game.shop->selectedAmount;
            game.dropButton->Press();
            const auto& saves = game.spawner->saveBallSpawnAndBox.BallSaves;
            ASSERT_GE(saves.size(), 2u);
            ASSERT_EQ(game.balls->ChildCount(), 1) << "every kind has records";
            const BallSave used =
                saves[saves.size() - 2];  // the used record sits just before the last
            EXPECT_EQ(game.balls->Child(0)->Position().x, used.spawnXPosition);
            RunUntilNoBall();
            ASSERT_EQ(game.balls->ChildCount(), 0) << "the ball landed";
            EXPECT_EQ(game.wallet->GetMoney(),
                      before - bet + MultiplyWithFixedPoint(bet, used.targetXBox))
                << b.slots << " slots, start x " << used.spawnXPosition;
        }
    }
}

TEST(GameRestart, BalanceAndBetPersistAndTheSlotButtonsLockWhileBallsFall) {
    testing_support::TempDataDir data;
    engine::RemoteTuning::Clear();
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets.has_value());
    BigInt balance;
    {
        engine::Scene scene;
        game::GameScene game = game::BuildGameScene(scene, *assets, nullptr);
        scene.RunFrames(2);
        game.doubleButton->Press();
        EXPECT_EQ(game.shop->selectedAmount, BigInt(100));
        game.dropButton->Press();
        scene.RunFrames(2);
        EXPECT_FALSE(game.countButtons[1]->interactable);
        EXPECT_FALSE(game.halveButton->interactable);
        EXPECT_TRUE(game.riskButtons[2]->interactable);  // risk never locks
        for (int i = 0; i < 60 * 20 && game.balls->ChildCount() > 0; ++i) scene.Frame(1.0f / 60);
        scene.RunFrames(2);
        EXPECT_TRUE(game.countButtons[1]->interactable);
        EXPECT_TRUE(game.countButtons[3]->interactable);   // the next to unlock: pressable
        EXPECT_FALSE(game.countButtons[4]->interactable);  // beyond it: locked
        balance = game.wallet->GetMoney();
        EXPECT_NE(balance, BigInt(9900));  // the ball paid
        scene.Quit();
    }
    data.ReopenStore();  // a restart
    engine::Scene again;
    game::GameScene second = game::BuildGameScene(again, *assets, nullptr);
    again.RunFrames(2);
    EXPECT_EQ(second.wallet->GetMoney(), balance);
    EXPECT_EQ(second.shop->selectedAmount, BigInt(50));  // the bet is not stored
    EXPECT_EQ(second.shop->selectedAmountText->text, "50");
}

// A drop in the very frame the slot count changes (a click and a key together) still meets the
// board at its new layout and pays what was recorded.
TEST_F(GameFlow, ADropInTheFrameOfASlotCountChangeLandsAsRecorded) {
    engine::Random::Seed(77);
    const int route[] = {6, 0, 3, 6, 1, 5, 2, 6, 4, 0};
    for (int count : route) {
        game.gameManager->SelectX(count);  // the button's work, without its lock checks
        game.counts->saveID = count;
        const BigInt before = game.wallet->GetMoney();
        const BigInt bet = game.shop->selectedAmount;
        game.dropButton->Press();  // same frame
        const auto& saves = game.spawner->saveBallSpawnAndBox.BallSaves;
        ASSERT_EQ(game.balls->ChildCount(), 1);
        const BallSave used = saves[saves.size() - 2];
        RunUntilNoBall();
        EXPECT_EQ(game.wallet->GetMoney(),
                  before - bet + MultiplyWithFixedPoint(bet, used.targetXBox))
            << count + 9 << " slots, start x " << used.spawnXPosition;
    }
}
