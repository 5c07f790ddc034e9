/*
 * Landed adds payouts to the current burst and resets the quiet timer, while Update advances that
 * timer and fades the text once it passes the quiet time.
 */
#include "presentation/PayoutTally.hpp"

#include <algorithm>

#include "core/Money.hpp"
#include "platform/Scene.hpp"

std::string PayoutTally::Label(const BigInt& total, int count) {
    return "+" + FormatMoney(total) + " \u00d7" + std::to_string(count);
}

void PayoutTally::Landed(const BigInt& payout) {
    if (sinceLast_ >= quiet) {  // the last burst is over: this landing starts a new one
        total_ = 0;
        count_ = 0;
    }
    total_ += payout;
    ++count_;
    sinceLast_ = 0;
    if (!text) return;
    if (!colorKnown_) {
        color_ = text->color;
        colorKnown_ = true;
    }
    // The landing is already counted above, so the text includes the burst's first payouts once it
    // appears.
    if (count_ < minCount) return;
    text->text = Label(total_, count_);
    text->color = color_;
    text->gameObject().SetActive(true);
}

void PayoutTally::Update() {
    if (count_ == 0) return;
    sinceLast_ += scene().Clock().deltaTime;
    if (!text || !text->gameObject().ActiveSelf()) return;
    const float over = sinceLast_ - quiet;
    if (over <= 0) return;
    if (over >= fade) {
        text->gameObject().SetActive(false);
        return;
    }
    // With quiet 1.2 and fade 0.4, a tally 1.4 seconds after the last landing is at half its
    // remembered alpha.
    text->color.a = color_.a * (1 - std::clamp(over / std::max(fade, 0.001f), 0.0f, 1.0f));
}
