#pragma once

#include <string>

#include "core/BigInt.hpp"

/// Scales an amount by a multiplier with four decimal places: the multiplier is taken as
/// multiplier * 10000 in single precision, its fraction dropped, and the result is
/// number * that / 10000, truncated toward zero (75 x 0.5 -> 37, -15 x 0.3 -> -4).
/// Multipliers below 0.0001 in size give 0. Throws std::overflow_error when
/// multiplier * 10000 is not finite.
BigInt MultiplyWithFixedPoint(const BigInt& number, float multiplier);

/// Short money text for the screen: up to 999,999 in full, grouped ("1,500"), then the leading
/// group of thousands, up to three decimals with trailing zeros dropped, and the size suffix
/// ("1.05M", "2.5B", "1Googol"). Grouping and decimal mark follow the LC_NUMERIC locale: "."
/// in English and the C locale, "2,812M" where the decimal mark is a comma (whose thousands
/// then read "1.500"). Negative amounts are shown plainly ("-2500"). Never fails.
std::string FormatMoney(const BigInt& value);
