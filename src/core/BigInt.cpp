#include "core/BigInt.hpp"

#include <clocale>
#include <cmath>
#include <cstring>
#include <string_view>
#include <limits>
#include <stdexcept>

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Checks the text's shape and returns its sign and digits, so that GMP (which would also
/// accept inner blanks and other oddities) only ever sees plain digits.
bool SplitNumber(std::string_view text, bool& negative, std::string_view& digits) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    for (char c : text) {
        if (!IsDigit(c)) return false;
    }
    digits = text;
    return true;
}

/// Group separator of the current number locale; the C locale has none, and players
/// still expect "12,345" there. A locale without one whose decimal mark is a comma groups
/// with "." instead, so that a short amount's decimals never read as thousands.
std::string GroupSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (conventions == nullptr || conventions->thousands_sep == nullptr ||
        conventions->thousands_sep[0] == '\0') {
        const bool commaDecimals = conventions != nullptr && conventions->decimal_point &&
                                   std::string_view(conventions->decimal_point) == ",";
        return commaDecimals ? "." : ",";
    }
    return conventions->thousands_sep;
}

/// Decimal digits with a leading minus, written straight into the string: the counters call
/// this every frame, and gmpxx's get_str would allocate twice.
std::string DecimalText(const mpz_class& value) {
    std::string text(mpz_sizeinbase(value.get_mpz_t(), 10) + 2, '\0');
    mpz_get_str(text.data(), 10, value.get_mpz_t());
    text.resize(std::strlen(text.c_str()));  // sizeinbase may count one digit too many
    return text;
}

}  // namespace

BigInt::BigInt(std::int32_t value) : value_(static_cast<signed long>(value)) {}

BigInt BigInt::FromFloat(float value) {
    if (!std::isfinite(value)) throw std::overflow_error("BigInt::FromFloat: value is not finite");
    mpz_class whole;
    // Every float is exactly a double, and mpz_set_d truncates toward zero.
    mpz_set_d(whole.get_mpz_t(), static_cast<double>(value));
    return BigInt(std::move(whole));
}

BigInt BigInt::Parse(std::string_view text) {
    BigInt result;
    if (!TryParse(text, result)) {
        throw std::invalid_argument("BigInt::Parse: not a whole decimal number: \"" +
                                    std::string(text) + "\"");
    }
    return result;
}

bool BigInt::TryParse(std::string_view text, BigInt& out) {
    bool negative = false;
    std::string_view digits;
    if (!SplitNumber(text, negative, digits)) {
        out = BigInt();
        return false;
    }
    mpz_class value;
    const std::string terminated(digits);
    mpz_set_str(value.get_mpz_t(), terminated.c_str(), 10);  // cannot fail: digits only
    if (negative) mpz_neg(value.get_mpz_t(), value.get_mpz_t());
    out = BigInt(std::move(value));
    return true;
}

std::string BigInt::ToString() const { return DecimalText(value_); }

std::string BigInt::ToString(std::string_view format) const {
    const bool grouped = format == "N0";
    const bool padded = format == "D3";
    if (!grouped && !padded) return ToString();

    const std::string plain = DecimalText(value_);
    const bool negative = plain.front() == '-';
    const std::string_view digits = std::string_view(plain).substr(negative ? 1 : 0);
    std::string text = negative ? "-" : "";
    if (padded) {
        if (digits.size() < 3) text.append(3 - digits.size(), '0');
        text += digits;
        return text;
    }
    const std::string separator = GroupSeparator();
    text.reserve(text.size() + digits.size() + (digits.size() / 3) * separator.size());
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    text.append(digits, 0, lead);
    for (std::size_t at = lead; at < digits.size(); at += 3) {
        text += separator;
        text.append(digits, at, 3);
    }
    return text;
}

BigInt BigInt::Abs() const { return BigInt(mpz_class(abs(value_))); }

BigInt BigInt::operator-() const { return BigInt(mpz_class(-value_)); }

BigInt& BigInt::operator+=(const BigInt& other) {
    value_ += other.value_;
    return *this;
}

BigInt& BigInt::operator-=(const BigInt& other) {
    value_ -= other.value_;
    return *this;
}

BigInt& BigInt::operator*=(const BigInt& other) {
    value_ *= other.value_;
    return *this;
}

BigInt& BigInt::operator/=(const BigInt& other) {
    // GMP would raise SIGFPE and take the whole game down.
    if (sgn(other.value_) == 0) throw std::domain_error("BigInt: division by zero");
    mpz_tdiv_q(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
    return *this;
}

BigInt& BigInt::operator%=(const BigInt& other) {
    if (sgn(other.value_) == 0) throw std::domain_error("BigInt: remainder by zero");
    mpz_tdiv_r(value_.get_mpz_t(), value_.get_mpz_t(), other.value_.get_mpz_t());
    return *this;
}

int BigInt::CompareWith(std::int64_t other) const {
    using Limits = std::numeric_limits<signed long>;
    if (other >= Limits::min() && other <= Limits::max()) {
        const int order = mpz_cmp_si(value_.get_mpz_t(), static_cast<signed long>(other));
        return (order > 0) - (order < 0);
    }
    // Only reached where long is narrower than 64 bits: build the number from its magnitude.
    const std::uint64_t magnitude = other < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(other)
                                              : static_cast<std::uint64_t>(other);
    mpz_class wide;
    mpz_import(wide.get_mpz_t(), 1, 1, sizeof(magnitude), 0, 0, &magnitude);
    if (other < 0) mpz_neg(wide.get_mpz_t(), wide.get_mpz_t());
    const int order = cmp(value_, wide);
    return (order > 0) - (order < 0);
}

bool operator==(const BigInt& a, const BigInt& b) { return cmp(a.value_, b.value_) == 0; }

std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) {
    return cmp(a.value_, b.value_) <=> 0;
}

bool operator==(const BigInt& a, std::int64_t b) { return a.CompareWith(b) == 0; }

std::strong_ordering operator<=>(const BigInt& a, std::int64_t b) { return a.CompareWith(b) <=> 0; }
