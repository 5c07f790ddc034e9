#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "game/GameAssets.hpp"
#include "app/TableCheckGate.hpp"
#include "app/TableGuard.hpp"
#include "game/SceneBuilder.hpp"
#include "core/BallSave.hpp"
#include "core/Spawner.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/AutoDropToggle.hpp"
#include "presentation/TableCheckLook.hpp"
#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "support/LogCapture.hpp"
#include "support/SmallRecording.hpp"
#include "support/TempDataDir.hpp"
#include "tools/DropLab.hpp"

using testing_support::SmallRecording;

namespace {

/// Tables whose every record names a multiplier no slot has (a hair off its own, so every kind
/// of drop still has records): what a build with different physics would see when it replays
/// the shipped tables.
game::TableTexts Broken(const game::TableTexts& tables) {
    game::TableTexts broken = tables;
    for (auto& risk : broken)
        for (auto& text : risk) {
            auto table = SaveBallSpawnAndBox::FromJson(text);
            if (!table) continue;
            for (BallSave& r : table->BallSaves) r.targetXBox += 0.001f;
            text = table->ToJson();
        }
    return broken;
}

}  // namespace

TEST(TableGuard, TablesThatNoLongerReplayAreRegeneratedOnceAndReusedOnTheNextStart) {
    testing_support::TempDataDir data;
    auto shipped = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(shipped.has_value());

    {  // The shipped tables replay: nothing is regenerated.
        testing_support::LogCapture log;
        game::GameAssets assets = *shipped;
        EXPECT_TRUE(app::EnsureReplayingTables(assets, 4, SmallRecording()));
        EXPECT_EQ(assets.tables, shipped->tables);
        EXPECT_FALSE(std::filesystem::exists(data.path / "tables"));
        EXPECT_FALSE(log.Contains("regenerating"));
    }

    const game::TableTexts broken = Broken(shipped->tables);
    game::GameAssets assets = *shipped;
    assets.tables = broken;
    {
        testing_support::LogCapture log;
        EXPECT_TRUE(app::EnsureReplayingTables(assets, 4, SmallRecording()));
        EXPECT_TRUE(log.Contains("do not replay with this build's physics; regenerating them"));
        EXPECT_TRUE(std::filesystem::exists(data.path / "tables" / "high_15.json"));
        for (int r = 0; r < 3; ++r)
            for (int n = 0; n < 7; ++n) {
                auto table = SaveBallSpawnAndBox::FromJson(assets.tables[r][n]);
                ASSERT_TRUE(table.has_value());
                EXPECT_FALSE(table->BallSaves.empty());
                EXPECT_NE(assets.tables[r][n], broken[r][n]);
            }
    }
    const game::TableTexts regenerated = assets.tables;

    // Next start: the regenerated tables still replay and are played from, without recording again.
    game::GameAssets next = *shipped;
    next.tables = broken;
    testing_support::LogCapture log;
    EXPECT_TRUE(app::EnsureReplayingTables(next, 4, SmallRecording()));
    EXPECT_EQ(next.tables, regenerated);
    EXPECT_FALSE(log.Contains("regenerating"));
    EXPECT_TRUE(log.Contains("Playing from the drop tables regenerated in"));

    // A later release ships other tables (which replay): the regenerated ones were made in
    // place of the old ones and are stale now, even though they still replay.
    game::GameAssets updated = *shipped;
    testing_support::LogCapture later;
    EXPECT_TRUE(app::EnsureReplayingTables(updated, 4, SmallRecording()));
    EXPECT_EQ(updated.tables, shipped->tables);
    EXPECT_FALSE(later.Contains("Playing from the drop tables regenerated in"));
}

