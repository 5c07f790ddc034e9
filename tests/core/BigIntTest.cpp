/*
 * Pins down the arithmetic, text and comparison rules of BigInt, the type that holds amounts. Most
 * tests run a table of inputs against exact decimal text, so results far beyond 64 bits are
 * compared digit for digit. The static assertions settle at compile time which built-in types may
 * turn into an amount implicitly. Grouped text depends on the process-wide numeric locale, so the
 * tests that switch it share a fixture that restores it.
 */
#include "core/BigInt.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Failures show amounts as numbers (same definition in every test file of this folder).
inline void PrintTo(const BigInt& value, std::ostream* os) { *os << value.ToString(); }

namespace {

// Parse throws on malformed text, so a mistyped constant fails its test instead of passing as
// zero.
BigInt Big(const char* text) { return BigInt::Parse(text); }

/// Runs a test under a chosen LC_NUMERIC locale and puts the old one back afterwards.
class NumericLocale : public ::testing::Test {
protected:
    // A null name only queries the locale. The returned text may be overwritten by a later
    // setlocale call, so it is kept as a string copy.
    void SetUp() override { saved_ = std::setlocale(LC_NUMERIC, nullptr); }
    void TearDown() override { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    // Returns false when the system lacks the locale, and the current one then stays in force.
    bool Use(const char* name) { return std::setlocale(LC_NUMERIC, name) != nullptr; }

private:
    std::string saved_;
};

// Amounts must never be built from a wider or floating type by silent narrowing.
static_assert(std::is_convertible_v<std::int32_t, BigInt>);
static_assert(std::is_convertible_v<std::int16_t, BigInt>);
// A 64-bit value may not fit the 32-bit constructor, so it must not convert by itself; comparing
// with one is still allowed.
static_assert(!std::is_convertible_v<std::int64_t, BigInt>);
// Same width as int32, but values above 2147483647 would not fit.
static_assert(!std::is_convertible_v<std::uint32_t, BigInt>);
static_assert(!std::is_convertible_v<float, BigInt>);
static_assert(!std::is_convertible_v<double, BigInt>);
static_assert(!std::is_convertible_v<bool, BigInt>);
// Amounts live in vectors and tables: moving must not fall back to copying.
static_assert(std::is_nothrow_move_constructible_v<BigInt>);
static_assert(std::is_nothrow_move_assignable_v<BigInt>);

TEST(BigIntValue, DefaultIsZeroAndCopiesAreIndependent) {
    BigInt a;
    EXPECT_EQ(a, 0);
    EXPECT_EQ(a.ToString(), "0");

    BigInt b = Big("123456789012345678901234567890");
    BigInt c = b;
    // Changing the copy must leave the source alone; the assignment below is checked the same way
    // by zeroing its source.
    c += 1;
    EXPECT_EQ(b.ToString(), "123456789012345678901234567890");
    EXPECT_EQ(c.ToString(), "123456789012345678901234567891");
    a = c;
    c = 0;
    EXPECT_EQ(a.ToString(), "123456789012345678901234567891");
}

TEST(BigIntValue, Int32ExtremesAreExact) {
    EXPECT_EQ(BigInt(std::numeric_limits<std::int32_t>::max()).ToString(), "2147483647");
    // The magnitude 2147483648 has no positive int32 counterpart, so negating within 32 bits would
    // overflow.
    EXPECT_EQ(BigInt(std::numeric_limits<std::int32_t>::min()).ToString(), "-2147483648");
}

TEST(BigIntFromFloat, DropsTheFractionTowardZero) {
    // The expected texts are the exact values of the floats: 1e20f is really
    // 100000002004087734272. The large ones lie beyond 64 bits, so a conversion through int64
    // would fail here.
    const std::vector<std::pair<float, const char*>> cases = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {0.9f, "0"},
        {-0.9f, "0"},
        {2.9f, "2"},
        {-2.9f, "-2"},
        {16777217.0f, "16777216"},  // not a float: rounds to 2^24 before it reaches us
        {1e20f, "100000002004087734272"},
        {-3.4028235e38f, "-340282346638528859811704183484516925440"},
        {std::numeric_limits<float>::denorm_min(), "0"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(BigInt::FromFloat(value).ToString(), expected) << "from " << value;
    }
}

TEST(BigIntFromFloat, NonFiniteIsAnOverflow) {
    // NaN and the infinities have no integer value, so they throw rather than turn into some
    // number.
    EXPECT_THROW(BigInt::FromFloat(std::numeric_limits<float>::quiet_NaN()), std::overflow_error);
    EXPECT_THROW(BigInt::FromFloat(std::numeric_limits<float>::infinity()), std::overflow_error);
    EXPECT_THROW(BigInt::FromFloat(-std::numeric_limits<float>::infinity()), std::overflow_error);
}

TEST(BigIntParse, AcceptsSignedDecimalText) {
    // Whitespace around the number, one leading sign and leading zeros are accepted, and zero
    // loses its sign. The last case is one below the int64 minimum.
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"0", "0"},
        {"42", "42"},
        {" 42 ", "42"},
        {"\t\n 42\r\n", "42"},
        {"+7", "7"},
        {"-7", "-7"},
        {"-0", "0"},
        {"+0", "0"},
        {"007", "7"},
        {"-000123", "-123"},
        {"123456789012345678901234567890123456789", "123456789012345678901234567890123456789"},
        {"-9223372036854775809", "-9223372036854775809"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(BigInt::Parse(text).ToString(), expected) << "parsing \"" << text << "\"";
        // Starts at 99 so that a TryParse that reports success without writing the result is
        // noticed.
        BigInt out = 99;
        EXPECT_TRUE(BigInt::TryParse(text, out)) << "parsing \"" << text << "\"";
        EXPECT_EQ(out.ToString(), expected) << "parsing \"" << text << "\"";
    }
}

TEST(BigIntParse, RejectsAnythingElse) {
    // A sign must touch its digits, and only ASCII digits count. The last text is four characters
    // with a NUL in the middle, which must not end the parse early as "12". Its literal is split
    // because "\03" would be read as a single octal escape.
    const std::vector<std::string> cases = {
        "",
        "   ",
        "+",
        "-",
        "+-1",
        "--1",
        "1e3",
        "12a",
        "a12",
        " - 5",
        "- 5",
        "1 000",
        "1,000",
        "1.0",
        "0x10",
        "\xd9\xa1\xd9\xa2",  // Arabic-Indic one, two
        "\xef\xbc\x91",      // fullwidth one
        std::string("12\0"
                    "3",
                    4),
    };
    for (const auto& text : cases) {
        EXPECT_THROW(BigInt::Parse(text), std::invalid_argument) << "parsing \"" << text << "\"";
        BigInt out = 99;
        EXPECT_FALSE(BigInt::TryParse(text, out)) << "parsing \"" << text << "\"";
        // A failed TryParse resets the output to 0, so callers must not expect their earlier value
        // to survive.
        EXPECT_EQ(out, 0) << "parsing \"" << text << "\"";
    }
}

TEST(BigIntParse, ReadsOnlyTheGivenView) {
    const std::string buffer = "12345";
    // The view covers "234" inside a longer buffer and has no terminator of its own; reading on to
    // the buffer's end would give 2345.
    EXPECT_EQ(BigInt::Parse(std::string_view(buffer).substr(1, 3)), 234);
}

TEST(BigIntText, PlainGroupedAndPadded) {
    struct Case {
        const char* value;
        const char* plain;
        const char* grouped;
        const char* padded;
    };
    // D3 pads to at least three digits without counting the sign, so -7 becomes -007, and it never
    // cuts longer numbers. N0 puts a separator before every full group of three digits, never
    // straight after the sign.
    const std::vector<Case> cases = {
        {"0", "0", "0", "000"},
        {"7", "7", "7", "007"},
        {"-7", "-7", "-7", "-007"},
        {"45", "45", "45", "045"},
        {"999", "999", "999", "999"},
        {"1000", "1000", "1,000", "1000"},
        {"1234", "1234", "1,234", "1234"},
        {"12345", "12345", "12,345", "12345"},
        {"-12345", "-12345", "-12,345", "-12345"},
        {"123456", "123456", "123,456", "123456"},
        {"-1234567", "-1234567", "-1,234,567", "-1234567"},
        {"1000000000000000000000", "1000000000000000000000", "1,000,000,000,000,000,000,000",
         "1000000000000000000000"},
    };
    // N0 takes its separator from the locale, so the commas expected above need a known one.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    for (const auto& c : cases) {
        const BigInt value = Big(c.value);
        EXPECT_EQ(value.ToString(), c.plain);
        EXPECT_EQ(value.ToString("N0"), c.grouped);
        EXPECT_EQ(value.ToString("D3"), c.padded);
    }
}

