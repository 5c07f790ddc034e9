#pragma once

#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/LeaderBoardRankData.hpp"

/// The leaderboard's ranks in ascending order of their thresholds; a rank's place in the list
/// is its rank index, which picks its players.
struct LeaderBoardData {
    /// Ranks that have their own generated players.
    static constexpr int kMaxRanks = 5;

    std::vector<LeaderBoardRankData> ranks;

    /// Reads the rank data file ({"ranks": [{"rankName", "rankDesc", "addValue"}, ...]}). A missing
    /// or broken file logs one line and gives no ranks.
    static LeaderBoardData Load(const std::filesystem::path& path);
    /// Checks every rank as it is read: a threshold that is not plain decimal text above the
    /// previous rank's, a missing, repeated or reserved name (a stored setting's key: the popup
    /// flag would overwrite it), or a rank past the fifth gets one log line and is left out.
    static LeaderBoardData FromJson(const nlohmann::json& json);
};
