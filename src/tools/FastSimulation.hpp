#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/BigInt.hpp"
#include "core/GameDifficulty.hpp"
#include "tools/SimulatedTable.hpp"

namespace tools {

/// One risk level played by the fast simulator.
struct FastLevel {
    BigInt balance;
    int ranOutAt = 0;         // the drop that found the balance empty; 0 when every drop was played
    std::vector<long> dealt;  // by record index of the table
};

/// The simulator's drops without its per-drop shuffle: each drop draws its kind with the same
/// chances as the game's outcome rule and then one of that kind's records with equal chances,
/// which is what the first record of a fresh shuffle is. The stakes, the all-in drop and the
/// payouts (stake x factor / 10000, truncated) are exact integers. The results follow the same
/// distribution as the faithful simulator's, not the same draws: `seed` makes a run repeat.
class FastSimulation {
public:
    /// Why `table` cannot be played fast (a multiplier below 0 or above 214748), or nothing.
    static std::optional<std::string> Problem(const SimulatedTable& table);

    static FastLevel Run(const SimulatedTable& table, int percentage,
                         const GameDifficulty& difficulty, int64_t startBalance, int64_t stake,
                         int64_t drops, uint64_t seed);

    /// How many of the 2^32 outputs of a 32-bit draw give `Random::Range(0, 100)` at or below
    /// `percent`: the chance of "r <= percent" in 2^32ths.
    static uint64_t ChanceAtOrBelow(float percent);
};

}  // namespace tools
