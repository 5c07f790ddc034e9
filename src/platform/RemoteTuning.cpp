/*
 * Keeps one set of key-to-value settings for the whole process, read from a JSON file, and answers
 * typed lookups with a fallback. Loading swaps in a complete new object under a mutex, and each
 * lookup holds the same mutex while it finds, checks and copies a value out. A missing or null key
 * gives the fallback silently; a value of the wrong type or size gives it with one warning. Bad
 * input is logged rather than thrown to the game, which then plays on its defaults.
 */
#include "platform/RemoteTuning.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/Log.hpp"

namespace engine {
namespace {

using nlohmann::json;

// The mutex guards both other members. The callers of Replace pass only JSON objects, so values
// stays an object, if an empty one.
struct TuningState {
    std::mutex mutex;
    json values = json::object();
    // A lookup may run every frame: each bad key is reported once per loaded file.
    std::set<std::string, std::less<>> warnedKeys;
};

TuningState& State() {
    static TuningState state;
    return state;
}

// Values and warnings change under one lock, so a key that was bad before is reported again if the
// new values have it wrong too.
void Replace(json values) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    s.values = std::move(values);
    s.warnedKeys.clear();
}

/// The value under key, or nullptr when absent or null. Caller holds the lock.
const json* Find(const TuningState& s, std::string_view key) {
    auto it = s.values.find(key);
    if (it == s.values.end() || it->is_null()) return nullptr;
    // Points into the stored object, so it is valid only until the caller releases the lock; a
    // later Replace would leave it dangling.
    return &*it;
}

/// Caller holds the lock.
void WarnOnce(TuningState& s, std::string_view key, const std::string& message) {
    if (s.warnedKeys.insert(std::string(key)).second) Log::Warning(message);
}

std::string WrongType(std::string_view key, const json& value, std::string_view wanted) {
    return fmt::format("Tuning value \"{}\" is a {}, not {}; using the default", key,
                       value.type_name(), wanted);
}

/// nlohmann prefixes its messages with an exception id the designer does not need.
std::string ParseReason(const json::parse_error& error) {
    std::string text = error.what();
    auto end = text.find("] ");
    return end == std::string::npos ? text : text.substr(end + 2);
}

}  // namespace

bool RemoteTuning::Load(const std::string& path) {
    // Clearing first means that each failed return below leaves the defaults in force, not the
    // values of an earlier file.
    Replace(json::object());
    std::error_code existsError;
    if (!std::filesystem::exists(path, existsError)) return false;

    std::ifstream file;
    if (std::filesystem::is_regular_file(path, existsError)) file.open(path, std::ios::binary);
    std::stringstream text;
    if (file) text << file.rdbuf();
    if (!file || file.bad()) {
        Log::Error(
            fmt::format("Tuning file {} could not be read; playing with the defaults", path));
        return false;
    }
    json parsed;
    try {
        // An empty file ends up in the catch as well, since empty text is not valid JSON.
        parsed = json::parse(text.str());
    } catch (const json::parse_error& error) {
        Log::Error(fmt::format("Tuning file {} is not valid JSON ({}); playing with the defaults",
                               path, ParseReason(error)));
        return false;
    }
    if (!parsed.is_object()) {
        Log::Error(fmt::format(
            "Tuning file {} holds a JSON {}, not an object of key -> value; playing with the "
            "defaults",
            path, parsed.type_name()));
        return false;
    }
    Replace(std::move(parsed));
    return true;
}

bool RemoteTuning::LoadFromEnvironment() {
    const char* path = std::getenv("PINFALL_TUNING");
    // Unset and empty both mean no tuning file; values already loaded stay as they are.
    if (path == nullptr || *path == '\0') return false;
    return Load(path);
}

void RemoteTuning::SetValuesForTest(const json& values) {
    if (!values.is_object()) {
        Log::Error(fmt::format("Tuning values must be a JSON object, not a {}; using the defaults",
                               values.type_name()));
        Replace(json::object());
        return;
    }
    Replace(values);
}

void RemoteTuning::Clear() {
    Replace(json::object());
}

int RemoteTuning::GetInt(std::string_view key, int defaultValue) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    const json* value = Find(s, key);
    if (value == nullptr) return defaultValue;
    if (!value->is_number()) {
        WarnOnce(s, key, WrongType(key, *value, "a whole number"));
        return defaultValue;
    }
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    // 3000000000 is stored as unsigned and exceeds the int maximum of 2147483647, so it falls
    // through to the warning.
    if (value->is_number_integer()) {
        // Both signed and unsigned JSON integers land here; compare without wrapping.
        bool fits = value->is_number_unsigned()
                        ? value->get<uint64_t>() <= static_cast<uint64_t>(kMax)
                        : value->get<int64_t>() >= static_cast<int64_t>(kMin) &&
                              value->get<int64_t>() <= static_cast<int64_t>(kMax);
        if (fits) return static_cast<int>(value->get<int64_t>());
    } else {
        // Designers may write 3.0 for 3; a fraction is a mistake, not something to round.
        double number = value->get<double>();
        // 1e3 is stored as a floating-point number and passes as 1000, while 2.5 differs from its
        // truncation 2 and is refused. The range test must come before the cast, which is
        // undefined for a double outside int.
        if (number == std::trunc(number) && number >= kMin && number <= kMax) {
            return static_cast<int>(number);
        }
    }
    WarnOnce(s, key,
             fmt::format("Tuning value \"{}\" = {} is not a whole number that fits an int; using "
                         "the default",
                         key, value->dump()));
    return defaultValue;
}

float RemoteTuning::GetFloat(std::string_view key, float defaultValue) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    const json* value = Find(s, key);
    if (value == nullptr) return defaultValue;
    if (!value->is_number()) {
        WarnOnce(s, key, WrongType(key, *value, "a number"));
        return defaultValue;
    }
    // Whole numbers are accepted too. 1e39 is a valid double but above the float maximum of about
    // 3.4e38, so it turns into infinity and is refused below.
    auto number = static_cast<float>(value->get<double>());
    if (!std::isfinite(number)) {
        WarnOnce(s, key,
                 fmt::format("Tuning value \"{}\" = {} does not fit a float; using the default",
                             key, value->dump()));
        return defaultValue;
    }
    return number;
}

bool RemoteTuning::GetBool(std::string_view key, bool defaultValue) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    const json* value = Find(s, key);
    if (value == nullptr) return defaultValue;
    // Nothing is converted: 0, 1 and "true" in quotes all give the default.
    if (!value->is_boolean()) {
        WarnOnce(s, key, WrongType(key, *value, "true or false"));
        return defaultValue;
    }
    return value->get<bool>();
}

std::optional<std::string> RemoteTuning::GetString(std::string_view key) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    const json* value = Find(s, key);
    if (value == nullptr) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    // An object or array comes back as compact JSON text for the caller to parse; numbers and
    // booleans are refused.
    if (value->is_structured()) return value->dump();
    WarnOnce(s, key, WrongType(key, *value, "a text"));
    return std::nullopt;
}

// Takes no lock itself, because the overload it calls locks the same non-recursive mutex. An empty
// text in the file counts as a value and does not give the default.
std::string RemoteTuning::GetString(std::string_view key, const std::string& defaultValue) {
    return GetString(key).value_or(defaultValue);
}

}  // namespace engine
