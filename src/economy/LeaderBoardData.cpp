/*
 * Reads the leaderboard's ranks from a JSON file and keeps the entries that pass a chain of
 * checks. Load turns the file into a JSON object and FromJson builds the list; a failure of the
 * whole document is logged and gives an empty result. A bad entry is logged and skipped, and
 * reading goes on with the next. The kept ranks have unique names and strictly rising thresholds,
 * in file order.
 */
#include "economy/LeaderBoardData.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "core/BigInt.hpp"
#include "foundation/Constants.hpp"
#include "platform/JsonFile.hpp"
#include "platform/Log.hpp"

namespace {

void LeaveOut(std::size_t index, const std::string& name, const std::string& why) {
    // The number logged is the entry's place in the file counted from 1, not its place among the
    // kept ranks.
    engine::Log::Error("Rank data: rank " + std::to_string(index + 1) +
                       (name.empty() ? "" : " \"" + name + "\"") + " is left out: " + why);
}

// A missing field and one that is not a string both come back empty, so the checks in FromJson
// refuse them without an exception.
std::string TextField(const nlohmann::json& rank, const char* key) {
    const auto it = rank.find(key);
    return it != rank.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

LeaderBoardData LeaderBoardData::Load(const std::filesystem::path& path) {
    std::string problem;
    const auto text = engine::JsonFile::ReadText(path, problem);
    if (!text) {
        engine::Log::Error(
            problem == "does not exist"
                ? "Rank data is missing at " + path.string() + "; the leaderboard has no ranks"
                : "Rank data " + path.string() + " " + problem + "; the leaderboard has no ranks");
        return {};
    }
    const auto json = engine::JsonFile::Parse(*text, problem);
    if (!json || !json->is_object()) {
        engine::Log::Error("Rank data at " + path.string() +
                           " is not a JSON object; the leaderboard has no ranks");
        return {};
    }
    return FromJson(*json);
}

LeaderBoardData LeaderBoardData::FromJson(const nlohmann::json& json) {
    LeaderBoardData data;
    const auto list = json.is_object() ? json.find("ranks") : json.end();
    if (!json.is_object() || list == json.end() || !list->is_array()) {
        engine::Log::Error("Rank data has no list of ranks; the leaderboard has no ranks");
        return data;
    }
    const auto& reserved = Misc::Constants::StoredKeys();
    std::set<std::string> names;
    BigInt previous;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& rank = (*list)[i];
        if (!rank.is_object()) {
            LeaveOut(i, "", "it is not a record");
            continue;
        }
        LeaderBoardRankData entry{TextField(rank, "rankName"), TextField(rank, "rankDesc"),
                                  TextField(rank, "addValue")};
        BigInt threshold;
        // Counts kept ranks, not entries read, so a refused entry does not use up a place.
        if (static_cast<int>(data.ranks.size()) >= kMaxRanks) {
            LeaveOut(i, entry.rankName, "only five ranks have players");
        } else if (entry.rankName.empty()) {
            LeaveOut(i, entry.rankName, "it has no name");
        } else if (std::find(reserved.begin(), reserved.end(), entry.rankName) != reserved.end()) {
            LeaveOut(i, entry.rankName, "its name is the key of another stored setting");
        } else if (names.count(entry.rankName)) {
            LeaveOut(i, entry.rankName, "another rank has that name");
        } else if (!BigInt::TryParse(entry.addValue, threshold) ||
                   threshold.ToString() != entry.addValue || threshold < 0) {
            // The amount must print back as the very text it was read from, so "0100", which
            // prints as "100", is refused.
            LeaveOut(i, entry.rankName,
                     "its threshold \"" + entry.addValue + "\" is not a plain decimal amount");
        } else if (!data.ranks.empty() && threshold <= previous) {
            LeaveOut(i, entry.rankName,
                     "its threshold " + entry.addValue + " is not above the rank before it");
        } else {
            names.insert(entry.rankName);
            // Moves on only for a kept rank. Thresholds 100, 50, 80, 200 keep 100 and 200, as 80
            // is still measured against 100.
            previous = threshold;
            // Must come last: the move empties `entry`, whose name was copied into `names` above.
            data.ranks.push_back(std::move(entry));
        }
    }
    return data;
}
