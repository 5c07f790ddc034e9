/*
 * Works out a board's long-run figures from its records instead of by random sampling. DealChances
 * gives each record its probability for one drop, and ReturnOf and OddsOf sum payouts weighted by
 * it. The landing and boost figures also need `slotOf`, `trapsOf` and `traps`, which FromTable
 * leaves at their empty defaults; until those are filled, jackpot and golden equal the base
 * return.
 */
#include "tools/BalanceMath.hpp"

#include <algorithm>
#include <cmath>

#include "tools/FastSimulation.hpp"

namespace tools {

BalanceBoard BalanceBoard::FromTable(XType risk, int slots, const std::vector<float>& row,
                                     const SimulatedTable& table) {
    BalanceBoard board;
    board.risk = risk;
    board.slots = slots;
    board.row = row;
    for (size_t i = 0; i < table.Records().size(); ++i) {
        board.starts.push_back(table.Records()[i].spawnXPosition);
        board.recorded.push_back(table.Records()[i].targetXBox);
        board.paid.push_back(static_cast<double>(table.Factors()[i]) / 10000.0);
    }
    board.slotOf.assign(board.recorded.size(), -1);
    board.trapsOf.assign(board.recorded.size(), 0);
    return board;
}

double ChanceAtOrBelow(int percent) {
    if (percent >= 100) return 1.0;
    if (percent < 0) return 0.0;
    // The count is scaled to 2^32, so the division brings it to 0..1.
    return static_cast<double>(FastSimulation::ChanceAtOrBelow(static_cast<float>(percent))) /
           4294967296.0;
}

std::vector<double> DealChances(const std::vector<float>& recorded, int percentage,
                                const GameDifficulty& difficulty) {
    const double win = ChanceAtOrBelow(percentage);
    const double high = ChanceAtOrBelow(difficulty.DropPercentage);
    // The outcome rule's kinds, as the spawner tells them apart.
    auto kindOf = [&](float m) { return m >= difficulty.XValue ? 2 : m >= 1 ? 1 : 0; };
    const double chance[3] = {1 - win, win * (1 - high), win * high};
    double count[3] = {0, 0, 0};
    for (float m : recorded) count[kindOf(m)] += 1;
    std::vector<double> deal;
    deal.reserve(recorded.size());
    // With win 0.4 and high 0.25 the kinds get 0.6, 0.3 and 0.1; three records of the losing kind
    // then take 0.2 each. The divisor is at least 1, since the record itself was counted.
    for (float m : recorded) deal.push_back(chance[kindOf(m)] / count[kindOf(m)]);
    return deal;
}

double ReturnOf(const BalanceBoard& board, int percentage, const GameDifficulty& difficulty) {
    const std::vector<double> deal = DealChances(board.recorded, percentage, difficulty);
    double sum = 0;
    for (size_t i = 0; i < deal.size(); ++i) sum += deal[i] * board.paid[i];
    return sum;
}

BoardOdds OddsOf(const BalanceBoard& board, int percentage, const GameDifficulty& difficulty) {
    BoardOdds odds;
    const std::vector<double> deal = DealChances(board.recorded, percentage, difficulty);
    const int slots = static_cast<int>(board.row.size());
    odds.landing.assign(static_cast<size_t>(std::max(slots, 0)), 0.0);
    const float top =
        board.row.empty() ? 0.0f : *std::max_element(board.row.begin(), board.row.end());
    const double topPaid = static_cast<double>(top);
    double dealt = 0, square = 0, jackpotGain = 0, goldenGain = 0;
    for (size_t i = 0; i < deal.size(); ++i) {
        const double w = deal[i], paid = board.paid[i];
        dealt += w;
        odds.base += w * paid;
        square += w * paid * paid;
        odds.noRisk += w * (board.recorded[i] < 1 ? 1.0 : paid);
        if (board.recorded[i] >= 1) odds.hitRate += w;
        const int slot = board.slotOf[i];
        if (slot >= 0 && slot < slots) {
            odds.landing[slot] += w;
            // Any active slot but the last may be the jackpot; landing in it pays the top.
            if (slot < slots - 1) jackpotGain += w * (topPaid - paid);
        }
        // The golden trap is among those touched with chance trapsOf / traps, and adds four
        // payouts to the one already in the base. Touching 2 of 8 traps gains paid * 4 * 2 / 8,
        // one extra payout on average.
        if (board.traps > 0) goldenGain += w * paid * 4.0 * board.trapsOf[i] / board.traps;
    }
    odds.noBall = std::max(0.0, 1.0 - dealt);
    // Averages over the slots that may be the jackpot: on 9 slots each of the 8 has a chance of
    // 1/8.
    odds.jackpot = odds.base + (slots > 1 ? jackpotGain / (slots - 1) : 0.0);
    odds.golden = odds.base + goldenGain;
    // Rounding can push the variance slightly below 0 when payouts barely differ, and the root
    // would then be NaN.
    odds.deviation = std::sqrt(std::max(0.0, square - odds.base * odds.base));
    return odds;
}

}  // namespace tools
