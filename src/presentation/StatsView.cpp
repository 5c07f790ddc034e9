/*
 * Passes drops and landings on to the statistics and marks the view dirty; LateUpdate does the
 * redraw, so several landings in one frame cost a single one. The chip strip is refreshed on each
 * redraw, the figures only while the panel is open, which is why Toggle has to mark the view dirty
 * as well.
 */
#include "presentation/StatsView.hpp"

#include <bit>

#include "core/Money.hpp"
#include "core/XButton.hpp"

void StatsView::Dropped(const BigInt& bet) {
    stats.Dropped(bet);
    dirty_ = true;
}

void StatsView::Landed(const BigInt& payout, float multiplier) {
    stats.Landed(payout, multiplier);
    dirty_ = true;
}

void StatsView::Toggle() {
    if (!panel) return;
    panel->SetActive(!panel->ActiveSelf());
    dirty_ = true;
}

void StatsView::LateUpdate() {
    if (dirty_) Redraw();
}

void StatsView::Redraw() {
    dirty_ = false;
    const auto& recent = stats.Recent();
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const bool shown = i < recent.size();
        if (chips[i]) {
            chips[i]->gameObject().SetActive(shown);
            if (shown) chips[i]->color = SlotHeat::HeatColor(recent[i], ramp);
        }
        if (shown && i < chipTexts.size() && chipTexts[i]) {
            if (chipLabels_.size() <= i) chipLabels_.resize(i + 1);
            const uint32_t bits = std::bit_cast<uint32_t>(recent[i]);
            // `written` starts false, so a first label is written even for 0.0f, whose bits equal
            // the default 0.
            if (!chipLabels_[i].written || chipLabels_[i].bits != bits) {
                chipTexts[i]->text = MultiplierLabel(recent[i]);
                chipLabels_[i] = {true, bits};
            }
        }
    }
    if (!Open()) return;
    if (drops) drops->text = std::to_string(stats.Drops());
    if (staked) staked->text = FormatMoney(stats.Staked());
    if (paid) paid->text = FormatMoney(stats.Paid());
    if (biggest) biggest->text = FormatMoney(stats.Biggest());
    if (profit) {
        const BigInt p = stats.Profit();
        const bool down = p < 0;
        // A loss is negated before formatting, so the sign is written once; zero reads as "+".
        profit->text = (down ? "-" : "+") + FormatMoney(down ? -p : p);
        profit->color = down ? profitDown : profitUp;
    }
}
