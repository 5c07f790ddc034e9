// What the spawner takes from tuning: a difficulty record and three win chances. A value the
// outcome rule cannot use falls back to the scene's, in one warning that names the key and
// says what is used instead.
#include <gtest/gtest.h>

#include <string>

#include "core/Spawner.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "support/LogCapture.hpp"

namespace {

using nlohmann::json;

constexpr const char* kDifficulty = "game_difficulty_in_coming_up_with_high_value";
const GameDifficulty kScene{2.0f, 30};

struct Read {
    GameDifficulty difficulty;
    int32_t low = 5, mid = 10, high = 15;
};

Read ReadWith(const json& values) {
    engine::RemoteTuning::SetValuesForTest(values);
    Read r;
    Spawner::ReadTuning(kScene, r.difficulty, r.low, r.mid, r.high);
    engine::RemoteTuning::Clear();
    return r;
}

TEST(DifficultyTuning, ARecordTheRuleCannotUseFallsBackToTheSceneInOneWarning) {
    const json unusable[] = {
        R"({"XValue":"2","DropPercentage":"30"})",  // numbers written as text
        R"({"XValue":3,"DropPercentage":1e20})",    // no int holds it
        R"({"XValue":3,"DropPercentage":12.5})",
        R"({"XValue":3,"DropPercentage":-1})",
        R"({"XValue":3,"DropPercentage":101})",
        R"({"XValue":0.5,"DropPercentage":30})",    // a "high win" below the bet
        R"({"XValue":1e300,"DropPercentage":30})",  // beyond a float
        R"({"DropPercentage":30})",                 // XValue reads as 0
        "{broken",                                  // does not parse
        "[2, 30]",
        json{{"XValue", true}},
    };
    for (const json& value : unusable) {
        SCOPED_TRACE(value.dump());
        testing_support::LogCapture log;
        const Read r = ReadWith({{kDifficulty, value}});
        EXPECT_EQ(r.difficulty.XValue, kScene.XValue);
        EXPECT_EQ(r.difficulty.DropPercentage, kScene.DropPercentage);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, engine::LogLevel::Warning);
        EXPECT_TRUE(log.Contains(std::string("\"") + kDifficulty + "\""));
        EXPECT_TRUE(log.Contains("default") || log.Contains("using XValue 2 and DropPercentage 30"))
            << log.entries[0].text;
    }
}

TEST(DifficultyTuning, UsableRecordsAreTakenAsWritten) {
    const std::pair<json, GameDifficulty> usable[] = {
        {R"({"XValue":3.5,"DropPercentage":12})", {3.5f, 12}},
        {json{{"XValue", 1}, {"DropPercentage", 100}}, {1.0f, 100}},  // inline, at the edges
        {R"({"XValue":50,"DropPercentage":0.0})", {50.0f, 0}},
        {R"({"XValue":4})", {4.0f, 0}},  // a missing percentage reads as 0
    };
    for (const auto& [value, wanted] : usable) {
        SCOPED_TRACE(value.dump());
        testing_support::LogCapture log;
        const Read r = ReadWith({{kDifficulty, value}});
        EXPECT_EQ(r.difficulty.XValue, wanted.XValue);
        EXPECT_EQ(r.difficulty.DropPercentage, wanted.DropPercentage);
        EXPECT_TRUE(log.entries.empty());
    }
    testing_support::LogCapture log;
    EXPECT_EQ(ReadWith({{kDifficulty, ""}}).difficulty.XValue, kScene.XValue);  // no record: silent
    EXPECT_TRUE(log.entries.empty());
}

TEST(DifficultyTuning, AWinChanceOutsideZeroToAHundredKeepsTheScenesAndIsNamed) {
    testing_support::LogCapture log;
    const Read r =
        ReadWith({{"low_percantage", 150}, {"mid_percentage", -10}, {"high_percentage", 100}});
    EXPECT_EQ(r.low, 5);
    EXPECT_EQ(r.mid, 10);
    EXPECT_EQ(r.high, 100);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].text,
              "Tuning value \"low_percantage\" = 150 is outside 0..100; using 5");
    EXPECT_EQ(log.entries[1].text,
              "Tuning value \"mid_percentage\" = -10 is outside 0..100; using 10");
}

// The scene's own difficulty (assets/game.json) is read by the same reader: numbers no field
// can hold make it no record rather than an undefined conversion.
TEST(DifficultyTuning, TheRecordReaderRefusesNumbersItsFieldsCannotHold) {
    for (const char* text :
         {R"({"XValue":2,"DropPercentage":1e20})", R"({"XValue":2,"DropPercentage":-3e9})",
          R"({"XValue":1e300,"DropPercentage":30})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GameDifficulty::FromJson(text), std::nullopt);
    }
    const auto kept = GameDifficulty::FromJson(R"({"XValue":2.5,"DropPercentage":30})");
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->XValue, 2.5f);
    EXPECT_EQ(kept->DropPercentage, 30);
}

}  // namespace
