#pragma once

#include <string>

/// One rank (league) of the leaderboard, as the rank data gives it.
struct LeaderBoardRankData {
    /// Title of the screen and of the rank-up popup; also the stored key of the rank's popup flag.
    std::string rankName;
    /// The line under the title.
    std::string rankDesc;
    /// Decimal text of a balance: the rank covers balances below it.
    std::string addValue;
};
