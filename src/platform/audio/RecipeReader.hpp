#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace engine {

/// What is wrong with a sound recipe, in words for the log. Never leaves the audio code:
/// SynthClips turns it into one log line and a silent clip.
class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads the fields of one recipe object with range checks. Missing optional fields take
/// their default; a field of the wrong kind or out of range is a RecipeError naming it.
class RecipeReader {
public:
    /// `where` names the object in messages, e.g. "envelope" or "tracks[1].instrument".
    RecipeReader(const nlohmann::json& object, std::string where);

    bool Has(const char* key) const;
    /// A number in [low, high]; `fallback` when the field is missing.
    double Number(const char* key, double fallback, double low, double high) const;
    /// A number in [low, high] that must be present.
    double RequiredNumber(const char* key, double low, double high) const;
    int Integer(const char* key, int fallback, int low, int high) const;
    std::string Text(const char* key, const std::string& fallback) const;
    /// The object under `key` (an empty object when missing).
    RecipeReader Child(const char* key) const;
    /// The array under `key`, which must be present and not empty.
    const nlohmann::json& Array(const char* key) const;
    const std::string& Where() const { return where_; }
    /// A RecipeError for `key` of this object.
    RecipeError Problem(const std::string& key, const std::string& what) const;

private:
    const nlohmann::json& object_;
    std::string where_;
};

}  // namespace engine
