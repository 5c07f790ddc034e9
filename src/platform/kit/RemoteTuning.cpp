/*
 * Holds one JSON object of tuning values behind a mutex and answers typed lookups from it. Loading
 * swaps in a whole new object and forgets which keys were warned about. A lookup finds its key
 * under the lock, checks the type and, for numbers, the range, and falls back with a warning when
 * the value does not fit. The mutex is not recursive, so code that holds it must use the Locked
 * helpers and not the public methods, which lock again.
 */
#include "platform/kit/RemoteTuning.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "platform/JsonFile.hpp"
#include "platform/Log.hpp"

namespace engine {
namespace {

using nlohmann::json;

// values stays a JSON object throughout: Load and SetValuesForTest check the type before they call
// Replace.
struct TuningState {
    std::mutex mutex;
    json values = json::object();
    // A lookup may run every frame: each bad key is reported once per loaded file.
    std::set<std::string, std::less<>> warnedKeys;
};

// Built on first use, so a lookup made during static initialization still finds it ready.
TuningState& State() {
    static TuningState state;
    return state;
}

// Values and warned keys change under one lock, so no lookup sees new values together with the old
// file's warnings.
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
    // Points into s.values, so it may be used only while the lock is held; a later Replace
    // destroys what it points to.
    return &*it;
}

/// Caller holds the lock.
void WarnOnceLocked(TuningState& s, std::string_view key, const std::string& message) {
    // insert tells whether the key was new, so one step both tests and records it. The key alone
    // counts: after one warning, a different complaint about the same key stays silent until the
    // next Replace.
    if (s.warnedKeys.insert(std::string(key)).second) Log::Warning(message);
}

// For example, GetInt("lives", 3) on a text value gives: Tuning value "lives" is a string, not a
// whole number; using 3.
std::string WrongType(std::string_view key, const json& value, std::string_view wanted,
                      const std::string& used = "the default") {
    return fmt::format("Tuning value \"{}\" is a {}, not {}; using {}", key, value.type_name(),
                       wanted, used);
}

/// The number under `key`, or nothing when it holds none: missing, or of another type (said once,
/// naming `defaultText`, the value played instead). The caller holds the state's lock.
std::optional<double> NumberLocked(TuningState& s, std::string_view key,
                                   const std::string& defaultText) {
    const json* value = Find(s, key);
    if (value == nullptr) return std::nullopt;
    if (!value->is_number()) {
        WarnOnceLocked(s, key, WrongType(key, *value, "a number", defaultText));
        return std::nullopt;
    }
    return value->get<double>();  // always finite: a number that overflows does not parse
}

}  // namespace

bool RemoteTuning::Load(const std::string& path) {
    // Emptied first, so every failure below leaves the defaults in play and not the values of an
    // earlier file.
    Replace(json::object());
    // Only a regular file of bounded size is read: a device never ends and a pipe may never
    // be written.
    std::string problem;
    const auto text = JsonFile::ReadText(path, problem, kMaxBytes);
    if (!text) {
        const std::string line =
            fmt::format("Tuning file {} {}; playing with the defaults", path, problem);
        // Compares with the exact wording JsonFile puts in problem: if the two drift apart, a
        // missing file is logged as an error and no longer as a warning.
        if (problem == "does not exist")
            Log::Warning(line);
        else
            Log::Error(line);
        return false;
    }
    std::string reason;
    std::optional<json> parsed = JsonFile::Parse(*text, reason);
    if (!parsed) {
        Log::Error(fmt::format("Tuning file {} is not valid JSON ({}); playing with the defaults",
                               path, reason));
        return false;
    }
    if (!parsed->is_object()) {
        Log::Error(fmt::format(
            "Tuning file {} holds a JSON {}, not an object of key -> value; playing with the "
            "defaults",
            path, parsed->type_name()));
        return false;
    }
    Replace(std::move(*parsed));
    return true;
}

bool RemoteTuning::LoadFromEnvironment() {
    const char* path = std::getenv("PINFALL_TUNING");
    // An empty variable counts as unset: nothing is logged, and values loaded earlier stay.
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

void RemoteTuning::Clear() { Replace(json::object()); }

int RemoteTuning::GetInt(std::string_view key, int defaultValue) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    const json* value = Find(s, key);
    if (value == nullptr) return defaultValue;
    if (!value->is_number()) {
        WarnOnceLocked(s, key,
                       WrongType(key, *value, "a whole number", std::to_string(defaultValue)));
        return defaultValue;
    }
    // A double holds every 32-bit integer exactly, so these limits are not rounded.
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    // The parser stores non-negative integers as unsigned, so 3000000000 is compared as uint64_t
    // with 2147483647, does not fit and goes on to the warning below.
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
        // 3.0 equals its truncation and gives 3; 2.5 does not, and 1e10 is whole but too large, so
        // both fall through to the warning. The range comes before the cast because casting a
        // double that is out of range is undefined.
        if (number == std::trunc(number) && number >= kMin && number <= kMax) {
            return static_cast<int>(number);
        }
    }
    WarnOnceLocked(
        s, key,
        fmt::format("Tuning value \"{}\" = {} is not a whole number that fits an int; using "
                    "{}",
                    key, value->dump(), defaultValue));
    return defaultValue;
}

