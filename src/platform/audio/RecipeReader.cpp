/*
 * Looks up fields of one JSON object and checks their kind and range before handing a value out. A
 * missing optional field yields the caller's fallback, while a field that is present but wrong
 * throws, so a mistake in a recipe does not pass as a default. Child carries the dotted path
 * along, and Problem puts that path in front of its message.
 */
#include "platform/audio/RecipeReader.hpp"

#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {

const nlohmann::json& EmptyObject() {
    // Static because RecipeReader keeps only a reference to its object: a reader for a missing
    // child still needs something alive to refer to.
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

}  // namespace

RecipeReader::RecipeReader(const nlohmann::json& object, std::string where)
    : object_(object), where_(std::move(where)) {
    if (!object_.is_object()) {
        throw RecipeError(where_.empty() ? std::string("the recipe must be an object")
                                         : fmt::format("'{}' must be an object", where_));
    }
}

RecipeError RecipeReader::Problem(const std::string& key, const std::string& what) const {
    const std::string path = where_.empty() ? key : fmt::format("{}.{}", where_, key);
    return RecipeError(fmt::format("'{}' {}", path, what));
}

bool RecipeReader::Has(const char* key) const { return object_.contains(key); }

double RecipeReader::Number(const char* key, double fallback, double low, double high) const {
    if (!Has(key)) return fallback;
    const nlohmann::json& value = object_.at(key);
    // A value of the wrong kind becomes NAN, so the finite test below rejects it with the same
    // message as a number out of range.
    const double number = value.is_number() ? value.get<double>() : NAN;
    if (!std::isfinite(number) || number < low || number > high) {
        throw Problem(key, fmt::format("must be a number from {} to {}", low, high));
    }
    return number;
}

double RecipeReader::RequiredNumber(const char* key, double low, double high) const {
    if (!Has(key)) throw Problem(key, "is missing");
    return Number(key, 0.0, low, high);
}

int RecipeReader::Integer(const char* key, int fallback, int low, int high) const {
    if (!Has(key)) return fallback;
    const nlohmann::json& value = object_.at(key);
    // Compared as long long before narrowing to int: 3000000000 against a high of 100 is refused,
    // not wrapped. A value written as 3.0 is a float to the JSON library and is refused too.
    if (!value.is_number_integer() || value.get<long long>() < low ||
        value.get<long long>() > high) {
        throw Problem(key, fmt::format("must be a whole number from {} to {}", low, high));
    }
    return value.get<int>();
}

std::string RecipeReader::Text(const char* key, const std::string& fallback) const {
    if (!Has(key)) return fallback;
    const nlohmann::json& value = object_.at(key);
    if (!value.is_string()) throw Problem(key, "must be text");
    return value.get<std::string>();
}

RecipeReader RecipeReader::Child(const char* key) const {
    const std::string where = where_.empty() ? key : fmt::format("{}.{}", where_, key);
    if (!Has(key)) return RecipeReader(EmptyObject(), where);
    return RecipeReader(object_.at(key), where);
}

const nlohmann::json& RecipeReader::Array(const char* key) const {
    if (!Has(key)) throw Problem(key, "is missing");
    const nlohmann::json& value = object_.at(key);
    if (!value.is_array() || value.empty()) throw Problem(key, "must be a list that is not empty");
    return value;
}

}  // namespace engine
