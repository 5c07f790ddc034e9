#pragma once

#include <string>

#include "core/BigInt.hpp"
#include "platform/ui/Text.hpp"

/// The running total of a burst of payouts, beside the balance: "+12,340 ×37" while landings
/// come close together, so a player reads what a storm paid at a glance even when its single
/// payout texts fly too fast to read. A burst ends after a quiet moment with no landing: the
/// tally stays a little longer, fades and starts again from nothing with the next landing.
class PayoutTally : public engine::ComponentBase<PayoutTally> {
public:
    engine::Text* text = nullptr;  // hidden while there is no burst to show
    float quiet = 1.2f;            // seconds without a landing that end a burst
    float fade = 0.4f;             // seconds the tally takes to fade once the burst ended
    int minCount = 2;              // a lone payout has its own text: the tally shows from here

    /// A landing paid `payout`.
    void Landed(const BigInt& payout);
    const BigInt& Total() const { return total_; }
    int Count() const { return count_; }
    /// The tally's text for a total and a count ("+12,340 ×37").
    static std::string Label(const BigInt& total, int count);

    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapRef(text, map); }

private:
    BigInt total_{0};
    int count_ = 0;
    float sinceLast_ = 0;
    engine::Color color_;
    bool colorKnown_ = false;
};
