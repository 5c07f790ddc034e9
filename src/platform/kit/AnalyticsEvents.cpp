/*
 * Turns a game event into one JSON line and hands it to AnalyticsLog, which checks consent;
 * parameters become an array, so their order and repeated names survive.
 */
#include "platform/kit/AnalyticsEvents.hpp"

#include "platform/kit/AnalyticsLog.hpp"

namespace engine {

void AnalyticsEvents::LogEvent(const std::string& name, int level, const Parameters& parameters) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [key, value] : parameters) list.push_back({{"name", key}, {"value", value}});
    AnalyticsLog::Append(
        {{"service", "events"}, {"name", name}, {"level", level}, {"parameters", list}});
}

}  // namespace engine
