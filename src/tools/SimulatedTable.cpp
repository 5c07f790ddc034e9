#include "tools/SimulatedTable.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/Money.hpp"
#include "platform/Random.hpp"

namespace tools {
namespace {

// As ListClear sees starts: equal only when their bits are, with -0 and +0 one start.
uint32_t PositionKey(float x) { return x == 0.0f ? 0u : std::bit_cast<uint32_t>(x); }

// Payouts stay exact in 64 bits while stake x factor does: stakes are 32-bit, so factors up to
// 2^31 (multipliers up to about 214748); a larger factor is kept as "too large".
constexpr int64_t kLargestFactor = int64_t{1} << 31;

int64_t FactorOf(float multiplier) {
    static const BigInt kTenThousand(10000);
    const BigInt factor = MultiplyWithFixedPoint(kTenThousand, multiplier);
    if (factor > kLargestFactor || factor < -kLargestFactor)
        return std::numeric_limits<int64_t>::max();
    return std::stoll(factor.ToString());
}

}  // namespace

std::optional<SimulatedTable> SimulatedTable::FromText(std::string_view text,
                                                       const GameDifficulty& difficulty) {
    auto table = SaveBallSpawnAndBox::FromJson(text);
    if (!table) return std::nullopt;
    // ListClear first drops every start that occurs more than once; that part draws nothing.
    std::unordered_map<uint32_t, int> uses;
    for (const BallSave& save : table->BallSaves) ++uses[PositionKey(save.spawnXPosition)];
    SimulatedTable result;
    for (const BallSave& save : table->BallSaves)
        if (uses[PositionKey(save.spawnXPosition)] == 1) result.records_.push_back(save);
    for (size_t i = 0; i < result.records_.size(); ++i) {
        const float m = result.records_[i].targetXBox;
        result.factors_.push_back(FactorOf(m));
        const int index = static_cast<int>(i);
        // The outcome rule's kinds, as Spawner::SelectRecord tells them apart.
        if (m >= difficulty.XValue) result.high_.push_back(index);
        if (m >= 1 && m < difficulty.XValue) result.modest_.push_back(index);
        if (m < 1) result.losses_.push_back(index);
    }
    return result;
}

int SimulatedTable::ChooseFaithfully(float r1, float r2, int percentage,
                                     const GameDifficulty& difficulty,
                                     std::vector<int32_t>& keys) const {
    // The shuffle: one fresh generator per drop, one key per record (a stable sort by key).
    engine::Random31 generator;
    keys.resize(records_.size());
    for (int32_t& key : keys) key = generator.Next();
    // The first record of a kind after a stable sort by key: the smallest key, the earliest on a
    // tie.
    auto first = [&](const std::vector<int>& kind) {
        int best = -1;
        for (int i : kind)
            if (best < 0 || keys[i] < keys[best]) best = i;
        return best;
    };
    int chosen;
    if (r1 <= static_cast<float>(percentage))
        chosen =
            r2 <= static_cast<float>(difficulty.DropPercentage) ? first(high_) : first(modest_);
    else
        chosen = first(losses_);
    return chosen >= 0 ? chosen : first(modest_);
}

SaveBallSpawnAndBox SimulatedTable::Shuffled(const std::vector<int32_t>& keys) const {
    std::vector<int> order(records_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    SaveBallSpawnAndBox table;
    for (int i : order) table.BallSaves.push_back(records_[i]);
    return table;
}

}  // namespace tools
