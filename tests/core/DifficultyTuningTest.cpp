// What the spawner takes from tuning: a difficulty record and three win chances. A value no
// field can hold falls back to the scene's, in one warning that names the key and says what is
// used instead; a value the outcome rule plays oddly is played, in one warning saying how.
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

TEST(DifficultyTuning, ARecordNoFieldCanHoldFallsBackToTheSceneInOneWarning) {
    const json unusable[] = {
        R"({"XValue":"2","DropPercentage":"30"})",  // numbers written as text
        R"({"XValue":3,"DropPercentage":1e20})",    // no int holds it
        R"({"XValue":3,"DropPercentage":12.5})",
        R"({"XValue":1e300,"DropPercentage":30})",  // beyond a float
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

// Values the outcome rule plays in an odd way are played as written, in one warning line that
// says what they do: a high-win chance above 100 or below 0, an XValue below 1.
TEST(DifficultyTuning, OddButPlayableRecordsArePlayedAndSaidInOneLine) {
    const struct {
        json value;
        GameDifficulty played;
        const char* says;
    } cases[] = {
        {R"({"XValue":3,"DropPercentage":150})", {3, 150}, "every win is a high win"},
        {R"({"XValue":3,"DropPercentage":101})", {3, 101}, "every win is a high win"},
        {R"({"XValue":3,"DropPercentage":-1})", {3, -1}, "every win is a modest win"},
        {R"({"XValue":0.5,"DropPercentage":30})",
         {0.5f, 30},
         "XValue 0.5 is below 1: high wins include slots below 1x, and no drop is a modest win"},
        {R"({"DropPercentage":30})", {0, 30}, "XValue 0 is below 1"},  // XValue reads as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        testing_support::LogCapture log;
        const Read r = ReadWith({{kDifficulty, c.value}});
        EXPECT_EQ(r.difficulty.XValue, c.played.XValue);
        EXPECT_EQ(r.difficulty.DropPercentage, c.played.DropPercentage);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, engine::LogLevel::Warning);
        EXPECT_TRUE(log.Contains(c.says)) << log.entries[0].text;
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

TEST(DifficultyTuning, AWinChanceAboveAHundredOrBelowZeroIsPlayedAndSaid) {
    testing_support::LogCapture log;
    const Read r =
        ReadWith({{"low_percantage", 150}, {"mid_percentage", -10}, {"high_percentage", 100}});
    EXPECT_EQ(r.low, 150);
    EXPECT_EQ(r.mid, -10);
    EXPECT_EQ(r.high, 100);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].text,
              "Tuning value \"low_percantage\" = 150 is above 100: every low-risk drop wins");
    EXPECT_EQ(log.entries[1].text,
              "Tuning value \"mid_percentage\" = -10 is below 0: no mid-risk drop wins");
}

// What those values play, draw by draw (r1 picks win or loss against the risk's chance, r2 high
// or modest against DropPercentage): a chance above 100 wins even at r1 = 100, one below 0
// loses even at r1 = 0; likewise for DropPercentage; an XValue below 1 makes losses high wins
// and leaves no modest win.
TEST(DifficultyTuning, OddValuesPlayAsTheOutcomeRuleSays) {
    SaveBallSpawnAndBox table;
    table.BallSaves = {{0.1f, 0.5f}, {0.2f, 1.5f}, {0.3f, 5.0f}};
    const struct {
        float r1, r2;
        int chance;
        GameDifficulty d;
        int chosen;  // index of the record, -1: no ball
    } cases[] = {
        {100, 50, 150, {3, 30}, 1},     // always a win; r2 > 30: modest
        {0, 50, -10, {3, 30}, 0},       // never a win: a loss
        {50, 100, 100, {3, 150}, 2},    // every win high
        {50, 0, 100, {3, -5}, 1},       // no win high
        {50, 10, 100, {0.5f, 30}, 0},   // a high win may take a loss record
        {50, 90, 100, {0.5f, 30}, -1},  // no modest win: no ball
        {50, 90, 100, {1, 30}, -1},     // at 1 the same
    };
    for (const auto& c : cases)
        EXPECT_EQ(Spawner::SelectRecord(table, c.r1, c.r2, c.chance, c.d), c.chosen)
            << c.r1 << " " << c.r2 << " " << c.chance << " " << c.d.XValue << " "
            << c.d.DropPercentage;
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
