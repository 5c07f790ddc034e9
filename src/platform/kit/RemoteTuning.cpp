#include "platform/kit/RemoteTuning.hpp"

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
    return &*it;
}

/// Caller holds the lock.
void WarnOnceLocked(TuningState& s, std::string_view key, const std::string& message) {
    if (s.warnedKeys.insert(std::string(key)).second) Log::Warning(message);
}

std::string WrongType(std::string_view key, const json& value, std::string_view wanted,
                      const std::string& used = "the default") {
    return fmt::format("Tuning value \"{}\" is a {}, not {}; using {}", key, value.type_name(),
                       wanted, used);
}

/// nlohmann prefixes its messages with an exception id the designer does not need.
std::string ParseReason(const std::exception& error) {
    std::string text = error.what();
    auto end = text.find("] ");
    return end == std::string::npos ? text : text.substr(end + 2);
}

struct TooDeep : std::runtime_error {
    TooDeep()
        : std::runtime_error(fmt::format("nested deeper than {} levels", RemoteTuning::kMaxDepth)) {
    }
};

/// Parses a whole text. Every way the text can be wrong (syntax, a number that overflows a
/// double, runaway nesting, exhausted memory) comes back as a reason, never as an exception.
std::optional<json> ParseText(const std::string& text, std::string& reason) {
    const json::parser_callback_t depthGuard = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= RemoteTuning::kMaxDepth)
            throw TooDeep();
        return true;
    };
    try {
        return json::parse(text, depthGuard);
    } catch (const TooDeep& error) {
        reason = error.what();
    } catch (const json::exception& error) {
        reason = ParseReason(error);
    } catch (const std::exception& error) {
        reason = error.what();
    }
    return std::nullopt;
}

}  // namespace

bool RemoteTuning::Load(const std::string& path) {
    Replace(json::object());
    namespace fs = std::filesystem;
    std::error_code statusError;
    const fs::file_status status = fs::status(path, statusError);
    if (status.type() == fs::file_type::not_found) {
        Log::Warning(fmt::format("Tuning file {} does not exist; playing with the defaults", path));
        return false;
    }
    if (status.type() == fs::file_type::directory) {
        Log::Error(
            fmt::format("Tuning file {} is a folder, not a file; playing with the defaults", path));
        return false;
    }
    std::ifstream file;
    if (!statusError) file.open(path, std::ios::binary);
    std::stringstream text;
    if (file.is_open()) text << file.rdbuf();
    if (!file.is_open() || file.bad()) {
        Log::Error(
            fmt::format("Tuning file {} could not be read; playing with the defaults", path));
        return false;
    }
    std::string reason;
    std::optional<json> parsed = ParseText(text.str(), reason);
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
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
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
    const json* value = Find(s, key);
    if (value == nullptr) return defaultValue;
    if (!value->is_number()) {
        WarnOnceLocked(s, key, WrongType(key, *value, "a number", fmt::format("{}", defaultValue)));
        return defaultValue;
    }
    // Narrowing a double beyond the float range is undefined: check before the cast.
    const double wide = value->get<double>();
    if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) {
        WarnOnceLocked(s, key,
                       fmt::format("Tuning value \"{}\" = {} does not fit a float; using {}", key,
                                   value->dump(), defaultValue));
        return defaultValue;
    }
    return static_cast<float>(wide);
}

bool RemoteTuning::GetBool(std::string_view key, bool defaultValue) {
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    const json* value = Find(s, key);
    if (value == nullptr) return defaultValue;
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
    if (value->is_structured()) return value->dump();
    WarnOnceLocked(s, key, WrongType(key, *value, "a text"));
    return std::nullopt;
}

std::string RemoteTuning::GetString(std::string_view key, const std::string& defaultValue) {
    return GetString(key).value_or(defaultValue);
}

int RemoteTuning::GetInt(std::string_view key, int defaultValue, int min, int max) {
    const int value = GetInt(key, defaultValue);
    if (value >= min && value <= max) return value;
    WarnOnce(key, fmt::format("Tuning value \"{}\" = {} is outside {}..{}; using {}", key, value,
                              min, max, defaultValue));
    return defaultValue;
}

std::optional<json> RemoteTuning::GetRecord(std::string_view key) {
    json value;
    {
        TuningState& s = State();
        std::lock_guard lock(s.mutex);
        const json* found = Find(s, key);
        if (found == nullptr) return std::nullopt;
        if (found->is_object()) return *found;
        if (!found->is_string()) {
            WarnOnceLocked(s, key, WrongType(key, *found, "a record"));
            return std::nullopt;
        }
        value = *found;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    std::string reason;
    std::optional<json> parsed = ParseText(text, reason);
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
    TuningState& s = State();
    std::lock_guard lock(s.mutex);
    WarnOnceLocked(s, key, message);
}

}  // namespace engine
