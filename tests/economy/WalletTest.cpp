/*
 * Drives the wallet of a small but complete game: changes to the balance, what reaches the
 * settings store under "Money", the payout texts that fly across the scene, and the payment made
 * when a ball lands in a slot. Each test builds its own MiniGame, acts through the wallet or a
 * ball, then reads back the balance, the store, the log or the scene's children. The tests move
 * scene time themselves with RunFrames and RunFor, which lets them look at payout texts in
 * mid-flight.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/LogCapture.hpp"
#include "support/MiniGame.hpp"

using engine::LogLevel;
using testing_support::MiniGame;

namespace {
// Checks the name and the active state together: a finished text goes inactive but can stay among
// the children, and other objects may share that parent.
int PayoutTextsInFlight(MiniGame& game) {
    int n = 0;
    for (auto* child : game.wallet->start->Parent()->Children())
        if (child->name == "PayoutText" && child->ActiveSelf()) ++n;
    return n;
}
}  // namespace

TEST(Wallet, FreshInstallStartsWithTheStartingBalanceAndWritesNothing) {
    MiniGame game;
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(10000));
    EXPECT_EQ(game.wallet->GetLastNonZeroAmount(), BigInt(0));
    EXPECT_EQ(game.wallet->GetFormattedLastNonZeroAmount(), "0");
    // Showing the default must not store it. A stored balance would from then on hide the starting
    // amount that comes from tuning.
    EXPECT_FALSE(engine::SettingsStore::Shared().HasKey("Money"));
}

TEST(Wallet, StartingBalanceComesFromTuningOnlyWithoutAStoredBalance) {
    MiniGame game(false);
    // Has to come before the first frame run below, because the wallet has picked up its balance
    // by the end of that frame.
    engine::RemoteTuning::SetValuesForTest({{"game_start_currency", 777}});
    game.scene.RunFrames(1);
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(777));
    // Tuning is set through static calls and outlives this game, so it is cleared for the tests
    // that expect 10000.
    engine::RemoteTuning::Clear();
}

TEST(Wallet, EveryChangeIsSavedAndSurvivesARestart) {
    MiniGame game;
    game.wallet->SubtractMoney(BigInt(1));
    // 10000 - 1 = 9999, and this takes the balance to 0, which must not overwrite the remembered
    // 9999.
    game.wallet->SubtractMoney(BigInt(9999));
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(0));
    EXPECT_EQ(game.wallet->GetLastNonZeroAmount(), BigInt(9999));  // the last positive balance
    game.wallet->AddMoney(BigInt(250), 2.0f, false);
    // Reopening loses whatever was set but not saved, so reading 250 back shows that AddMoney
    // saved it.
    game.data.ReopenStore();
    game.wallet->LoadMoney();
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(250));
    EXPECT_EQ(game.wallet->GetLastNonZeroAmount(), BigInt(250));
}

TEST(Wallet, ReloadingReadsWhateverTheStoreNowHolds) {
    MiniGame game;
    MoneyManager& wallet = *game.wallet;
    wallet.SubtractMoney(BigInt(1));  // stored and saved: 9999
    // Asks for the shared store on each use, since one step reopens it and a pointer kept from
    // before might not be the current one.
    auto store = [] { return &engine::SettingsStore::Shared(); };
    struct Step {
        const char* what;
        std::function<void()> change;
        BigInt shown;
    };
    // The steps share one wallet and one store, so their order matters. 4321 is set without
    // saving, so reopening brings back 9999; removing the key gives the default 10000, and
    // subtracting 500 from that gives 9500.
    const std::vector<Step> steps = {
        {"nothing changed", [] {}, BigInt(9999)},
        {"a balance only in memory", [&] { wallet.money = BigInt(77); }, BigInt(9999)},
        {"another writer", [&] { store()->SetString("Money", "4321"); }, BigInt(4321)},
        {"the store opened again, the write unsaved", [&] { game.data.ReopenStore(); },
         BigInt(9999)},
        {"an unrelated key", [&] { store()->SetInt("Sound", 0); }, BigInt(9999)},
        {"the balance removed", [&] { store()->Remove("Money"); }, BigInt(10000)},
        {"the balance written again", [&] { wallet.SubtractMoney(BigInt(500)); }, BigInt(9500)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        wallet.LoadMoney();
        EXPECT_EQ(wallet.GetMoney(), step.shown);
        wallet.LoadMoney();  // twice: the second reads the same
        EXPECT_EQ(wallet.GetMoney(), step.shown);
    }
}

TEST(Wallet, SubtractingMoreThanTheBalanceChangesNothing) {
    MiniGame game;
    testing_support::LogCapture log;
    // One more than the balance, the smallest amount that is refused. Taking exactly the balance
    // is allowed, as the next test does.
    game.wallet->SubtractMoney(BigInt(10001));
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(10000));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Yeterli paranız yok!"), 1);
    EXPECT_FALSE(engine::SettingsStore::Shared().HasKey("Money"));
}

TEST(Wallet, ZeroPayoutIntoAnEmptyWalletShowsNoTextButStillSaves) {
    MiniGame game;
    // The last non-zero amount stays 0 here: the starting 10000 was never recorded as one, and a
    // balance of 0 does not count.
    game.wallet->SubtractMoney(BigInt(10000));
    game.wallet->AddMoney(BigInt(0), 0.2f, false);
    EXPECT_EQ(PayoutTextsInFlight(game), 0);
    EXPECT_EQ(game.wallet->GetLastNonZeroAmount(), BigInt(0));  // unchanged
    // The "?" fallback tells a missing key from a stored "0".
    EXPECT_EQ(engine::SettingsStore::Shared().GetString("Money", "?"), "0");
}

TEST(Wallet, NegativeAmountShowsWithoutItsSignAndPayoutTextsFlyTogether) {
    MiniGame game;
    // A negative amount lowers the balance, 10000 - 1500 = 8500, while its text reads "1,500".
    game.wallet->AddMoney(BigInt(-1500), 1.0f, false);
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(8500));
    game.wallet->AddMoney(BigInt(2000000), 1.0f, false);
    EXPECT_EQ(PayoutTextsInFlight(game), 2);  // two pool objects in flight at once
    // A set, so the comparison does not depend on the order of the texts among the children.
    std::set<std::string> texts;
    for (auto* child : game.wallet->start->Parent()->Children())
        if (child->name == "PayoutText" && child->ActiveSelf())
            texts.insert(child->GetComponent<engine::Text>()->text);
    EXPECT_EQ(texts, (std::set<std::string>{"1,500", "2M"}));
    // Longer than the 0.7 seconds a text flies, so both have finished.
    game.scene.RunFor(0.8f);
    EXPECT_EQ(PayoutTextsInFlight(game), 0);
}

TEST(Wallet, WarningShowsAtOrBelowFourThousandAfterAnAdd) {
    MiniGame game;
    auto& warning = game.scene.CreateObject("Warning");
    game.wallet->warning = &warning;
    game.wallet->SubtractMoney(BigInt(6000));
    // Adding zero makes the wallet compare its balance, 10000 - 6000 = 4000, with the limit
    // without changing it.
    game.wallet->AddMoney(BigInt(0), 1, false);
    EXPECT_TRUE(warning.ActiveSelf());  // exactly 4000
    game.wallet->AddMoney(BigInt(1), 1, false);
    EXPECT_FALSE(warning.ActiveSelf());  // 4001
}

TEST(Wallet, AStoredBalanceThatDoesNotParseIsKeptAndNotLoaded) {
    MiniGame game;
    // Begins with digits on purpose: a parser that stopped at the first letter would load 12.
    engine::SettingsStore::Shared().SetString("Money", "12abc");
    testing_support::LogCapture log;
    game.wallet->LoadMoney();
    EXPECT_EQ(game.wallet->GetMoney(), BigInt(10000));
    EXPECT_TRUE(log.Contains("is not an amount the game can use"));
}

TEST(PayoutText, PopsFromTheStartScaleAndFliesToTheEndInSevenTenths) {
    MiniGame game;
    game.wallet->start->localScale = {0.8f, 0.8f, 1};
    game.wallet->AddMoney(BigInt(10), 1.0f, false);
    engine::GameObject* text = nullptr;
    for (auto* child : game.wallet->start->Parent()->Children())
        if (child->name == "PayoutText" && child->ActiveSelf()) text = child;
    ASSERT_NE(text, nullptr);
    // A wrong scale set by hand shows that the flight sets the scale itself, starting from that of
    // the start object.
    text->localScale = {3, 3, 3};  // whatever it came back with
    game.scene.RunFrames(1);
    EXPECT_LT(text->localScale.x, 1.0f);
    // About 0.35 seconds in, half of the flight, the scale peaks near 1.5. At about 0.65 it is
    // almost back to 0.8 and the text is still active; the last 0.1 seconds take it past 0.7.
    game.scene.RunFor(0.34f);
    EXPECT_NEAR(text->localScale.x, 1.5f, 0.05f);
    game.scene.RunFor(0.3f);
    EXPECT_NEAR(text->localScale.x, 0.8f, 0.05f);
    EXPECT_TRUE(text->ActiveSelf());
    game.scene.RunFor(0.1f);
    EXPECT_FALSE(text->ActiveSelf());
    EXPECT_EQ(text->Position(), game.wallet->end->Position());
}

// A ball landing in a slot of the linked scene: the slot's payment goes into the wallet, once,
// and the payout text's colour tells its kind.
TEST(Wallet, LandingPaysValueTimesMultiplierOnceWithColourByKind) {
    MiniGame game;
    // The payment is the ball's worth times the multiplier. A golden 100 counts as 500, so 500 x
    // 0.2 = 100 in the last case: the same sum as the plain ball before it, but in gold.
    struct Case {
        int value;
        bool golden;
        float multiplier;
        int paid;
        engine::Color colour;
    } cases[] = {
        {100, true, 2.0f, 1000, game.spawner->goldColor},  // golden: worth 500
        {100, false, 0.5f, 50, game.spawner->redColor},
        {100, false, 1.0f, 100, game.spawner->greenColor},
        {100, true, 0.2f, 100, game.spawner->goldColor},  // gold whatever the multiplier
    };
    for (const Case& c : cases) {
        engine::GameObject& o = game.scene.Instantiate(*game.ballTemplate, game.balls);
        Ball& ball = *o.GetComponent<Ball>();
        ball.SetBallMoney(BigInt(c.value));
        if (c.golden) ball.GoldenCollect();
        XButton& slot = *game.row->xButtons[4];
        slot.SetXValue(c.multiplier, 1.0f);
        // The balance carries over from case to case, so only the difference is compared.
        const BigInt before = game.wallet->GetMoney();
        ball.OnCollisionEnter2D({&slot.gameObject(), nullptr});
        // A ball can touch two slots in one step. Without the guard the second hit would pay
        // again.
        ball.OnCollisionEnter2D(
            {&game.row->xButtons[5]->gameObject(), nullptr});  // same step: ignored
        EXPECT_EQ(game.wallet->GetMoney() - before, BigInt(c.paid));
        EXPECT_TRUE(ball.gameObject().IsDestroyed());
        engine::GameObject* text = nullptr;
        for (auto* child : game.wallet->start->Parent()->Children())
            if (child->name == "PayoutText" && child->ActiveSelf()) text = child;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetComponent<engine::Text>()->color, c.colour);
        // Lets this text finish, so that the search in the next case finds only the new one.
        game.scene.RunFor(1.0f);
    }
}
