// A landing while other bought balls fall leaves its payment to the next save when the ball's
// stake, already stored, pays exactly what it pays: the store then holds the very balance shown,
// once a restart settles the stakes. Any other landing, and the last one of a run, saves at once.
#include <gtest/gtest.h>

#include "core/Ball.hpp"
#include "core/StakeBook.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/Paths.hpp"
#include "platform/Random.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"

namespace {

/// What a restart pays on top of the stored balance: every stake still in the store.
BigInt StakesPayout() {
    BigInt sum(0);
    for (const auto& found : StakeBook::All())
        if (found.stake) sum += found.stake->Payout();
    return sum;
}

}  // namespace

TEST(LandingSave, ALandingKeptByItsStakeWaitsAndARestartFindsTheBalanceShown) {
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets);
    const struct {
        const char* name;
        bool golden;  // a golden trap revalued the stakes: not stored as they pay
        bool last;    // play on until the last ball has landed
        bool waits;   // the first landing leaves its save to the next
    } cases[] = {{"kept by its stake", false, false, true},
                 {"revalued stake", true, false, false},
                 {"last ball", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchFolder folder;
        const auto db = folder / "settings.db";
        engine::SettingsStore::OpenAt(db);
        engine::Random::Seed(7);
        engine::Random31::SeedFresh(7);
        engine::Scene scene;
        game::GameScene game = game::BuildGameScene(scene, *assets, nullptr);
        scene.RunFrames(2);
        game.shop->BuyItem();
        scene.RunFrames(6);
        game.shop->BuyItem();
        ASSERT_EQ(game.balls->ChildCount(), 2);
        if (c.golden)
            for (engine::GameObject* ball : game.balls->Children())
                ball->GetComponent<Ball>()->GoldenCollect();
        const int until = c.last ? 0 : 1;
        for (int frame = 0; frame < 1200 && game.balls->ChildCount() > until; ++frame)
            scene.Frame(1.0f / 60);
        ASSERT_EQ(game.balls->ChildCount(), until);
        auto& store = engine::SettingsStore::Shared();
        EXPECT_EQ(store.Unsaved("Money"), c.waits);
        EXPECT_EQ(store.PendingCount() > 0, c.waits);

        // Killed here: the unsaved changes are lost; the next start settles the stakes.
        const BigInt shown = game.wallet->GetMoney() + StakesPayout();
        engine::SettingsStore::CloseShared();
        engine::SettingsStore::OpenAt(db);
        MoneyManager::SettleStakesLeftInFlight();
        EXPECT_EQ(engine::SettingsStore::Shared().GetString("Money", ""), shown.ToString());
        EXPECT_TRUE(StakeBook::All().empty());
        engine::SettingsStore::CloseShared();
    }
}
