#include "core/StakeBook.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

namespace {

// A stake's stored text is read back on every landing and at a restart: texts as the game
// writes them, and texts changed by hand or by an older build, read field by field as a
// whitespace-separated stream would, nothing more and nothing less.
TEST(StakeText, ReadsWhatTheGameWroteAndOddTextsAsBefore) {
    struct Case {
        const char* text;
        std::optional<StakeBook::Stake> expected;
    };
    const auto stake = [](const char* value, float multiplier, int risk, int slots, float startX) {
        return std::optional<StakeBook::Stake>(
            StakeBook::Stake{BigInt::Parse(value), multiplier, risk, slots, startX});
    };
    const std::vector<Case> cases = {
        {"50 0.9 0 12 0.01766", stake("50", 0.9f, 0, 12, 0.01766f)},
        {"250 5.6 2 16 -0.12043334", stake("250", 5.6f, 2, 16, -0.12043334f)},
        {"123456789012345678901234567890 1000 1 9 2.5e-3",
         stake("123456789012345678901234567890", 1000.0f, 1, 9, 0.0025f)},
        {"50 0.9 0 12 1e-50", stake("50", 0.9f, 0, 12, 0.0f)},  // below a float: zero
        {"+50 0.9 +1 012 +.5", stake("50", 0.9f, 1, 12, 0.5f)},
        {"  50\t0.9  0\n12 0.5 and more", stake("50", 0.9f, 0, 12, 0.5f)},
        {"50 0.9 0 12abc 0.5", std::nullopt},                  // "abc" is no start
        {"50 0.9 0 12 0.5x", stake("50", 0.9f, 0, 12, 0.5f)},  // the stream stops at the x
        {"50 0.9 0 12 nan", std::nullopt},
        {"50 0.9 0 12 inf", std::nullopt},
        {"50 0.9 0 12 1e50", std::nullopt},
        {"50 0.9 0 99999999999 0.5", std::nullopt},
        {"-50 0.9 0 12 0.5", std::nullopt},
        {"50 -0.9 0 12 0.5", std::nullopt},
        {"50 0.9x 0 12 0.5", std::nullopt},
        {"5x0 0.9 0 12 0.5", std::nullopt},
        {"50 0.9 0 12", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = StakeBook::Decode(c.text);
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (!read) continue;
        EXPECT_EQ(read->value, c.expected->value);
        EXPECT_EQ(read->multiplier, c.expected->multiplier);
        EXPECT_EQ(read->risk, c.expected->risk);
        EXPECT_EQ(read->slots, c.expected->slots);
        EXPECT_EQ(read->startX, c.expected->startX);
    }
}

TEST(StakeText, EveryStakeReadsBackExactly) {
    const std::vector<StakeBook::Stake> stakes = {
        {BigInt(50), 0.3f, 0, 9, 0.1f},
        {BigInt::Parse("98765432109876543210"), 1000.0f, 2, 16, -1.0e-7f},
        {BigInt(0), 0.0f, 1, 12, 1.17549435e-38f},
        {BigInt(7), 1.0e-4f, 0, 10, -0.333333343f},
    };
    for (const auto& stake : stakes) {
        const std::string text = StakeBook::Encode(stake);
        SCOPED_TRACE(text);
        const auto read = StakeBook::Decode(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->value, stake.value);
        EXPECT_EQ(read->multiplier, stake.multiplier);
        EXPECT_EQ(read->risk, stake.risk);
        EXPECT_EQ(read->slots, stake.slots);
        EXPECT_EQ(read->startX, stake.startX);
    }
}

// The window groups amounts the way the player's number locale does (LC_NUMERIC from the
// environment): a stake it wrote must read back there too, or a restart would leave it unpaid.
TEST(StakeText, ReadsBackUnderALocaleWithADecimalComma) {
    struct Restore {
        std::string saved = std::setlocale(LC_NUMERIC, nullptr);
        ~Restore() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    } restore;
    bool found = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            found = true;
            break;
        }
    if (!found) GTEST_SKIP() << "no locale with a decimal comma here";
    const StakeBook::Stake stake{BigInt(250), 5.6f, 2, 16, -0.125f};
    const std::string text = StakeBook::Encode(stake);
    for (const std::string& written :
         std::vector<std::string>{text, "  " + text, "250 +5.6 2 16 -0.125"}) {
        SCOPED_TRACE(written);
        const auto read = StakeBook::Decode(written);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->multiplier, 5.6f);
        EXPECT_EQ(read->startX, -0.125f);
        EXPECT_EQ(read->Payout(), BigInt(1400));
    }
}

}  // namespace
