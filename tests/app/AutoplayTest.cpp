#include <gtest/gtest.h>

#include "app/Autoplay.hpp"
#include "game/GameAssets.hpp"
#include "platform/Paths.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/SettingsStore.hpp"
#include "support/TempDataDir.hpp"

namespace {

struct AutoplayFixture : ::testing::Test {
    testing_support::TempDataDir data;
    std::optional<game::GameAssets> assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    void SetUp() override { ASSERT_TRUE(assets.has_value()); }
    void TearDown() override { engine::RemoteTuning::Clear(); }
};

}  // namespace

// Balls dropped five a second pile up in flight on the biggest board; every one lands and the
// wallet's books balance (what was staked and paid is what moved), at every risk level.
TEST_F(AutoplayFixture, EveryBallLandsAndTheBalanceIsSavedAtEveryRisk) {
    engine::RemoteTuning::SetValuesForTest({{"game_start_currency", 1000000}});
    for (XType risk : {XType::low, XType::mid, XType::high}) {
        app::AutoplayOptions options;
        options.drops = 150;
        options.risk = risk;
        options.slots = 15;
        options.seed = 99;
        const app::AutoplayResult r = app::Autoplay(*assets, options);
        SCOPED_TRACE(game::RiskName(risk));
        EXPECT_EQ(r.drops, 150);
        EXPECT_EQ(r.balls, r.landed);
        EXPECT_EQ(r.stuck, 0);
        EXPECT_EQ(r.staked, BigInt(150 * 50));
        EXPECT_GE(r.after - r.before + r.staked, BigInt(0)) << "payouts are never negative";
        EXPECT_EQ(engine::SettingsStore::Shared().GetString("Money", ""), r.after.ToString());
    }
}

// A small wallet runs dry: autoplay stops where a player would meet the money offer (balls
// still in flight then land and pay).
TEST_F(AutoplayFixture, AnEmptyWalletEndsThePlayEarly) {
    engine::RemoteTuning::SetValuesForTest({{"game_start_currency", 300}});
    app::AutoplayOptions options;
    options.drops = 5000;
    options.risk = XType::high;
    options.slots = 9;
    options.seed = 5;
    const app::AutoplayResult r = app::Autoplay(*assets, options);
    EXPECT_LT(r.drops, 5000);
    EXPECT_GE(r.staked, r.before) << "it stopped only once every coin had been bet";
    EXPECT_EQ(r.balls, r.landed);
    EXPECT_EQ(r.stuck, 0);
}

// A designer's seeded run replays: the same seed draws the same kinds and takes the same
// records from tables shuffled the same way.
TEST_F(AutoplayFixture, ASeedReplaysTheSameRun) {
    engine::RemoteTuning::SetValuesForTest({{"game_start_currency", 1000000}});
    auto run = [&](uint32_t seed) {
        app::AutoplayOptions options;
        options.drops = 60;
        options.risk = XType::high;
        options.slots = 12;
        options.seed = seed;
        const app::AutoplayResult r = app::Autoplay(*assets, options);
        return (r.after - r.before)
            .ToString();  // each run starts from the balance the last one kept
    };
    const std::string first = run(11);
    EXPECT_EQ(run(11), first);
    EXPECT_NE(run(12), first);
}

// Taking the offers, a dry wallet is refilled by the coin offer's ad (the stand-in answers it)
// and the play goes on to the last drop; the refill is booked apart from the board's payouts.
TEST_F(AutoplayFixture, TakingTheOffersRefillsAnEmptyWalletAndPlaysOn) {
    engine::RemoteTuning::SetValuesForTest(
        {{"game_start_currency", 300}, {"house_ad_seconds", 1.0}});
    app::AutoplayOptions options;
    options.drops = 60;
    options.risk = XType::high;
    options.bet = BigInt(300);
    options.seed = 5;
    options.takeOffers = true;
    const app::AutoplayResult r = app::Autoplay(*assets, options);
    EXPECT_FALSE(r.ranDry);
    EXPECT_EQ(r.drops, 60);
    EXPECT_GE(r.offers, 1);
    EXPECT_EQ(r.offered % BigInt(10000), BigInt(0)) << "a dry wallet is offered 10,000";
    EXPECT_GE(r.after - r.before + r.staked - r.offered, BigInt(0));
}
