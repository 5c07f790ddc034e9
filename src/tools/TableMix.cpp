/*
 * Works out what a drop table returns per drop, and how many records each slot needs for a wanted
 * return. Multipliers are sorted by KindOf, summed per kind in KindSums, and Return weighs the
 * kinds' means by the win and high-win chances. MixTable fixes the loss and modest counts first,
 * then searches for the exponent that tilts the high slots, with more high records when the result
 * is still too far off.
 */
#include "tools/TableMix.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tools {

DropKind KindOf(float multiplier, const GameDifficulty& difficulty) {
    // With XValue at 1 or below no modest win is left: at 0.5, a multiplier of 0.7 is already
    // high.
    if (multiplier >= difficulty.XValue)
        return DropKind::high;  // a high win is checked first, as the game does
    if (multiplier >= 1.0f) return DropKind::modest;
    return DropKind::loss;
}

namespace {

using Kind = DropKind;

struct KindSums {
    double sum[3] = {0, 0, 0};
    double count[3] = {0, 0, 0};
    void Add(float multiplier, double n, const GameDifficulty& d) {
        const int k = static_cast<int>(KindOf(multiplier, d));
        sum[k] += multiplier * n;
        count[k] += n;
    }
    // Three records at 0.5 and one at 0.9 give 2.4 / 4 = 0.6; an empty kind gives 0 instead of
    // dividing by zero.
    double Mean(Kind k) const {
        const int i = static_cast<int>(k);
        return count[i] > 0 ? sum[i] / count[i] : 0.0;
    }
};

double Return(const KindSums& s, int percentage, const GameDifficulty& d) {
    const double win = std::clamp(percentage, 0, 100) / 100.0;
    const double high = std::clamp(d.DropPercentage, 0, 100) / 100.0;
    return (1 - win) * s.Mean(Kind::loss) +
           win * ((1 - high) * s.Mean(Kind::modest) + high * s.Mean(Kind::high));
}

}  // namespace

double ExpectedReturn(const std::vector<BallSave>& records, int percentage,
                      const GameDifficulty& difficulty) {
    KindSums sums;
    for (const BallSave& r : records) sums.Add(r.targetXBox, 1, difficulty);
    return Return(sums, percentage, difficulty);
}

double DealtReturn(const std::vector<BallSave>& tableInPlay, int percentage,
                   const GameDifficulty& difficulty) {
    // back() below needs at least one record.
    if (tableInPlay.empty()) return ExpectedReturn(tableInPlay, percentage, difficulty);
    const DropKind last = KindOf(tableInPlay.back().targetXBox, difficulty);
    int sameKind = 0;
    for (const BallSave& r : tableInPlay)
        sameKind += KindOf(r.targetXBox, difficulty) == last ? 1 : 0;
    // The count includes the last record itself, so 2 means its kind has another. With XValue 2, a
    // table of 0.5, 3, 5 leaves out the 5 and its high mean is 3, not 4.
    if (sameKind < 2) return ExpectedReturn(tableInPlay, percentage, difficulty);
    const std::vector<BallSave> dealt(tableInPlay.begin(), tableInPlay.end() - 1);
    return ExpectedReturn(dealt, percentage, difficulty);
}

double ExpectedReturn(const std::vector<int>& counts, const std::vector<float>& multipliers,
                      int percentage, const GameDifficulty& difficulty) {
    KindSums sums;
    for (size_t s = 0; s < counts.size() && s < multipliers.size(); ++s)
        sums.Add(multipliers[s], counts[s], difficulty);
    return Return(sums, percentage, difficulty);
}

TableMix MixTable(const MixRequest& request) {
    const size_t slots = std::min(request.natural.size(), request.multipliers.size());
    // The start value 0.0 keeps the sum in double; an int 0 would cut the fraction off at each
    // step.
    const double total =
        std::accumulate(request.natural.begin(), request.natural.begin() + slots, 0.0);
    TableMix mix;
    mix.counts.assign(slots, 0);
    std::vector<size_t> high;
    int naturalHigh = 0;
    for (size_t s = 0; s < slots; ++s) {
        // Any scale works: natural values 1, 2, 1 with 1200 records give 300, 600, 300. A total of
        // 0 spreads the records evenly.
        const double share = total > 0 ? request.natural[s] / total : 1.0 / slots;
        const int natural = static_cast<int>(std::lround(share * request.perTable));
        if (KindOf(request.multipliers[s], request.difficulty) == Kind::high) {
            high.push_back(s);
            naturalHigh += natural;
        } else {
            mix.counts[s] = std::max(request.minPerSlot, natural);
        }
    }

    // Rewrites the high slots' counts in `mix` on each call, so `mix` holds whatever the latest
    // call tried. At equal natural shares, multipliers 2 and 4 with a = 1 and size 90 get 60 and
    // 30 records.
    auto fill = [&](double a, int size) {
        double weights = 0;
        // The 1e-9 floor keeps `weights` above zero when no high slot has a natural share.
        for (size_t s : high)
            weights += std::max(request.natural[s], 1e-9) * std::pow(request.multipliers[s], -a);
        for (size_t s : high) {
            const double w =
                std::max(request.natural[s], 1e-9) * std::pow(request.multipliers[s], -a);
            mix.counts[s] = std::max(1, static_cast<int>(std::lround(size * w / weights)));
        }
        return ExpectedReturn(mix.counts, request.multipliers, request.percentage,
                              request.difficulty);
    };

    const double target = request.targetReturn;
    int size = std::max<int>(naturalHigh, static_cast<int>(high.size()) * request.minPerSlot);
    double bestA = 0, bestMiss = INFINITY;
    int bestSize = size;
    // Heavier weight on the big multipliers raises the return; a larger kind lets the rare slots
    // keep a small share while each still holds a record.
    while (!high.empty()) {
        double lo = -8, hi = 16;  // return falls as a grows
        for (int i = 0; i < 60; ++i) {
            const double mid = (lo + hi) / 2;
            (fill(mid, size) > target ? lo : hi) = mid;
        }
        // Rounded counts make the return move in jumps, and the two ends may sit on either side of
        // one, so both are tried.
        for (double a : {lo, hi}) {
            const double miss = std::abs(fill(a, size) - target);
            if (miss < bestMiss) bestMiss = miss, bestA = a, bestSize = size;
        }
        if (bestMiss <= 0.01 * target || size >= request.maxHighRecords) break;
        // The + 1 makes even a size of 0 or 1 grow; 10 becomes 16.
        size = std::min(request.maxHighRecords, size * 3 / 2 + 1);
    }
    // The search's last trial need not be the best one, so the best is filled in again to put its
    // counts back into `mix`.
    mix.expectedReturn = high.empty() ? ExpectedReturn(mix.counts, request.multipliers,
                                                       request.percentage, request.difficulty)
                                      : fill(bestA, bestSize);
    mix.reached = std::abs(mix.expectedReturn - target) <= 0.01 * target;
    return mix;
}

}  // namespace tools
