#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <gmpxx.h>

namespace bigint_detail {

/// Arithmetic types whose values do not all fit an int32 (and bool, which is no amount).
template <typename T>
concept NarrowedToInt32 =
    std::is_arithmetic_v<T> && !std::is_same_v<T, std::int32_t> &&
    !(std::is_integral_v<T> && !std::is_same_v<T, bool> &&
      (std::is_signed_v<T> ? sizeof(T) <= sizeof(std::int32_t) : sizeof(T) < sizeof(std::int32_t)));

}  // namespace bigint_detail

/// A whole amount of money: signed, unbounded, a plain value (copies on assign, compares by
/// value, starts at zero). Every coin count, bet and prize in the game is one of these.
class BigInt {
public:
    /// Zero.
    BigInt() = default;
    /// Exactly `value`.
    BigInt(std::int32_t value);  // NOLINT(google-explicit-constructor): amounts mix with literals

    /// Other arithmetic types would first be narrowed to int32 without a word, which silently
    /// loses money; they must go through FromFloat or Parse instead.
    template <bigint_detail::NarrowedToInt32 T>
    BigInt(T) = delete;

    /// The whole part of `value`, its fraction dropped toward zero (2.9 -> 2, -2.9 -> -2).
    /// Throws std::overflow_error when `value` is NaN or infinite.
    static BigInt FromFloat(float value);

    /// Reads decimal text: optional surrounding white space, an optional + or -, then one or
    /// more ASCII digits. Throws std::invalid_argument on anything else.
    static BigInt Parse(std::string_view text);
    /// As Parse, but reports failure instead of throwing; `out` is zero when it fails.
    static bool TryParse(std::string_view text, BigInt& out);

    /// Plain decimal text: an optional minus and the digits, no leading zeros ("0" for zero).
    std::string ToString() const;
    /// "N0": digits grouped by threes with the current LC_NUMERIC thousands separator ("," when
    /// the locale has none). "D3": at least three digits, zero padded on the left ("-007").
    /// Any other format gives plain text.
    std::string ToString(std::string_view format) const;

    /// The value without its sign.
    BigInt Abs() const;

    BigInt operator-() const;

    BigInt& operator+=(const BigInt& other);
    BigInt& operator-=(const BigInt& other);
    BigInt& operator*=(const BigInt& other);
    /// Quotient truncated toward zero (-7 / 2 == -3). Throws std::domain_error on zero.
    BigInt& operator/=(const BigInt& other);
    /// Remainder with the sign of the dividend (-7 % 2 == -1). Throws std::domain_error on zero.
    BigInt& operator%=(const BigInt& other);

    // Each takes the left side by value and returns it, so chains reuse one buffer.
    friend BigInt operator+(BigInt a, const BigInt& b) {
        a += b;
        return a;
    }
    friend BigInt operator-(BigInt a, const BigInt& b) {
        a -= b;
        return a;
    }
    friend BigInt operator*(BigInt a, const BigInt& b) {
        a *= b;
        return a;
    }
    friend BigInt operator/(BigInt a, const BigInt& b) {
        a /= b;
        return a;
    }
    friend BigInt operator%(BigInt a, const BigInt& b) {
        a %= b;
        return a;
    }

    friend bool operator==(const BigInt& a, const BigInt& b);
    friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b);
    friend bool operator==(const BigInt& a, std::int64_t b);
    friend std::strong_ordering operator<=>(const BigInt& a, std::int64_t b);

private:
    explicit BigInt(mpz_class value) : value_(std::move(value)) {}

    /// Sign of (this - other) as -1, 0 or 1, exact for every int64 whatever the width of long.
    int CompareWith(std::int64_t other) const;

    mpz_class value_;
};
