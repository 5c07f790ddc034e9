#pragma once

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

namespace engine {

/// The file both analytics services write: one JSON line per event, appended to
/// analytics.jsonl in the data folder. Nothing is written while the player's consent says no;
/// the consent is asked at every event, so a change of mind counts from the next event on.
class AnalyticsLog {
public:
    /// Appends one event line (keys in the order given). Dropped without consent. A file that
    /// cannot be written (a folder, a full disk) is said in one line until one is written again.
    static void Append(const nlohmann::ordered_json& line);
    /// The player's choice, asked on every event; unset: collection allowed.
    static void SetConsent(std::function<bool()> consent);
    static bool Consented();
    static std::filesystem::path Path();
    /// Past this size the file is kept as analytics.jsonl.1 and a new one begins.
    static constexpr uintmax_t kFileBytes = 512 * 1024;
};

}  // namespace engine
