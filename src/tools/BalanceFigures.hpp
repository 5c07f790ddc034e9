#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameDifficulty.hpp"
#include "tools/BalanceMath.hpp"

namespace tools {

/// A long-run return measured over sessions: their mean and its 95% confidence interval.
struct Interval {
    double mean = 0, low = 0, high = 0;
    int sessions = 0;  // sessions the figure comes from (0: not measured)
    long drops = 0;    // drops over all of them
    long balls = 0;    // balls that landed, extra balls included
    long offers = 0;   // automatic offers taken over all of them
    bool Measured() const { return sessions > 0; }
};

/// Mean and 95% interval (Student's t, cut at 0) of per-session returns, each over the same
/// stake.
Interval IntervalOf(const std::vector<double>& returns, long drops, long balls);

/// A session's balance after a number of drops, over many simulated sessions.
struct SessionSpread {
    double p1 = 0, p50 = 0, p99 = 0;  // percentiles of the balance at the end
    double ranDry = 0;                // share of sessions whose balance ran out
};

/// Sessions from `start` with `stake` a drop, each drop dealt by the closed form's chances and
/// paid exactly (stake x factor / 10000); below the stake a drop stakes what is left, as the
/// simulator does. `seed` makes it repeat.
SessionSpread SpreadOf(const BalanceBoard& board, int percentage, const GameDifficulty& difficulty,
                       int64_t start, int64_t stake, int drops, int runs, uint64_t seed);

/// Everything the balance report shows of one board.
struct BoardFigures {
    BalanceBoard board;
    int percentage = 0;
    BoardOdds odds;        // closed forms: base, no-risk, golden, jackpot, spread, landings
    Interval lines;        // multiplier lines kept on, measured with the game's physics
    Interval offers;       // every automatic boost offer taken, measured the same way
    SessionSpread spread;  // balance after the report's session length
};

/// The report: the tuning it was made under, how it was measured, and every board.
struct BalanceFigures {
    GameDifficulty difficulty;
    std::array<int, 3> chance{};
    int64_t start = 10000, stake = 50;
    int sessionDrops = 1000, sessionRuns = 2000;  // simulated sessions for the spread
    int physicsDrops = 0, physicsSessions = 0;    // per board and measured boost
    int offerDrops = 0;                           // drops of an offers session
    std::vector<BoardFigures> boards;
};

/// The terminal table: one line per board, returns with and without each boost.
std::string BalanceText(const BalanceFigures& figures);
/// The same figures as CSV, one figure a line: "risk,slots,figure,slot,multiplier,value,low,high"
/// (slot and multiplier for the landing shares, low and high for the measured intervals).
std::string BalanceCsv(const BalanceFigures& figures);

}  // namespace tools
