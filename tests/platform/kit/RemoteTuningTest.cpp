/*
 * Pins down what the tuning store hands the game for good, absent, mistyped and unreadable input,
 * and how much it logs each time. The values are static state behind RemoteTuning, filled from a
 * file, from a file named by the environment, or directly by a test, and read back through typed
 * getters that take a default. Because that state outlives a test, the fixture clears it on both
 * sides. The log is captured as well, since the number of lines is as much a part of the contract
 * as the values.
 */
#include "platform/kit/RemoteTuning.hpp"

#include <gtest/gtest.h>

#include "platform/ScratchFolder.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::LogLevel;
using engine::RemoteTuning;
using nlohmann::json;
using testing_support::LogCapture;
using testing_support::ScopedEnv;
using testing_support::ScratchFolder;

class RemoteTuningTest : public ::testing::Test {
protected:
    // Cleared before as well as after, so values left by other tests in the same process cannot
    // reach this one.
    void SetUp() override { RemoteTuning::Clear(); }
    void TearDown() override { RemoteTuning::Clear(); }

    int Errors() const { return CountOf(LogLevel::Error); }
    int Warnings() const { return CountOf(LogLevel::Warning); }
    int CountOf(LogLevel level) const {
        int count = 0;
        // The comparison adds 1 for an entry of the level asked for and 0 for others.
        for (const auto& entry : log.entries) count += entry.level == level;
        return count;
    }

    ScratchFolder scratch;
    // Built before SetUp runs, so it also catches anything Clear logs there; a test that expects
    // an empty log without clearing it covers that call too.
    LogCapture log;
};

