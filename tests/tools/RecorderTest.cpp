/*
 * Checks how GameSpawnData writes its recorded drops to saveString plus ".json" in the data
 * folder, which TempDataDir points at a temporary one for the test. SaveData's boolean result is
 * the only sign of a failed write.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/FileIO.hpp"
#include "platform/Scene.hpp"
#include "support/TempDataDir.hpp"
#include "tools/GameSpawnData.hpp"

TEST(GameSpawnData, WritesTheTableCompactAndReplacesAnEarlierFile) {
    testing_support::TempDataDir data;
    engine::Scene scene;
    auto& table = scene.CreateObject("Data").AddComponent<GameSpawnData>();
    table.saveString = "low_9";
    table.Spawn();
    ASSERT_TRUE(table.SaveData());
    const auto path = data.path / "low_9.json";
    EXPECT_EQ(FileIO::ReadText(path), R"({"BallSaves":[]})");

    // These values are exact in binary, so the JSON shows them without rounding digits and can be
    // compared as text; the whole number still gets its ".0".
    table.SaveBallSpawnAndBox.BallSaves = {{0.25f, 0.5f}, {-0.125f, 10.0f}};
    ASSERT_TRUE(table.SaveData());
    const std::string text = FileIO::ReadText(path);
    EXPECT_EQ(
        text,
        R"({"BallSaves":[{"spawnXPosition":0.25,"targetXBox":0.5},{"spawnXPosition":-0.125,"targetXBox":10.0}]})");
    auto back = SaveBallSpawnAndBox::FromJson(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->BallSaves, table.SaveBallSpawnAndBox.BallSaves);  // same records, same order

    // Spawn also starts a new recording: it empties the records held in memory.
    table.Spawn();
    EXPECT_TRUE(table.SaveBallSpawnAndBox.BallSaves.empty());
}

TEST(GameSpawnData, AFailedWriteIsReportedNotSwallowed) {
    testing_support::TempDataDir data;
    engine::Scene scene;
    auto& table = scene.CreateObject("Data").AddComponent<GameSpawnData>();
    table.saveString = "x";
    // A folder where the file should be: the write cannot succeed.
    std::filesystem::create_directories(data.path / "x.json");
    EXPECT_FALSE(table.SaveData());
}
