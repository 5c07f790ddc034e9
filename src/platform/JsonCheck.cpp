/*
 * Checks JSON values by type, size and range, and throws a FieldError that names the field at
 * fault. The caller passes the path of a value along with it, and Member and Element extend that
 * path on the way down into objects and lists. Whole, Colour and NumbersWithin rely on Number for
 * their range test. The references and pointers handed back point into the caller's JSON, which
 * must outlive them.
 */
#include "platform/JsonCheck.hpp"

#include <fmt/format.h>

#include <cmath>

namespace engine::json_check {

std::string Member(const std::string& at, const std::string& key) {
    return at.empty() ? key : at + "." + key;
}

std::string Element(const std::string& at, size_t index) {
    return fmt::format("{}[{}]", at, index);
}

std::string KindOf(const json& value) {
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "true or false";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "not a value";
    }
}

namespace {
[[noreturn]] void Wrong(const std::string& at, const std::string& wanted, const json& value) {
    throw FieldError(fmt::format("{} must be {}, not {}", at, wanted, KindOf(value)));
}
}  // namespace

const json& Object(const json& value, const std::string& at) {
    if (!value.is_object()) Wrong(at, "an object", value);
    return value;
}

const json& List(const json& value, const std::string& at, size_t size) {
    if (!value.is_array()) Wrong(at, "a list", value);
    // Size 0 means any length, so this check cannot demand an empty list.
    if (size != 0 && value.size() != size)
        throw FieldError(fmt::format("{} holds {} entries, not {}", at, value.size(), size));
    return value;
}

const json& Required(const json& object, const std::string& at, const std::string& key) {
    // Checked first, so that a list or a number is reported as the wrong kind and not as an object
    // lacking the key.
    Object(object, at);
    const auto it = object.find(key);
    if (it == object.end()) throw FieldError(fmt::format("{} is missing", Member(at, key)));
    return *it;
}

const json* Optional(const json& object, const std::string& key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    // A member that is present but null gives a pointer to that null value, not nullptr; its type
    // is still to be checked.
    return it == object.end() ? nullptr : &*it;
}

double Number(const json& value, const std::string& at, double low, double high) {
    if (!value.is_number()) Wrong(at, "a number", value);
    const double number = value.get<double>();
    if (!(std::isfinite(number) && number >= low && number <= high))
        throw FieldError(fmt::format("{} is {}, outside {}..{}", at, value.dump(), low, high));
    return number;
}

int Whole(const json& value, const std::string& at, int low, int high) {
    // The range test comes first, so the number is known to fit an int before the cast. With 0..5,
    // 3.0 passes as 3 and 3.5 is refused.
    const double number = Number(value, at, low, high);
    if (number != std::trunc(number))
        throw FieldError(fmt::format("{} is {}, not a whole number", at, value.dump()));
    return static_cast<int>(number);
}

std::string Text(const json& value, const std::string& at) {
    if (!value.is_string()) Wrong(at, "a text", value);
    return value.get<std::string>();
}

bool Flag(const json& value, const std::string& at) {
    if (!value.is_boolean()) Wrong(at, "true or false", value);
    return value.get<bool>();
}

std::array<float, 4> Colour(const json& value, const std::string& at) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4)
        throw FieldError(fmt::format(
            "{} must be a colour [r, g, b] or [r, g, b, a], not {}", at,
            value.is_array() ? fmt::format("a list of {}", value.size()) : KindOf(value)));
    // Alpha starts at 1 and only a fourth entry replaces it: [0.2, 0.4, 0.6] gives 0.2, 0.4, 0.6,
    // 1.
    std::array<float, 4> rgba{1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i)
        rgba[i] = static_cast<float>(Number(value[i], Element(at, i), 0.0, 1.0));
    return rgba;
}

// Goes down one call per level and stops at the first number out of range. Texts, flags and nulls
// match no branch and pass.
void NumbersWithin(const json& value, const std::string& at, double limit) {
    if (value.is_number()) {
        Number(value, at.empty() ? "a value" : at, -limit, limit);
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items())
            NumbersWithin(member, Member(at, key), limit);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) NumbersWithin(value[i], Element(at, i), limit);
    }
}

}  // namespace engine::json_check
