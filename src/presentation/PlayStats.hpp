#pragma once

#include <deque>

#include "core/BigInt.hpp"

/// What the player did since the game started: drops, money staked and paid, the biggest
/// single payout, and the last multipliers hit (newest first). Kept in memory only.
class PlayStats {
public:
    explicit PlayStats(std::size_t recentCount = 8) : recentCount_(recentCount) {}

    void Dropped(const BigInt& bet);
    void Landed(const BigInt& payout, float multiplier);

    long Drops() const { return drops_; }
    const BigInt& Staked() const { return staked_; }
    const BigInt& Paid() const { return paid_; }
    const BigInt& Biggest() const { return biggest_; }
    /// Paid minus staked: negative while the player is behind.
    BigInt Profit() const { return paid_ - staked_; }
    const std::deque<float>& Recent() const { return recent_; }

private:
    std::size_t recentCount_;
    long drops_ = 0;
    BigInt staked_{0}, paid_{0}, biggest_{0};
    std::deque<float> recent_;
};