TEST_F(RemoteTuningTest, LoadedFileGivesItsValues) {
    auto path = scratch.Write("tuning.json", R"({
        "balls": 12, "gravity": -9.5, "jackpot_on": true, "title": "Pinfall",
        "whole_float": 3.0, "table": [1, 2]
    })");
    ASSERT_TRUE(RemoteTuning::Load(path.string()));

    EXPECT_EQ(RemoteTuning::GetInt("balls", 0), 12);
    // 3.0 has no fraction, so it passes as an integer; the other way round, the integer 12 reads
    // as a float below. Neither costs a warning.
    EXPECT_EQ(RemoteTuning::GetInt("whole_float", 0), 3);
    EXPECT_FLOAT_EQ(RemoteTuning::GetFloat("gravity", 0.0f), -9.5f);
    EXPECT_FLOAT_EQ(RemoteTuning::GetFloat("balls", 0.0f), 12.0f);
    EXPECT_TRUE(RemoteTuning::GetBool("jackpot_on", false));
    EXPECT_EQ(RemoteTuning::GetString("title"), "Pinfall");
    // A table asked for as a string comes back as compact JSON text instead of the default.
    EXPECT_EQ(RemoteTuning::GetString("table", "x"), "[1,2]");
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(RemoteTuningTest, AbsentKeysAndNullsGiveDefaultsSilentlyAMissingFileInOneLine) {
    RemoteTuning::SetValuesForTest({{"balls", 12}, {"nothing", nullptr}});
    EXPECT_FALSE(RemoteTuning::Load((scratch / "no-such.json").string()));
    // A file named on purpose that is not there is a mistake worth one line.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_TRUE(log.Contains("no-such.json does not exist"));
    log.Clear();

    // The failed load also dropped the earlier values.
    EXPECT_EQ(RemoteTuning::GetInt("balls", 7), 7);
    EXPECT_EQ(RemoteTuning::GetString("nothing"), std::nullopt);
    EXPECT_EQ(RemoteTuning::GetString("absent"), std::nullopt);
    EXPECT_EQ(RemoteTuning::GetString("absent", "fallback"), "fallback");
    EXPECT_FALSE(RemoteTuning::GetBool("absent", false));
    EXPECT_FLOAT_EQ(RemoteTuning::GetFloat("absent", 1.25f), 1.25f);

    // The earlier null went with the failed load, so it is stored again here: a key that is
    // present but null behaves like an absent one, with the default and no log line.
    RemoteTuning::SetValuesForTest({{"nothing", nullptr}});
    EXPECT_EQ(RemoteTuning::GetInt("nothing", 4), 4);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(RemoteTuningTest, ValueOfAnotherKindGivesDefaultAndOneWarningNamingTheKey) {
    using GivesDefault = bool (*)();
    // These lambdas capture nothing, so they convert to plain function pointers and fit in the
    // table. Each returns true when the getter fell back to its default.
    const GivesDefault asInt = [] { return RemoteTuning::GetInt("odd_key", -1) == -1; };
    const GivesDefault asFloat = [] { return RemoteTuning::GetFloat("odd_key", -1.f) == -1.f; };
    const GivesDefault asBool = [] { return RemoteTuning::GetBool("odd_key", true); };
    const GivesDefault asString = [] { return !RemoteTuning::GetString("odd_key").has_value(); };
    // The integer cases sit just outside the range: 2147483648 is one above the largest 32-bit int
    // and -2147483649 one below the smallest. 2.5 would lose its fraction, and 1e300 is far above
    // the largest float, about 3.4e38.
    const std::pair<json, GivesDefault> cases[] = {
        {"12", asInt},         {true, asInt},          {2.5, asInt},
        {2147483648LL, asInt}, {-2147483649LL, asInt}, {18446744073709551615ULL, asInt},
        {1e20, asInt},         {"1.5", asFloat},       {1e300, asFloat},
        {1, asBool},           {"true", asBool},       {42, asString},
        {false, asString},
    };
    for (const auto& [value, givesDefault] : cases) {
        SCOPED_TRACE(value.dump());
        // Each case uses the same key and expects a warning of its own, so storing new values must
        // also forget which keys were already reported.
        RemoteTuning::SetValuesForTest({{"odd_key", value}});
        log.Clear();
        for (int ask = 0; ask < 3; ++ask) EXPECT_TRUE(givesDefault());  // asked every frame
        ASSERT_EQ(log.entries.size(), 1u);                              // reported once
        EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
        EXPECT_NE(log.entries[0].text.find("\"odd_key\""), std::string::npos);
    }
}

TEST_F(RemoteTuningTest, IntLimitsAreAccepted) {
    RemoteTuning::SetValuesForTest({{"max", 2147483647}, {"min", -2147483648LL}, {"neg", -3.0}});
    EXPECT_EQ(RemoteTuning::GetInt("max", 0), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(RemoteTuning::GetInt("min", 0), -2147483647 - 1);
    EXPECT_EQ(RemoteTuning::GetInt("neg", 0), -3);
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(RemoteTuningTest, RecordKeyReadsTheSameWrittenAsStringOrAsObject) {
    const char* key = "game_difficulty_in_coming_up_with_high_value";
    json record = {{"low", 0.2}, {"high", 0.05}};

    RemoteTuning::SetValuesForTest({{key, record.dump()}});
    auto asString = RemoteTuning::GetString(key);
    RemoteTuning::SetValuesForTest({{key, record}});
    auto asObject = RemoteTuning::GetString(key);

    ASSERT_TRUE(asString && asObject);
    // Parsed before comparing, so the test depends on the record's content and not on spacing or
    // key order.
    EXPECT_EQ(json::parse(*asString), record);
    EXPECT_EQ(json::parse(*asObject), record);
}

TEST_F(RemoteTuningTest, BadFileLogsOneErrorNamingItAndPlaysWithDefaults) {
    // Two kinds of bad file: text that is not JSON, and valid JSON whose root is not an object,
    // such as "[1, 2, 3]" or "42". The garbage entry passes its length of 10 because it holds zero
    // bytes, at which a plain C string would stop.
    const std::pair<const char*, std::string> files[] = {
        {"truncated", R"({"balls": 12)"}, {"empty", ""},
        {"array", "[1, 2, 3]"},           {"number", "42"},
        {"text", R"("balls")"},           {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // Planted so that the lookup below can tell the outcomes apart: 9 means the refused load
        // dropped the old values, 3 would mean they survived.
        RemoteTuning::SetValuesForTest({{"balls", 3}});
        auto path = scratch.Write(std::string(name) + ".json", bytes);
        log.Clear();

        EXPECT_FALSE(RemoteTuning::Load(path.string()));
        EXPECT_EQ(RemoteTuning::GetInt("balls", 9), 9);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(Errors(), 1);
        EXPECT_TRUE(log.Contains(path.string()));
    }
    // A folder where the file should be is unreadable, not missing.
    log.Clear();
    EXPECT_FALSE(RemoteTuning::Load(scratch.Path().string()));
    EXPECT_EQ(Errors(), 1);
}

TEST_F(RemoteTuningTest, EnvironmentNamesTheFile) {
    auto path = scratch.Write("env.json", R"({"balls": 5})");
    {
        // Set for this block only. After it the variable is removed altogether, and loading then
        // returns false.
        ScopedEnv env("PINFALL_TUNING", path.string());
        EXPECT_TRUE(RemoteTuning::LoadFromEnvironment());
        EXPECT_EQ(RemoteTuning::GetInt("balls", 0), 5);
    }
    ScopedEnv unset("PINFALL_TUNING", std::nullopt);
    EXPECT_FALSE(RemoteTuning::LoadFromEnvironment());
}

TEST_F(RemoteTuningTest, ClearAndNonObjectTestValuesFallBackToDefaults) {
    RemoteTuning::SetValuesForTest({{"balls", 5}});
    RemoteTuning::Clear();
    EXPECT_EQ(RemoteTuning::GetInt("balls", 1), 1);

    RemoteTuning::SetValuesForTest({{"balls", 5}});
    // Lookups by key need an object at the root, so an array is turned down with an error and the
    // 5 stored just before is dropped too. The log is not cleared in this test, so the single
    // error also shows that the earlier calls logged none.
    RemoteTuning::SetValuesForTest(json::array({1, 2}));
    EXPECT_EQ(RemoteTuning::GetInt("balls", 1), 1);
    EXPECT_EQ(Errors(), 1);
}

}  // namespace