float RemoteTuning::GetFloat(std::string_view key, float defaultValue) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    const auto wide = NumberLocked(s, key, fmt::format("{}", defaultValue));
    if (!wide) return defaultValue;
    // Narrowing a double beyond the float range is undefined: check before the cast.
    if (!(std::fabs(*wide) <= std::numeric_limits<float>::max())) {
        // 1e39 ends up here, as a float stops near 3.4e38. Find cannot give nullptr at this point:
        // NumberLocked found the key under the same lock.
        WarnOnceLocked(s, key,
                       fmt::format("Tuning value \"{}\" = {} does not fit a float; using {}", key,
                                   Find(s, key)->dump(), defaultValue));
        return defaultValue;
    }
    return static_cast<float>(*wide);
}

double RemoteTuning::GetDouble(std::string_view key, double defaultValue) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    return NumberLocked(s, key, fmt::format("{}", defaultValue)).value_or(defaultValue);
}

bool RemoteTuning::GetBool(std::string_view key, bool defaultValue) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    const json* value = Find(s, key);
    if (value == nullptr) return defaultValue;
    // Nothing is converted: 1 or the text "true" warns and gives the default.
    if (!value->is_boolean()) {
        WarnOnceLocked(s, key,
                       WrongType(key, *value, "true or false", defaultValue ? "true" : "false"));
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
    // Objects and arrays come back as JSON text, but numbers and booleans do not: 5 warns and
    // gives nothing.
    if (value->is_structured()) return value->dump();
    WarnOnceLocked(s, key, WrongType(key, *value, "a text"));
    return std::nullopt;
}

std::string RemoteTuning::GetString(std::string_view key, const std::string& defaultValue) {
    // An empty text is still a value and is returned as it is; only a key that is absent, null or
    // of the wrong type gives the default.
    return GetString(key).value_or(defaultValue);
}

int RemoteTuning::GetInt(std::string_view key, int defaultValue, int min, int max) {
    // This overload has released the lock by the time it returns, so WarnOnce below can take it
    // again.
    const int value = GetInt(key, defaultValue);
    // Both ends are included and nothing is clamped: with 1..10, a value of 10 passes while 11
    // gives the default, not 10.
    if (value >= min && value <= max) return value;
    WarnOnce(key, fmt::format("Tuning value \"{}\" = {} is outside {}..{}; using {}", key, value,
                              min, max, defaultValue));
    return defaultValue;
}

std::optional<json> RemoteTuning::GetRecord(std::string_view key) {
    // A text value is copied out under the lock and parsed after it is released, so parsing does
    // not hold up other lookups and WarnOnce can lock.
    json value;
    {
        TuningState& s = State();
        std::lock_guard lock(s.mutex);
        const json* found = Find(s, key);
        if (found == nullptr) return std::nullopt;
        // Returns a copy, which stays valid for the caller after the values are replaced.
        if (found->is_object()) return *found;
        if (!found->is_string()) {
            WarnOnceLocked(s, key, WrongType(key, *found, "a record"));
            return std::nullopt;
        }
        value = *found;
    }
    // Only a string gets this far, as get_ref needs: it throws on a value of another type.
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    std::string reason;
    std::optional<json> parsed = JsonFile::Parse(text, reason);
    if (!parsed) {
        WarnOnce(key, fmt::format("Tuning value \"{}\" is not valid JSON ({}); using the default",
                                  key, reason));
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        WarnOnce(key,
                 fmt::format("Tuning value \"{}\" holds a JSON {}, not a record; using the default",
                             key, parsed->type_name()));
        return std::nullopt;
    }
    return parsed;
}

void RemoteTuning::WarnOnce(std::string_view key, const std::string& message) {
    // Takes the lock itself, so it serves callers that do not hold it; inside a lookup,
    // WarnOnceLocked does the same work.
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    WarnOnceLocked(s, key, message);
}

}  // namespace engine