TEST(BigIntText, UnknownFormatsArePlain) {
    const BigInt value = -1234567;
    // A format must match exactly: lower case "n0" and "N0" with a trailing space both fall back
    // to plain digits.
    for (const char* format : {"", "G", "N", "N2", "n0", "D", "D5", "X", "N0 "}) {
        EXPECT_EQ(value.ToString(format), "-1234567") << "format \"" << format << "\"";
    }
}

TEST_F(NumericLocale, LocalesWithoutSeparatorUseComma) {
    for (const char* name : {"C", "POSIX", "C.UTF-8"}) {
        // These locales define no thousands separator, so the comma is the fallback.
        ASSERT_TRUE(Use(name)) << name;
        EXPECT_EQ(BigInt(-1234567).ToString("N0"), "-1,234,567") << name;
    }
}

TEST_F(NumericLocale, GroupsWithTheLocaleSeparator) {
    // The same locale goes by different names on different systems, so both are tried; without
    // either the test is skipped, not failed.
    if (!Use("de_DE.UTF-8") && !Use("de_DE")) GTEST_SKIP() << "de_DE locale not installed";
    EXPECT_EQ(BigInt(1234567).ToString("N0"), "1.234.567");
    EXPECT_EQ(BigInt(-1234567).ToString("N0"), "-1.234.567");
}