// A shipped table that does not parse, or offers no high win, would take bets and drop nothing:
// the game regenerates rather than play from it.
TEST(TableGuard, ABrokenOrIncompleteShippedTableIsRegenerated) {
    auto shipped = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(shipped.has_value());
    struct Case {
        const char* what;
        std::function<void(game::TableTexts&)> spoil;
        const char* named;
    } cases[] = {
        {"not a table", [](game::TableTexts& t) { t[2][6] = "{not json"; }, "high_15.json"},
        {"no high win",
         [](game::TableTexts& t) {
             auto table = SaveBallSpawnAndBox::FromJson(t[0][0]);
             std::erase_if(table->BallSaves,
                           [](const BallSave& r) { return r.targetXBox >= 2.0f; });
             t[0][0] = table->ToJson();
         },
         "low_9.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDataDir data;
        testing_support::LogCapture log;
        game::GameAssets assets = *shipped;
        c.spoil(assets.tables);
        EXPECT_TRUE(app::EnsureReplayingTables(assets, 4, SmallRecording()));
        EXPECT_TRUE(log.Contains(std::string("The shipped drop table ") + c.named +
                                 " is broken or lacks a kind of drop"));
        EXPECT_TRUE(SaveBallSpawnAndBox::FromJson(assets.tables[2][6]).has_value());
        EXPECT_TRUE(std::filesystem::exists(data.path / "tables" / c.named));
    }
}

// Tuning that puts the high-win line above a board's best slot is allowed (those drops take the
// bet and make no ball), but the game says which boards it empties.
TEST(TableGuard, ATunedDifficultyThatEmptiesAKindIsNamedOnce) {
    testing_support::TempDataDir data;
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets.has_value());
    engine::RemoteTuning::SetValuesForTest(
        {{"game_difficulty_in_coming_up_with_high_value", R"({"XValue":50,"DropPercentage":30})"}});
    testing_support::LogCapture log;
    EXPECT_TRUE(app::EnsureReplayingTables(*assets, 4, SmallRecording()));
    engine::RemoteTuning::Clear();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.entries[0].text.find("high 9 (high-win)"),
              std::string::npos);                                       // its best slot is 29x
    EXPECT_EQ(log.entries[0].text.find("high 15"), std::string::npos);  // 1000x is still there
}

