#include "core/Money.hpp"

#include <array>
#include <clocale>
#include <cstddef>

namespace {

constexpr std::size_t kSuffixCount = 26;

/// Index = how many times the amount was divided by 1000. Thousands have no suffix: they
/// are shown in full with a group separator.
constexpr std::array<const char*, kSuffixCount> kSuffixes = {
    "",   "",   "M",  "B",  "T",  "Qa", "Qi", "Sx", "Sp", "Oc", "No",     "Dc",       "Ud",
    "Dd", "Td", "Qd", "Qn", "Sd", "St", "Og", "Nn", "Ce", "G",  "Googol", "CeGoogol", "Googolplex"};

/// 1000^0 .. 1000^25, built once: the display runs every frame for every counter.
const std::array<BigInt, kSuffixCount>& PowersOfThousand() {
    static const std::array<BigInt, kSuffixCount> powers = [] {
        std::array<BigInt, kSuffixCount> table;
        table[0] = 1;
        for (std::size_t i = 1; i < kSuffixCount; ++i) table[i] = table[i - 1] * 1000;
        return table;
    }();
    return powers;
}

/// The number-format locale's decimal mark, "." where it has none: the same setting that
/// groups thousands decides how the decimals of a short amount read.
const char* DecimalMark() {
    const std::lconv* conventions = std::localeconv();
    if (conventions == nullptr || conventions->decimal_point == nullptr ||
        conventions->decimal_point[0] == '\0')
        return ".";
    return conventions->decimal_point;
}

}  // namespace

BigInt MultiplyWithFixedPoint(const BigInt& number, float multiplier) {
    // Stored as a float so the product is rounded to single precision on every build.
    volatile float scaled = multiplier * 10000.0f;
    static const BigInt kTenThousand = 10000;
    // Multiplying into the factor spares a copy of a possibly huge amount.
    BigInt result = BigInt::FromFloat(scaled);
    result *= number;
    result /= kTenThousand;
    return result;
}

std::string FormatMoney(const BigInt& value) {
    const auto& powers = PowersOfThousand();
    // Dividing by 1000 until below 1000 stops at the largest power the value reaches.
    std::size_t group = 0;
    while (group + 1 < kSuffixCount && value >= powers[group + 1]) ++group;

    if (group == 0) return value.ToString();
    if (group == 1) return value.ToString("N0");

    const BigInt& unit = powers[group];
    const BigInt whole = value / unit;
    const BigInt fraction = value % unit * 1000 / unit;

    std::string text = whole.ToString();
    if (fraction > 0) {
        std::string decimals = fraction.ToString("D3");
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text += DecimalMark();
        text += decimals;
    }
    return text + kSuffixes[group];
}
