/*
 * Keeps running sums of bets and payouts, and a list of recent multipliers trimmed from its oldest
 * end.
 */
#include "presentation/PlayStats.hpp"

void PlayStats::Dropped(const BigInt& bet) {
    ++drops_;
    staked_ = staked_ + bet;
}

void PlayStats::Landed(const BigInt& payout, float multiplier) {
    paid_ = paid_ + payout;
    if (payout > biggest_) biggest_ = payout;
    recent_.push_front(multiplier);
    while (recent_.size() > recentCount_) recent_.pop_back();
}
