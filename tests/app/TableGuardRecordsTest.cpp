// Tables regenerated into the data folder are the game's own files, but files get damaged:
// every record is checked before the game plays from them, not only the replayed sample.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "game/GameAssets.hpp"
#include "app/TableGuard.hpp"
#include "core/BallSave.hpp"
#include "platform/Paths.hpp"
#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"
#include "support/SmallRecording.hpp"
#include "support/TempDataDir.hpp"

using testing_support::SmallRecording;

namespace {

namespace fs = std::filesystem;

/// Records from the fourth on changed by `spoil`: the first three, which the start-up replay
/// samples, stay sound.
std::string DamagedFromTheFourth(const std::string& text,
                                 const std::function<void(BallSave&)>& spoil) {
    auto table = SaveBallSpawnAndBox::FromJson(text);
    for (size_t i = 3; i < table->BallSaves.size(); ++i) spoil(table->BallSaves[i]);
    return table->ToJson();
}

TEST(TableGuardRecords, ARegeneratedTableWithABadRecordAnywhereIsNotPlayedFrom) {
    testing_support::TempDataDir data;
    const auto shipped = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(shipped.has_value());
    // Shipped tables with one broken table make the game regenerate them all into the data folder.
    game::TableTexts broken = shipped->tables;
    broken[2][6] = "{not json";
    {
        game::GameAssets assets = *shipped;
        assets.tables = broken;
        ASSERT_TRUE(app::EnsureReplayingTables(assets, 4, SmallRecording()));
    }
    const fs::path low9 = data.path / "tables" / "low_9.json";
    const std::string regenerated = testing_support::FileBytes(low9);
    const float beyond = shipped->board.spawn.xMax + 5.0f;

    struct Case {
        const char* what;
        std::string damaged;
        const char* named;
    } cases[] = {
        {"starts off the board",
         DamagedFromTheFourth(regenerated, [&](BallSave& r) { r.spawnXPosition = beyond; }),
         "low_9.json: record 4 starts at x = "},
        {"claims a slot the row lacks",
         DamagedFromTheFourth(regenerated, [](BallSave& r) { r.targetXBox = 1000.0f; }),
         "low_9.json: record 4 claims a 1000"},
        {"a start no float holds",
         [&] {
             auto json = nlohmann::json::parse(regenerated);
             json["BallSaves"][3]["spawnXPosition"] = 1e39;
             return json.dump();
         }(),
         "low_9.json: record 4 starts at x = 1e+39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(low9, std::ios::binary | std::ios::trunc) << c.damaged;
        game::GameAssets assets = *shipped;
        assets.tables = broken;
        testing_support::LogCapture log;
        EXPECT_TRUE(app::EnsureReplayingTables(assets, 4, SmallRecording()));
        EXPECT_TRUE(log.Contains(c.named)) << (log.entries.empty() ? "" : log.entries[0].text);
        EXPECT_TRUE(log.Contains("are not played from"));
        EXPECT_TRUE(log.Contains("falling back to the shipped tables"));
        EXPECT_FALSE(log.Contains("Playing from the drop tables regenerated"));
        EXPECT_NE(assets.tables[0][0], c.damaged);
    }
}

}  // namespace
