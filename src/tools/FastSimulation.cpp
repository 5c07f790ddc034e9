/*
 * Plays a run of drops on one table with integer arithmetic. ChanceAtOrBelow turns each percentage
 * into a threshold on 32-bit draws once, before the loop, and Run then compares raw draws with it
 * instead of computing a float per drop. The balance is kept in 128 bits and becomes a BigInt only
 * at the end. Callers need to ask Problem first, because the payout's 64-bit product relies on its
 * limit on factors.
 */
#include "tools/FastSimulation.hpp"

#include <algorithm>
#include <limits>

namespace tools {
namespace {

// xoshiro256**, seeded through splitmix64: fast and plenty good for a drop's three draws.
class Generator {
public:
    // Mixing a stepped seed into each word gives even small seeds such as 0 or 1 a well-filled
    // state; a state of all zeros would yield zeros forever.
    explicit Generator(uint64_t seed) {
        for (uint64_t& word : s_) {
            seed += 0x9e3779b97f4a7c15ull;
            uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            word = z ^ (z >> 31);
        }
    }
    uint64_t Next() {
        const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = Rotl(s_[3], 45);
        return result;
    }

private:
    static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4];
};

// Random::Range(0, 100) of a 32-bit draw, computed as it does.
float RangeOf(uint32_t draw) {
    // Dividing by the largest draw, not by 2^32, makes both ends reachable: draw 0 gives 0 and
    // draw 4294967295 gives 100.
    constexpr double kTopValue = 4294967295.0;
    const double t = static_cast<double>(draw) / kTopValue;
    return std::clamp(static_cast<float>(100.0 * t), 0.0f, 100.0f);
}

BigInt ToBigInt(__int128 value) {
    const bool negative = value < 0;
    // Converted to unsigned before negating, since the lowest signed value has no positive
    // counterpart.
    unsigned __int128 magnitude =
        negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
    std::string digits;
    // Digits come out lowest first and zero still yields one: -120 is gathered as "021-" and
    // reversed.
    do {
        digits.push_back(static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return BigInt::Parse(digits);
}

}  // namespace

std::optional<std::string> FastSimulation::Problem(const SimulatedTable& table) {
    // Factors are in ten-thousandths, so 2^31 stands for a multiplier of about 214748.36.
    for (int64_t factor : table.Factors())
        if (factor < 0 || factor > (int64_t{1} << 31))
            return "the fast mode plays multipliers from 0 to 214748 only";
    return std::nullopt;
}

uint64_t FastSimulation::ChanceAtOrBelow(float percent) {
    // Range is monotonic in the draw: find the first draw above `percent`.
    uint64_t lo = 0, hi = uint64_t{1} << 32;
    while (lo < hi) {
        const uint64_t mid = (lo + hi) / 2;
        if (RangeOf(static_cast<uint32_t>(mid)) <= percent)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

FastLevel FastSimulation::Run(const SimulatedTable& table, int percentage,
                              const GameDifficulty& difficulty, int64_t startBalance, int64_t stake,
                              int64_t drops, uint64_t seed) {
    FastLevel level;
    level.dealt.assign(table.Records().size(), 0);
    const uint64_t win = ChanceAtOrBelow(static_cast<float>(percentage));
    const uint64_t high = ChanceAtOrBelow(static_cast<float>(difficulty.DropPercentage));
    // The kind a drop plays, with the game's fallback to a modest win when it is empty.
    const std::vector<int>* modest = &table.Modest();
    const std::vector<int>* highWins = table.High().empty() ? modest : &table.High();
    const std::vector<int>* smallWins = modest;
    const std::vector<int>* losses = table.Losses().empty() ? modest : &table.Losses();
    const std::vector<int64_t>& factors = table.Factors();
    long* dealt = level.dealt.data();

    Generator generator(seed);
    __int128 balance = startBalance;
    for (int64_t n = 1; n <= drops; ++n) {
        const uint64_t draws = generator.Next();
        // One 64-bit output supplies both draws, the upper half for win or loss and the lower for
        // the kind of win.
        const uint64_t r1 = draws >> 32, r2 = draws & 0xffffffffu;
        const std::vector<int>& kind = r1 < win ? (r2 < high ? *highWins : *smallWins) : *losses;
        int64_t staked;
        if (balance >= stake) {
            balance -= stake;
            staked = stake;
        } else if (balance != 0) {
            // A balance below the stake goes in whole: with 30 left and a stake of 100, 30 is
            // staked.
            staked = static_cast<int64_t>(balance);
            balance = 0;
        } else {
            level.ranOutAt =
                static_cast<int>(std::min<int64_t>(n, std::numeric_limits<int>::max()));
            break;
        }
        if (kind.empty()) continue;  // no record of the kind nor a modest win: the stake is lost
        // Scales a 32-bit draw to 0..size-1 without a division: with 10 records a draw of 2^31
        // picks index 5, and the largest draw picks 9.
        const uint64_t pick = ((generator.Next() >> 32) * kind.size()) >> 32;
        const int chosen = kind[pick];
        balance +=
            staked * factors[chosen] / 10000;  // below 2^62: a 32-bit stake by a factor up to 2^31
        ++dealt[chosen];
    }
    level.balance = ToBigInt(balance);
    return level;
}

}  // namespace tools