// The replays run on the first start of a build, not on every start: a pass is remembered under
// this build, this board and these tables, and anything else is checked again (and the pass of
// the check then remembered in its place).
TEST(TableGuard, APassIsRememberedForThisBuildBoardAndTablesOnly) {
    const auto shipped = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(shipped.has_value());
    const std::string key = app::TableCheckKey(*shipped, shipped->tables);
    ASSERT_FALSE(key.empty()) << "the game is linked with a build id";
    std::string passed;  // the verdict file a first start leaves
    {
        testing_support::TempDataDir data;
        game::GameAssets assets = *shipped;
        ASSERT_TRUE(app::EnsureReplayingTables(assets, 4, SmallRecording()));
        passed = testing_support::FileBytes(data.path / "table-check.json");
        ASSERT_NE(passed.find(key), std::string::npos);
    }
    auto replaced = [&](const std::string& other) {
        std::string text = passed;
        text.replace(text.find(key), key.size(), other);
        return text;
    };
    game::GameAssets otherBoard = *shipped;
    otherBoard.defaultGameDifficulty.XValue += 1;
    struct Case {
        const char* what;
        std::string verdicts;
        bool trusted;
    } cases[] = {
        {"this build's pass", passed, true},
        {"another build's pass", replaced("0" + key.substr(1)), false},
        {"a pass on another board", replaced(app::TableCheckKey(otherBoard, shipped->tables)),
         false},
        {"a pass of other tables", replaced(app::TableCheckKey(*shipped, Broken(shipped->tables))),
         false},
        {"an unreadable file", "{not json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDataDir data;
        const auto file = data.path / "table-check.json";
        std::ofstream(file, std::ios::binary) << c.verdicts;
        game::GameAssets assets = *shipped;
        EXPECT_TRUE(app::EnsureReplayingTables(assets, 4, SmallRecording()));
        EXPECT_EQ(assets.tables, shipped->tables);
        const std::string after = testing_support::FileBytes(file);
        if (c.trusted) {
            EXPECT_EQ(after, c.verdicts) << "checked again";
        } else {
            EXPECT_EQ(after.rfind("[{\"key\":\"" + key + "\"", 0), 0u) << after.substr(0, 200);
        }
    }
}

namespace {

/// DROP's label, as the player reads it.
std::string DropLabel(const game::GameScene& game) { return game.tableCheckLook->label->text; }

}  // namespace

// On a build's first start the window comes up before the tables are checked. Until the check
// is in, DROP (and all that presses it) takes no bet and drops no ball, and the player sees
// why; after it, drops come from the tables the check chose: the shipped ones when they
// replay, the regenerated ones when they do not, never the ones that failed.
TEST(StartTableCheck, DropsWaitForTheCheckAndThenPlayOnlyFromTablesThatReplay) {
    const auto shipped = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(shipped.has_value());
    struct Case {
        const char* what;
        bool replays;
    } cases[] = {{"tables that replay", true}, {"tables that no longer replay", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDataDir data;
        testing_support::LogCapture log;
        game::GameAssets assets = *shipped;
        if (!c.replays) assets.tables = Broken(shipped->tables);
        const game::TableTexts unchecked = assets.tables;
        app::StartTableCheck check(assets, 4, SmallRecording());
        ASSERT_TRUE(check.Pending()) << "a fresh data folder remembers no pass";

        engine::Scene scene;
        auto built = game::TryBuildGameScene(scene, assets, nullptr);
        ASSERT_TRUE(built.has_value());
        game::GameScene& game = *built;
        ASSERT_TRUE(game.missingLink.empty()) << game.missingLink;
        scene.RunFrames(1);  // the wallet and the shop have started
        app::LockDropsUntilChecked(scene, game, check, assets);
        const BigInt before = game.wallet->GetMoney();
        ASSERT_GT(before, 0);
        EXPECT_FALSE(game.tableCheckLook->Shown());

        game.dropButton->Press();
        game.autoDrop->SetOn(true);  // AUTO presses DROP through the same rules
        scene.RunFrames(1);
        EXPECT_EQ(game.wallet->GetMoney(), before) << "a bet was taken before the check";
        EXPECT_EQ(game.spawner->BallsInPlay(), 0) << "a ball fell before the check";
        EXPECT_TRUE(game.tableCheckLook->Shown()) << "a refused press is told why at once";
        EXPECT_EQ(DropLabel(game), game.tableCheckLook->text);
        game.autoDrop->SetOn(false);

        for (int i = 0; i < 120000 && check.Pending(); ++i) {
            scene.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(check.Pending()) << "no verdict within minutes";
        scene.RunFrames(1);
        EXPECT_FALSE(game.tableCheckLook->Shown());
        EXPECT_EQ(DropLabel(game), "DROP");
        EXPECT_EQ(assets.tables, check.Tables());
        EXPECT_EQ(log.Contains("do not replay with this build's physics; regenerating them"),
                  !c.replays);
        for (int n = 0; n < 7; ++n) {
            EXPECT_EQ(game.spawner->low[n], check.Tables()[0][n]);
            EXPECT_EQ(game.spawner->low[n] == unchecked[0][n], c.replays) << "low " << n + 9;
        }

        game.dropButton->Press();
        EXPECT_LT(game.wallet->GetMoney(), before) << "DROP takes the bet once the check passed";
        ASSERT_EQ(game.spawner->BallsInPlay(), 1);
        // The ball starts at a start of the chosen table (low risk, 9 slots).
        const float x = game.spawner->ballParent->Children().back()->Position().x;
        const auto table = SaveBallSpawnAndBox::FromJson(check.Tables()[0][0]);
        ASSERT_TRUE(table.has_value());
        EXPECT_TRUE(std::any_of(table->BallSaves.begin(), table->BallSaves.end(),
                                [x](const BallSave& r) { return r.spawnXPosition == x; }))
            << "start x " << x;
        scene.Quit();
    }
}

// Tables that do not replay are regenerated on the check's thread, which at the game's own size
// takes minutes. A game quit meanwhile does not sit out the recording: it stops at its next pass,
// and what it leaves is never played from (no stamp, so the next start checks and regenerates
// again).
TEST(StartTableCheck, AQuitDuringARegenerationStopsItAndLeavesNothingToPlayFrom) {
    testing_support::TempDataDir data;
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets.has_value());
    assets->tables = Broken(assets->tables);
    testing_support::LogCapture log;
    constexpr int kJobs = 2;
    std::atomic<long> drops{0};
    long atTheQuit = 0;
    {
        // Ten times the small recording: far longer than the moment before the quit.
        tools::RecordOptions longer = SmallRecording();
        longer.startsPerBoard *= 10;
        longer.maxStarts *= 10;
        longer.drops = &drops;
        app::StartTableCheck check(*assets, kJobs, longer);
        ASSERT_TRUE(check.Pending());
        // The regeneration has begun once its folder is made, and is dropping once a drop ended.
        for (int i = 0; i < 60000 && drops.load() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(std::filesystem::exists(data.path / "tables"));
        ASSERT_GT(drops.load(), 0);
        check.Stop();  // the game quits
        atTheQuit = drops.load();
    }
    // Only the balls falling on the worker threads at the quit may still end: each thread's
    // world holds at most one group of balls; none is dropped after it. Waiting for the
    // regeneration's next pass would end a pass of thousands.
    const tools::DropOptions dropping;
    EXPECT_LE(drops.load() - atTheQuit, kJobs * dropping.ballsPerWorld)
        << "the quit waited for drops begun after it";
    EXPECT_TRUE(log.Contains("do not replay with this build's physics; regenerating them"));
    EXPECT_FALSE(std::filesystem::exists(data.path / "tables" / "shipped-tables.stamp"));
    EXPECT_FALSE(log.Contains("Could not regenerate")) << "a quit is no failure to report";
    game::GameAssets next = *assets;
    testing_support::LogCapture nextStart;
    EXPECT_TRUE(app::EnsureReplayingTables(next, 4, SmallRecording()));
    EXPECT_TRUE(nextStart.Contains("regenerating them")) << "the next start checks again";
}

// The check takes a tenth of a second: a start whose check ends within the look's delay shows
// DROP as it always is; one that outlasts it dims DROP and says why, and puts it back after.
TEST(StartTableCheck, TheWaitShowsOnlyOnceTheCheckOutlastsItsDelay) {
    testing_support::TempDataDir data;
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets.has_value());
    engine::Scene scene;
    auto built = game::TryBuildGameScene(scene, *assets, nullptr);
    ASSERT_TRUE(built.has_value());
    game::GameScene& game = *built;
    scene.RunFrames(1);
    TableCheckLook& look = *game.tableCheckLook;
    ASSERT_GT(look.delay, 0.1f);
    const engine::Color face = look.face->color;
    const int delayFrames = static_cast<int>(look.delay * 60);

    game.shop->tablesPending = true;
    scene.RunFrames(delayFrames / 2);
    EXPECT_FALSE(look.Shown());
    EXPECT_EQ(DropLabel(game), "DROP");
    scene.RunFrames(delayFrames);
    EXPECT_TRUE(look.Shown());
    EXPECT_EQ(DropLabel(game), look.text);
    EXPECT_NE(look.face->color, face);

    game.shop->tablesPending = false;
    scene.RunFrames(1);
    EXPECT_FALSE(look.Shown());
    EXPECT_EQ(DropLabel(game), "DROP");
    EXPECT_EQ(look.face->color, face);
    scene.Quit();
}
