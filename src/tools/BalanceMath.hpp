#pragma once

#include <vector>

#include "core/GameDifficulty.hpp"
#include "core/XType.hpp"
#include "tools/SimulatedTable.hpp"

namespace tools {

/// One board (a risk level on a slot count) as the game deals it: the records it keeps of the
/// table and what each of them does on the board, found by dropping it with the game's physics.
struct BalanceBoard {
    XType risk = XType::low;
    int slots = 9;
    std::vector<float> row;       // slot index -> the row's multiplier at this risk
    std::vector<float> starts;    // per kept record: its start x
    std::vector<double> paid;     // per kept record: payout per unit staked (fixed point, exact)
    std::vector<float> recorded;  // per kept record: the multiplier it was recorded with
    std::vector<int> slotOf;      // per kept record: the slot it lands in (-1: none)
    std::vector<int> trapsOf;     // per kept record: distinct traps it touches before landing
    int traps = 0;                // traps shown on this board (the golden ball picks one of them)

    /// The records of `table` with no board facts yet (every record in no slot, touching no trap).
    static BalanceBoard FromTable(XType risk, int slots, const std::vector<float>& row,
                                  const SimulatedTable& table);
};

/// The chance that the game's draw of 0..100 comes out at or below `percent` (the draw's exact
/// distribution: a whole percent is p/100 plus a hair).
double ChanceAtOrBelow(int percent);

/// The chance of each kept record being dealt on one drop under the outcome rule: the kind's
/// chance shared equally by the kind's records (a shuffled table deals its kinds evenly in the
/// long run). A kind without records drops no ball: its chance pays nothing.
std::vector<double> DealChances(const std::vector<float>& recorded, int percentage,
                                const GameDifficulty& difficulty);

/// The long-run figures of one board under one tuning, per unit staked.
struct BoardOdds {
    double base = 0;              // return per drop without boosts
    double noRisk = 0;            // with the no-risk zone: every multiplier below 1 pays 1
    double golden = 0;            // with one golden trap, any of the shown traps alike
    double jackpot = 0;           // with the jackpot on any slot it may take, alike
    double deviation = 0;         // standard deviation of one drop's payout per unit staked
    double hitRate = 0;           // share of drops that pay at least the stake back
    double noBall = 0;            // share of drops that find no record of their kind
    std::vector<double> landing;  // slot -> share of drops landing there
};

/// Closed forms of one board: the game's outcome rule over the kept records and where each
/// lands. The jackpot takes any active slot but the last (never the leftmost) and pays the
/// row's top multiplier; a golden trap makes a ball that touches it worth five times as much.
BoardOdds OddsOf(const BalanceBoard& board, int percentage, const GameDifficulty& difficulty);

/// The base return alone, fast: what the solver searches over.
double ReturnOf(const BalanceBoard& board, int percentage, const GameDifficulty& difficulty);

}  // namespace tools
