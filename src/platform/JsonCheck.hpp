#pragma once

// Checks of one value in a JSON asset, each naming the field it looked at ("counts.9.low[3]")
// in the FieldError it throws, so a reader can say in one line which file and which field is
// wrong. Numbers from the parser are always finite (an overflow does not parse); the ranges
// keep them where the game can use them.

#include <array>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::json_check {

using nlohmann::json;

struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// "a.b" for a member, "a[3]" for an element.
std::string Member(const std::string& at, const std::string& key);
std::string Element(const std::string& at, size_t index);

/// What the value is, as a designer would say it: "a number", "a text", "a list", ...
std::string KindOf(const json& value);

const json& Object(const json& value, const std::string& at);
/// The list; `size` (when not 0) is the exact number of entries it must hold.
const json& List(const json& value, const std::string& at, size_t size = 0);
/// The member `key` of an object, which must be there.
const json& Required(const json& object, const std::string& at, const std::string& key);
/// The member `key`, or nullptr when it is absent (or the value is not an object).
const json* Optional(const json& object, const std::string& key);

double Number(const json& value, const std::string& at, double low, double high);
int Whole(const json& value, const std::string& at, int low, int high);
std::string Text(const json& value, const std::string& at);
bool Flag(const json& value, const std::string& at);
/// [r, g, b] or [r, g, b, a], each 0..1; alpha 1 when left out.
std::array<float, 4> Colour(const json& value, const std::string& at);

/// Every number anywhere inside `value` lies within -limit..limit.
void NumbersWithin(const json& value, const std::string& at, double limit);

}  // namespace engine::json_check
