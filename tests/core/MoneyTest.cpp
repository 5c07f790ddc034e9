/*
 * Checks two things about big-integer amounts: their product with a float multiplier, and the
 * short text in which they are shown. Amounts are built from decimal strings so that expected
 * results stay exact far beyond the range of built-in types. The shown text depends on LC_NUMERIC,
 * which belongs to the whole process, so the formatting fixture pins it to "C" and restores it
 * after each test. The locale test at the end stands outside that fixture, switches the locale
 * itself and has to restore it on both of its ways out.
 */
#include "core/Money.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Failures show amounts as numbers (same definition in every test file of this folder).
inline void PrintTo(const BigInt& value, std::ostream* os) { *os << value.ToString(); }

namespace {

BigInt Big(const std::string& text) { return BigInt::Parse(text); }

// Built as text, so the value is exact at any size. The exponent must not be negative, since it
// becomes the length of the run of zeros.
BigInt PowerOfTen(int exponent) { return Big("1" + std::string(exponent, '0')); }

// The multiplier is cut to whole ten-thousandths and the product is divided by 10000, truncating
// toward zero. For example 75 x 0.5 is 75 x 5000 / 10000 = 37.5, giving 37, and -15 x 0.3 is -4.5,
// giving -4 rather than -5.
TEST(MultiplyWithFixedPoint, KnownProducts) {
    struct Case {
        const char* number;
        float multiplier;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"50", 0.5f, "25"},
        {"75", 0.5f, "37"},
        {"100", 2.0f, "200"},
        {"1000", 1.1f, "1100"},
        {"12345", 0.3f, "3703"},
        {"-15", 0.3f, "-4"},
        {"7", 0.00001f, "0"},
        {"1000000000000000000000000000000", 1.5f, "1500000000000000000000000000000"},
        {"0", 123.456f, "0"},
        {"100", -0.5f, "-50"},
        {"-100", -0.5f, "50"},
        {"3", 0.3333f, "0"},          // 3 x 3333 / 10000 = 0.9999
        {"10000", 0.12345f, "1234"},  // only four decimals of the multiplier count
        {"1", 1000000.0f, "1000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MultiplyWithFixedPoint(Big(c.number), c.multiplier).ToString(), c.expected)
            << c.number << " x " << c.multiplier;
    }
}

// 0.00009 x 10000 is 0.9, which truncates to 0 before the amount is touched, so even 10^300 gives
// nothing. The negative multiplier must also reach 0; rounding down would make it -1 and the
// product enormous.
TEST(MultiplyWithFixedPoint, TinyMultipliersGiveZero) {
    const BigInt huge = PowerOfTen(300);
    for (float tiny : {0.0f, -0.0f, 0.00009f, -0.00009f, 1e-30f}) {
        EXPECT_EQ(MultiplyWithFixedPoint(huge, tiny), 0) << "x " << tiny;
        EXPECT_EQ(MultiplyWithFixedPoint(-huge, tiny), 0) << "x " << tiny;
    }
}

TEST(MultiplyWithFixedPoint, ScalesTheMultiplierInSinglePrecision) {
    // These floats sit just below the decimal they stand for (0.7f = 0.69999998...): times
    // 10000 in single precision they round up to the whole number, kept wider they would
    // truncate one ten-thousandth short and every prize would lose a coin.
    const std::vector<std::tuple<int, float, int>> cases = {
        {10000, 0.7f, 7000}, {100, 0.9f, 90},       {1000, 1.9f, 1900},
        {100, 0.29f, 29},    {10000, 4.35f, 43500},
    };
    for (const auto& [number, multiplier, expected] : cases) {
        EXPECT_EQ(MultiplyWithFixedPoint(number, multiplier), expected)
            << number << " x " << multiplier;
    }
}

// NaN and infinity have no integer form, so the scaled multiplier has to be checked before it is
// converted. The caller gets an exception instead of an arbitrary amount.
TEST(MultiplyWithFixedPoint, NonFiniteScaledMultiplierIsAnOverflow) {
    EXPECT_THROW(MultiplyWithFixedPoint(1, std::numeric_limits<float>::quiet_NaN()),
                 std::overflow_error);
    EXPECT_THROW(MultiplyWithFixedPoint(1, std::numeric_limits<float>::infinity()),
                 std::overflow_error);
    // Finite, but times 10000 it leaves the float range.
    EXPECT_THROW(MultiplyWithFixedPoint(1, 1e36f), std::overflow_error);
}

class FormatMoneyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name is copied into a string because the buffer setlocale returns may be overwritten
        // by the next call.
        saved_ = std::setlocale(LC_NUMERIC, nullptr);
        std::setlocale(LC_NUMERIC, "C");
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, saved_.c_str()); }

private:
    std::string saved_;
};

