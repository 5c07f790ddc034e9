#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "game/GameAssets.hpp"
#include "app/TableGuard.hpp"
#include "core/BallSave.hpp"
#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "support/LogCapture.hpp"
#include "support/SmallRecording.hpp"
#include "support/TempDataDir.hpp"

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
