/*
 * Turns the slot row's JSON text into a SlotRowData whose fields have been checked. Load reads the
 * file and hands its text to Parse, which logs whatever problem TryParse reports; TryParse parses
 * the JSON and lets Read walk it. Read has no error returns of its own: a FieldError thrown on the
 * way ends it, so a partly filled object never reaches the caller.
 */
#include "platform/physics/SlotRowData.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/JsonCheck.hpp"
#include "platform/JsonFile.hpp"
#include "platform/Log.hpp"

namespace engine {
namespace {

using nlohmann::json;
namespace check = json_check;

Rgba ReadColour(const json& j, const std::string& at) {
    const auto c = check::Colour(j, at);
    return {c[0], c[1], c[2], c[3]};
}

std::vector<float> ReadFloats(const json& list, const std::string& at, size_t count, double low,
                              double high) {
    std::vector<float> values;
    // The check sits in the loop condition, so it runs before list[i] is first read, even for an
    // empty list.
    for (size_t i = 0; i < check::List(list, at, count).size(); ++i)
        values.push_back(
            static_cast<float>(check::Number(list[i], check::Element(at, i), low, high)));
    return values;
}

SlotRowData Read(const json& root) {
    SlotRowData data;
    const json& difficulty = check::Required(root, "", "defaultGameDifficulty");
    data.xValue = static_cast<float>(
        check::Number(check::Required(difficulty, "defaultGameDifficulty", "XValue"),
                      "defaultGameDifficulty.XValue", 1.0, SlotRowData::kMaxMultiplier));
    data.dropPercentage =
        check::Whole(check::Required(difficulty, "defaultGameDifficulty", "DropPercentage"),
                     "defaultGameDifficulty.DropPercentage", 0, 100);
    const json& balls = check::Required(root, "", "ballColors");
    data.green = ReadColour(check::Required(balls, "ballColors", "green"), "ballColors.green");
    data.yellow = ReadColour(check::Required(balls, "ballColors", "yellow"), "ballColors.yellow");
    data.red = ReadColour(check::Required(balls, "ballColors", "red"), "ballColors.red");
    data.gold = ReadColour(check::Required(balls, "ballColors", "gold"), "ballColors.gold");
    const json& counts = check::Required(root, "", "counts");
    // Each slot count is looked up by its decimal key and stored by its place: "9" fills counts[0]
    // and "15" fills counts[6].
    for (int n = SlotCounts::kMin; n <= SlotCounts::kMax; ++n) {
        const std::string at = check::Member("counts", std::to_string(n));
        const json& entry = check::Required(counts, "counts", std::to_string(n));
        SlotCountValues& values = data.counts[SlotCounts::Index(n)];
        const auto count = static_cast<size_t>(n);
        const json& colors =
            check::List(check::Required(entry, at, "colors"), check::Member(at, "colors"), count);
        for (size_t i = 0; i < colors.size(); ++i)
            values.colors.push_back(
                ReadColour(colors[i], check::Element(check::Member(at, "colors"), i)));
        values.pitch = ReadFloats(check::Required(entry, at, "pitch"), check::Member(at, "pitch"),
                                  count, SlotRowData::kLowestPitch, SlotRowData::kHighestPitch);
        // A multiplier below 0 would take money from a balance that may already be empty.
        for (auto [key, list] : {std::pair{"low", &values.low}, std::pair{"mid", &values.mid},
                                 std::pair{"high", &values.high}})
            *list = ReadFloats(check::Required(entry, at, key), check::Member(at, key), count, 0.0,
                               SlotRowData::kMaxMultiplier);
    }
    return data;
}

}  // namespace

std::optional<SlotRowData> SlotRowData::Parse(const std::string& text, const std::string& source) {
    std::string problem;
    auto data = TryParse(text, problem);
    if (!data) Log::Error(fmt::format("Slot data {} is unusable: {}", source, problem));
    return data;
}

std::optional<SlotRowData> SlotRowData::TryParse(const std::string& text, std::string& problem) {
    const auto root = JsonFile::Parse(text, problem);
    if (!root) {
        // The parser's message is wrapped in a longer one; format reads `problem` before the
        // assignment replaces it.
        problem = fmt::format("not valid JSON ({})", problem);
        return std::nullopt;
    }
    try {
        // Only a FieldError becomes a `problem` text; other exceptions pass through to the caller.
        return Read(*root);
    } catch (const json_check::FieldError& e) {
        problem = e.what();
    }
    return std::nullopt;
}

std::optional<SlotRowData> SlotRowData::Load(const std::string& path) {
    std::string problem;
    const auto text = JsonFile::ReadText(path, problem);
    if (!text) {
        // Compares against the exact text ReadText gives for a missing file. Only the wording of
        // the log line depends on it, since both cases return nullopt.
        Log::Error(fmt::format("Slot data {} {}", path,
                               problem == "does not exist" ? "is missing" : problem));
        return std::nullopt;
    }
    return Parse(*text, path);
}

// Clamping keeps the index inside the array: 8 gives counts[0] and 20 gives counts[6]. The
// reference points into this object and lasts only as long as it does.
const SlotCountValues& SlotRowData::For(int slotCount) const {
    return counts[std::clamp(slotCount, SlotCounts::kMin, SlotCounts::kMax) - SlotCounts::kMin];
}

}  // namespace engine
