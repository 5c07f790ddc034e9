#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The kit's game events: a name, a level number and text parameters in order, written as
/// {"service":"events","name":...,"level":...,"parameters":[{"name":..,"value":..},...]}.
class AnalyticsEvents {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    static void LogEvent(const std::string& name, int level, const Parameters& parameters);
};

}  // namespace engine
