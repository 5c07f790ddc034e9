#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/BallSave.hpp"
#include "core/GameDifficulty.hpp"

namespace tools {

/// A table text read once for the simulator: the records the game keeps of it (starts that occur
/// once, in file order), with what each pays per 10000 staked, split by the kind of drop they
/// serve. Preparing and choosing from it gives the same record, for the same random stream, as
/// parsing, preparing and searching the whole table text for every drop.
class SimulatedTable {
public:
    /// Nothing when the text does not parse.
    static std::optional<SimulatedTable> FromText(std::string_view text,
                                                  const GameDifficulty& difficulty);

    const std::vector<BallSave>& Records() const { return records_; }
    /// `MultiplyWithFixedPoint(10000, multiplier)` of each record: a payout is stake x factor /
    /// 10000 (INT64_MAX for a factor above 2^31, which the fast mode refuses).
    const std::vector<int64_t>& Factors() const { return factors_; }
    /// Record indices of the losses (below 1), the modest wins (1 up to XValue) and the high wins.
    const std::vector<int>& Losses() const { return losses_; }
    const std::vector<int>& Modest() const { return modest_; }
    const std::vector<int>& High() const { return high_; }

    /// The game's choice for one drop with draws r1 and r2: the kind by the outcome rule (a
    /// modest win when the drawn kind is empty), then that kind's first record in the order of
    /// one fresh shuffle (a new `Random31`, one key per record, as `ListClear` draws them). The
    /// shuffle's keys stay in `keys`. -1 when neither kind has a record.
    int ChooseFaithfully(float r1, float r2, int percentage, const GameDifficulty& difficulty,
                         std::vector<int32_t>& keys) const;
    /// The table as `ListClear` leaves it after the shuffle whose keys are `keys`.
    SaveBallSpawnAndBox Shuffled(const std::vector<int32_t>& keys) const;

private:
    std::vector<BallSave> records_;
    std::vector<int64_t> factors_;
    std::vector<int> losses_, modest_, high_;
};

}  // namespace tools
