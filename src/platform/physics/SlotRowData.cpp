#include "platform/physics/SlotRowData.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/Log.hpp"

namespace engine {
namespace {

using nlohmann::json;

Rgba ReadColour(const json& j) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("a colour must be [r, g, b, a]");
    return {static_cast<float>(j[0].get<double>()), static_cast<float>(j[1].get<double>()),
            static_cast<float>(j[2].get<double>()), static_cast<float>(j[3].get<double>())};
}

std::vector<float> ReadFloats(const json& j, size_t count, const std::string& what) {
    std::vector<float> values;
    for (const json& v : j) values.push_back(static_cast<float>(v.get<double>()));
    if (values.size() != count) {
        throw std::runtime_error(
            fmt::format("{} holds {} values, not {}", what, values.size(), count));
    }
    return values;
}

SlotRowData Read(const json& root) {
    SlotRowData data;
    const json& difficulty = root.at("defaultGameDifficulty");
    data.xValue = static_cast<float>(difficulty.at("XValue").get<double>());
    data.dropPercentage = difficulty.at("DropPercentage").get<int>();
    const json& balls = root.at("ballColors");
    data.green = ReadColour(balls.at("green"));
    data.yellow = ReadColour(balls.at("yellow"));
    data.red = ReadColour(balls.at("red"));
    data.gold = ReadColour(balls.at("gold"));
    for (int n = SlotCounts::kMin; n <= SlotCounts::kMax; ++n) {
        const json& entry = root.at("counts").at(std::to_string(n));
        SlotCountValues& values = data.counts[SlotCounts::Index(n)];
        for (const json& c : entry.at("colors")) values.colors.push_back(ReadColour(c));
        if (values.colors.size() != static_cast<size_t>(n)) {
            throw std::runtime_error(
                fmt::format("colors of {} slots holds {} colours", n, values.colors.size()));
        }
        const auto count = static_cast<size_t>(n);
        values.pitch = ReadFloats(entry.at("pitch"), count, fmt::format("pitch of {} slots", n));
        values.low = ReadFloats(entry.at("low"), count, fmt::format("low of {} slots", n));
        values.mid = ReadFloats(entry.at("mid"), count, fmt::format("mid of {} slots", n));
        values.high = ReadFloats(entry.at("high"), count, fmt::format("high of {} slots", n));
    }
    return data;
}

}  // namespace

std::optional<SlotRowData> SlotRowData::Parse(const std::string& text, const std::string& source) {
    try {
        return Read(json::parse(text));
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Slot data {} is unusable: {}", source, e.what()));
        return std::nullopt;
    }
}

std::optional<SlotRowData> SlotRowData::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(fmt::format("Slot data {} is missing", path));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

std::string SlotRowData::DefaultPath() {
    return std::string(PINFALL_SOURCE_ASSETS) + "/board/slots.json";
}

const SlotCountValues& SlotRowData::For(int slotCount) const {
    return counts[std::clamp(slotCount, SlotCounts::kMin, SlotCounts::kMax) - SlotCounts::kMin];
}

}  // namespace engine