// Amounts up to 999,999 are shown in full with grouping; from a million on they get a suffix and
// at most three decimals. 1000999 is 1.000 million after truncation, and its zeros are dropped to
// give "1M", while 1001000 keeps "1.001M". Negative amounts stay plain digits at any size, with
// neither grouping nor suffix.
TEST_F(FormatMoneyTest, WorkedExamples) {
    struct Case {
        std::string value;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"0", "0"},
        {"1", "1"},
        {"999", "999"},
        {"1000", "1,000"},
        {"1500", "1,500"},
        {"999999", "999,999"},
        {"1000000", "1M"},
        {"1000999", "1M"},
        {"1001000", "1.001M"},
        {"1050000", "1.05M"},
        {"1234567", "1.234M"},
        {"1500000", "1.5M"},
        {"999999999", "999.999M"},
        {"2500000000", "2.5B"},
        {"1000000000000000000000000000000000", "1Dc"},
        {"1" + std::string(69, '0'), "1Googol"},
        {"1" + std::string(78, '0'), "1000Googolplex"},
        {"-1", "-1"},
        {"-2500", "-2500"},
        {"-1234567", "-1234567"},
        {"-" + std::string(80, '9'), "-" + std::string(80, '9')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMoney(Big(c.value)), c.expected) << "for " << c.value;
    }
}

TEST_F(FormatMoneyTest, EveryPowerOfThousandShowsOneAndItsSuffix) {
    const std::vector<const char*> suffixes = {
        "M",  "B",  "T",  "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc",     "Ud",       "Dd",
        "Td", "Qd", "Qn", "Sd", "St", "Og", "Nn", "Ce", "G",  "Googol", "CeGoogol", "Googolplex"};
    // 1000^2 is the first power with a suffix, so power k uses entry k - 2, and the 24 entries end
    // at k = 25, which is 10^75.
    for (int k = 2; k <= 25; ++k) {
        // The list holds C strings, so this reference binds to a temporary string that lives until
        // the end of the loop body.
        const std::string& suffix = suffixes[k - 2];
        EXPECT_EQ(FormatMoney(PowerOfTen(3 * k)), "1" + suffix) << "1000^" << k;
        // Just below the power belongs to the suffix before it.
        EXPECT_EQ(FormatMoney(PowerOfTen(3 * k) - 1),
                  k == 2 ? std::string("999,999") : "999.999" + std::string(suffixes[k - 3]))
            << "1000^" << k << " - 1";
    }
}

TEST_F(FormatMoneyTest, DecimalsAreTruncatedAndTrimmed) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"1999999", "1.999M"},  // never rounds up into the next unit
        {"1100000", "1.1M"},       {"1010000", "1.01M"},
        {"12340000000", "12.34B"}, {"123456789012", "123.456B"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(FormatMoney(Big(value)), expected) << "for " << value;
    }
}

// The last suffix stands for 10^75. 10^300 therefore shows 10^225 in front of it, and 2.5 x 10^80
// shows 250000, without grouping in the leading number.
TEST_F(FormatMoneyTest, BeyondTheLastSuffixKeepsGrowingTheLeadingNumber) {
    EXPECT_EQ(FormatMoney(PowerOfTen(300)), "1" + std::string(225, '0') + "Googolplex");
    EXPECT_EQ(FormatMoney(PowerOfTen(80) * 25 / 10), "250000Googolplex");
    EXPECT_EQ(FormatMoney(PowerOfTen(74) * 12345), "1234.5Googolplex");
}

// The decimal mark of a short amount follows the number-format locale, as the grouping of
// thousands does, so the two never share one character: an English reader sees 2.812 million,
// a German one "2,812M" beside "330.348".
TEST(FormatMoneyLocale, DecimalMarkAndGroupingFollowTheNumberLocale) {
    struct Case {
        std::vector<const char*> names;  // the first one installed is used
        const char* millions;            // 2,812,345
        const char* thousands;           // 330,348
    };
    const std::vector<Case> cases = {
        {{"C"}, "2.812M", "330,348"},
        {{"en_US.UTF-8", "en_GB.UTF-8", "C.UTF-8"}, "2.812M", "330,348"},
        {{"de_DE.UTF-8", "de_DE"}, "2,812M", "330.348"},
    };
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    for (const auto& c : cases) {
        const char* used = nullptr;
        for (const char* name : c.names)
            if (std::setlocale(LC_NUMERIC, name)) {
                used = name;
                break;
            }
        // GTEST_SKIP returns from the test at once, so the locale is put back first. The cases
        // after the missing one are not run either.
        if (!used) {
            std::setlocale(LC_NUMERIC, saved.c_str());
            GTEST_SKIP() << c.names.front() << " is not installed (scripts/setup generates it)";
        }
        EXPECT_EQ(FormatMoney(Big("2812345")), c.millions) << used;
        EXPECT_EQ(FormatMoney(Big("330348")), c.thousands) << used;
        // The second character of the expected millions text is the decimal mark, so "2,812M"
        // yields "1,05B" here. The inner zero must survive while the trailing one is trimmed.
        EXPECT_EQ(FormatMoney(Big("1050000000")), std::string("1") + c.millions[1] + "05B") << used;
        EXPECT_EQ(FormatMoney(Big("3000000")), "3M") << used << ": no mark without decimals";
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
