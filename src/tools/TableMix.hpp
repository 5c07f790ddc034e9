#pragma once

#include <vector>

#include "core/BallSave.hpp"
#include "core/GameDifficulty.hpp"

namespace tools {

/// The kind of drop a record serves: a loss (below 1), a modest win (1 up to XValue) or a
/// high win (XValue and up), as the game's outcome rule sorts them.
enum class DropKind { loss, modest, high };
DropKind KindOf(float multiplier, const GameDifficulty& difficulty);

/// What a designer asks of one table: the board's natural spread and the rules a drop is
/// steered by, and the return per drop the table should give.
struct MixRequest {
    std::vector<double> natural;     // share of free drops landing in each slot (any scale)
    std::vector<float> multipliers;  // slot index -> multiplier
    int percentage = 5;              // win chance of the risk level, in percent
    GameDifficulty difficulty{2.0f, 30};
    double targetReturn = 0.95;  // wanted return per drop (1 = the bet back)
    int perTable = 1200;         // records of the loss and modest kinds, in natural proportions
    int minPerSlot = 3;          // floor per slot of the loss and modest kinds
    int maxHighRecords = 4000;   // the high-win kind may grow to this many records
};

/// Records per slot for one table and the return per drop they give.
struct TableMix {
    std::vector<int> counts;
    double expectedReturn = 0;
    bool reached = false;  // within 1% of the target
};

/// The drop's kind decides its return; within a kind the game cycles through the records, so a
/// slot's share of its kind is its share of the records. Loss and modest records keep the board's
/// natural spread. High-win records are weighted by natural share x multiplier^-a, with `a`
/// found so the table returns the target (every high slot keeps at least one record, so even
/// the edge slots stay reachable).
TableMix MixTable(const MixRequest& request);

/// Return per drop of a table under the game's outcome rule: the win chance splits into high
/// and modest wins, each kind pays the mean multiplier of its records, and a kind without
/// records pays nothing (no ball is dropped, the bet is gone).
double ExpectedReturn(const std::vector<BallSave>& records, int percentage,
                      const GameDifficulty& difficulty);
double ExpectedReturn(const std::vector<int>& counts, const std::vector<float>& multipliers,
                      int percentage, const GameDifficulty& difficulty);

/// Return per drop of a table as the game holds it in play: the game moves each dealt record to
/// the next-to-last place, so the last record is never dealt while its kind has another one.
double DealtReturn(const std::vector<BallSave>& tableInPlay, int percentage,
                   const GameDifficulty& difficulty);

}  // namespace tools
