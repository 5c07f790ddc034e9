#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/JsonFile.hpp"

namespace engine {

/// Designer tuning values by key, read from one JSON object file (`--tuning FILE` or
/// env PINFALL_TUNING). Every lookup carries the game's default, so an absent file or key
/// simply plays with the defaults. A value of the wrong type also falls back to the
/// default, with one warning naming the key. JSON null counts as an absent key.
class RemoteTuning {
public:
    /// Replaces the values with the object in this file. A file that is missing, a folder, not a
    /// regular file (a device, a pipe), larger than kMaxBytes, unreadable, malformed (numbers that
    /// overflow, nesting deeper than kMaxDepth included) or not an object logs one line naming it
    /// and gives the defaults. Never throws. Returns true when values were loaded.
    static bool Load(const std::string& path);
    /// Loads the file named by env PINFALL_TUNING, if set. Returns true when values were loaded.
    static bool LoadFromEnvironment();
    /// Replaces the values (tests). A non-object logs one error and clears.
    static void SetValuesForTest(const nlohmann::json& values);
    /// Forgets all values: every lookup gives its default.
    static void Clear();

    /// Integer value; a number outside int32 or with a fraction gives the default.
    static int GetInt(std::string_view key, int defaultValue);
    /// Integer value within [min, max]; outside it the default, with one warning naming the key
    /// and the value used.
    static int GetInt(std::string_view key, int defaultValue, int min, int max);
    static float GetFloat(std::string_view key, float defaultValue);
    /// A number as written, for amounts that a float would round (0.01 dollars).
    static double GetDouble(std::string_view key, double defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);
    /// Text value, or nothing when the key is absent. An object or array value is
    /// returned as its JSON text (designers may write a record inline or as a string).
    static std::optional<std::string> GetString(std::string_view key);
    static std::string GetString(std::string_view key, const std::string& defaultValue);
    /// A record written inline as an object or as the JSON text of one. Nothing when the key is
    /// absent, null or an empty text; a text that does not parse, or that is not an object,
    /// also gives nothing, with one warning naming the key.
    static std::optional<nlohmann::json> GetRecord(std::string_view key);
    /// For callers that find a value unusable (a record of the wrong shape): logs this warning
    /// once per key and loaded file, as the lookups do.
    static void WarnOnce(std::string_view key, const std::string& message);

    /// Tuning files are flat records; deeper nesting is refused rather than parsed.
    static constexpr int kMaxDepth = JsonFile::kMaxDepth;
    /// A tuning file is a few hundred bytes; anything past this is not one.
    static constexpr std::uintmax_t kMaxBytes = 1u << 20;
};

}  // namespace engine
