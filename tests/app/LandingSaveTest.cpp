// A landing while other bought balls fall leaves its payment to the next save when the ball's
// stake, already stored, pays exactly what it pays: the store then holds the very balance shown,
// once a restart settles the stakes. Any other landing, and the last one of a run, saves at once.
// The restart tells those landed balls from the ones still falling.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/Ball.hpp"
#include "core/Money.hpp"
#include "core/StakeBook.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "platform/Paths.hpp"
#include "platform/Random.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "support/LogCapture.hpp"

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
        bool golden;          // a golden trap revalued the stakes: not stored as they pay
        bool last;            // play on until the last ball has landed
        bool waits;           // the first landing leaves its save to the next
        const char* restart;  // how the restart's line begins, empty for none
    } cases[] = {{"kept by its stake", false, false, true,
                  "1 ball was still falling when the game last stopped and 1 had landed before "
                  "its payment was saved: "},
                 {"revalued stake", true, false, false,
                  "1 ball was still falling when the game last stopped: "},
                 {"last ball", false, true, false, ""}};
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
        testing_support::LogCapture log;
        MoneyManager::SettleStakesLeftInFlight();
        EXPECT_EQ(engine::SettingsStore::Shared().GetString("Money", ""), shown.ToString());
        EXPECT_TRUE(StakeBook::All().empty());
        if (*c.restart == '\0')
            EXPECT_TRUE(log.entries.empty());
        else
            EXPECT_TRUE(log.Contains(c.restart))
                << (log.entries.empty() ? "" : log.entries[0].text);
        engine::SettingsStore::CloseShared();
    }
}

// Stakes saved, some of their balls landed and paid in memory only, then the game killed: the
// restart counts as falling only the balls that had not landed, and pays every stake once.
TEST(LandingSave, ARestartCountsOnlyTheBallsStillFallingAndPaysEveryStakeOnce) {
    const BigInt bet(100);
    const float multiplier = 2.5f;
    const BigInt payout = MultiplyWithFixedPoint(bet, multiplier);
    const BigInt start(1000);
    const struct {
        const char* name;
        int falling;
        int landed;  // landed, paid in memory, their payment waiting for the next save
        const char* line;
    } cases[] = {
        {"none", 0, 0, ""},
        {"only falling", 2, 0, "2 balls were still falling when the game last stopped: "},
        {"only landed unsaved", 0, 2,
         "0 balls were still falling when the game last stopped and 2 had landed before their "
         "payment was saved: "},
        {"both", 1, 2,
         "1 ball was still falling when the game last stopped and 2 had landed before their "
         "payment was saved: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchFolder folder;
        const auto db = folder / "settings.db";
        engine::SettingsStore::OpenAt(db);
        auto& store = engine::SettingsStore::Shared();
        store.SetString("Money", start.ToString());
        std::vector<long> ids;
        const int stakes = c.falling + c.landed;
        ids.reserve(static_cast<size_t>(stakes));
        for (int i = 0; i < stakes; ++i)
            ids.push_back(StakeBook::Open({bet, multiplier, 0, 8, 0.25f * static_cast<float>(i)}));
        ASSERT_TRUE(store.Save());
        BigInt shown = start;  // what the wallet shows when the game is killed
        for (int i = 0; i < c.landed; ++i) {
            ASSERT_TRUE(StakeBook::Close(ids[static_cast<size_t>(i)], payout));
            shown += payout;
            store.SetString("Money", shown.ToString());
        }

        engine::SettingsStore::CloseShared();  // killed: the landings' payments were not saved
        engine::SettingsStore::OpenAt(db);
        testing_support::LogCapture log;
        MoneyManager::SettleStakesLeftInFlight();
        MoneyManager::SettleStakesLeftInFlight();  // a second start finds nothing left to pay
        const BigInt all = start + payout * BigInt(c.falling + c.landed);
        EXPECT_EQ(engine::SettingsStore::Shared().GetString("Money", ""), all.ToString());
        EXPECT_EQ(all, shown + payout * BigInt(c.falling));
        if (*c.line == '\0') {
            EXPECT_TRUE(log.entries.empty());
        } else {
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].text,
                      fmt::format("{}paid {} for stakes of {}, as their drops land; balance now {}",
                                  c.line,
                                  MoneyManager::FormatMoney(payout * BigInt(c.falling + c.landed)),
                                  MoneyManager::FormatMoney(bet * BigInt(c.falling + c.landed)),
                                  MoneyManager::FormatMoney(all)));
        }
        engine::SettingsStore::CloseShared();
    }
}

// A long run in which balls never stop falling: the landings' notes are trimmed as they grow, yet
// a landing whose save is still to come keeps its note and is counted as landed.
TEST(LandingSave, TheNotesOfALongRunStayShortAndKeepTheLandingsStillUnsaved) {
    const long limit = StakeBook::notesLimitBytes;
    StakeBook::notesLimitBytes = 400;
    testing_support::ScratchFolder folder;
    const auto db = folder / "settings.db";
    engine::SettingsStore::OpenAt(db);
    auto& store = engine::SettingsStore::Shared();
    const BigInt bet(100);
    const float multiplier = 2.0f;
    const BigInt payout = MultiplyWithFixedPoint(bet, multiplier);
    StakeBook::Open({bet, multiplier, 0, 8, 0});  // falls all along
    for (int i = 1; i <= 100; ++i) {
        const long id = StakeBook::Open({bet, multiplier, 0, 8, 0.01f * static_cast<float>(i)});
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(StakeBook::Close(id, payout));
        if (i < 100) {
            ASSERT_TRUE(store.Save());
        }
    }
    auto notes = db;
    notes += ".landed";
    EXPECT_LT(std::filesystem::file_size(notes), 500u) << "trimmed near 400 bytes";
    StakeBook::notesLimitBytes = 1;
    StakeBook::Open({bet, multiplier, 0, 8, 2});  // trims the notes: the last landing is unsaved
    EXPECT_GT(std::filesystem::file_size(notes), 0u);

    engine::SettingsStore::CloseShared();  // killed
    engine::SettingsStore::OpenAt(db);
    testing_support::LogCapture log;
    MoneyManager::SettleStakesLeftInFlight();
    EXPECT_TRUE(
        log.Contains("1 ball was still falling when the game last stopped and 1 had "
                     "landed before its payment was saved: "))
        << (log.entries.empty() ? "" : log.entries[0].text);
    engine::SettingsStore::CloseShared();
    StakeBook::notesLimitBytes = limit;
}