TEST(BigIntArithmetic, SumsDifferencesProductsExact) {
    const BigInt a = Big("99999999999999999999");
    const BigInt b = Big("-12345678901234567890");
    // Both magnitudes exceed the int64 range, so nothing here can pass through 64-bit signed
    // arithmetic.
    EXPECT_EQ((a + b).ToString(), "87654321098765432109");
    EXPECT_EQ((a - b).ToString(), "112345678901234567889");
    EXPECT_EQ((a * b).ToString(), "-1234567890123456788987654321098765432110");
    EXPECT_EQ((-b).ToString(), "12345678901234567890");
    EXPECT_EQ(b.Abs().ToString(), "12345678901234567890");
    EXPECT_EQ(a.Abs(), a);
    EXPECT_EQ(-BigInt(), 0);

    // Runs through 15, -5 and 15, then 15 / 4 = 3 and 3 % 2 = 1.
    BigInt c = 10;
    c += 5;
    c -= 20;
    c *= -3;
    EXPECT_EQ(c, 15);
    c /= 4;
    EXPECT_EQ(c, 3);
    c %= 2;
    EXPECT_EQ(c, 1);
}

TEST(BigIntArithmetic, DivisionTruncatesAndRemainderFollowsTheDividend) {
    struct Case {
        int dividend, divisor, quotient, remainder;
    };
    // In each row quotient x divisor + remainder gives the dividend back. For -7 / 2 that is -3 x
    // 2 - 1 = -7; rounding down would give -4 and 1 instead.
    const std::vector<Case> cases = {
        {7, 2, 3, 1},   {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {6, 3, 2, 0},
        {-6, 3, -2, 0}, {1, 2, 0, 1},    {-1, 2, 0, -1}, {0, -5, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BigInt(c.dividend) / BigInt(c.divisor), c.quotient)
            << c.dividend << " / " << c.divisor;
        EXPECT_EQ(BigInt(c.dividend) % BigInt(c.divisor), c.remainder)
            << c.dividend << " % " << c.divisor;
    }
    const BigInt huge = -Big("1000000000000000000000000000007");
    EXPECT_EQ((huge / 1000).ToString(), "-1000000000000000000000000000");
    // The remainder takes the minus sign of the dividend although the divisor is positive.
    EXPECT_EQ((huge % 1000).ToString(), "-7");
}

TEST(BigIntArithmetic, DivisionByZeroThrowsInsteadOfCrashing) {
    BigInt a = 5;
    EXPECT_THROW(a / 0, std::domain_error);
    EXPECT_THROW(a % 0, std::domain_error);
    EXPECT_THROW(a /= BigInt(), std::domain_error);
    EXPECT_THROW(a %= BigInt(), std::domain_error);
    // The compound operators must throw before they touch the left side, so the amount keeps its
    // value.
    EXPECT_EQ(a, 5);
}

TEST(BigIntCompare, BetweenAmounts) {
    const BigInt small = Big("-100000000000000000000");
    const BigInt big = Big("100000000000000000000");
    EXPECT_TRUE(small < big);
    EXPECT_TRUE(small <= big);
    EXPECT_TRUE(big > small);
    EXPECT_TRUE(big >= small);
    EXPECT_TRUE(small != big);
    EXPECT_FALSE(small == big);
    EXPECT_TRUE(big == Big("+100000000000000000000"));
    EXPECT_TRUE(big <= Big("100000000000000000000"));
    EXPECT_TRUE(big >= Big("100000000000000000000"));
    EXPECT_FALSE(big < Big("100000000000000000000"));
    // There is no separate negative zero; it would break equality with a default amount.
    EXPECT_TRUE(Big("-0") == BigInt());
}

TEST(BigIntCompare, WithInt64Extremes) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* amount;
        std::int64_t other;
        int order;  // sign of amount - other
    };
    // Values sit on and one step past both int64 limits. 4294967296 is 2^32, whose low 32 bits are
    // zero, so a comparison cut to int would call it equal to 0; 2^64 does the same for a cut to
    // 64 bits.
    const std::vector<Case> cases = {
        {"9223372036854775807", kMax, 0},
        {"9223372036854775806", kMax, -1},
        {"9223372036854775808", kMax, 1},
        {"-9223372036854775808", kMin, 0},
        {"-9223372036854775807", kMin, 1},
        {"-9223372036854775809", kMin, -1},
        {"0", kMin, 1},
        {"0", kMax, -1},
        {"4294967296", 4294967296, 0},  // beyond 32 bits: must not be cut to int
        {"4294967296", 0, 1},
        {"-1", -1, 0},
        {"18446744073709551616", kMax, 1},
        {"-18446744073709551616", kMin, -1},
    };
    for (const auto& c : cases) {
        const BigInt a = Big(c.amount);
        SCOPED_TRACE(std::string(c.amount) + " vs " + std::to_string(c.other));
        // One sign decides all six operators, so they cannot disagree with each other.
        EXPECT_EQ(a == c.other, c.order == 0);
        EXPECT_EQ(a != c.other, c.order != 0);
        EXPECT_EQ(a < c.other, c.order < 0);
        EXPECT_EQ(a <= c.other, c.order <= 0);
        EXPECT_EQ(a > c.other, c.order > 0);
        EXPECT_EQ(a >= c.other, c.order >= 0);
        // And with the integer on the left.
        EXPECT_EQ(c.other == a, c.order == 0);
        // These are two macro arguments, c.other < a and c.order > 0. With the sides swapped, the
        // integer is the smaller one exactly when the amount is the larger.
        EXPECT_EQ(c.other<a, c.order> 0);
        EXPECT_EQ(c.other >= a, c.order <= 0);
    }
}

}  // namespace
