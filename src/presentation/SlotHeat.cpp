/*
 * LateUpdate recolours the row's active, non-jackpot slots. No-risk slots take the row's colour,
 * and the others a heat colour cached by position, which HeatColor recomputes when the slot's
 * value or the ramp changes.
 */
#include "presentation/SlotHeat.hpp"

#include <algorithm>
#include <cmath>

#include "core/XButton.hpp"
#include "core/XButtonController.hpp"

engine::Color SlotHeat::HeatColor(float multiplier, const Ramp& ramp) {
    if (ramp.empty()) return {1, 1, 1, 1};
    // Written as a negated comparison because NaN fails every comparison and so lands here.
    if (!(multiplier > ramp.front().first)) return ramp.front().second;  // NaN too
    for (std::size_t i = 1; i < ramp.size(); ++i) {
        const auto& [hi, to] = ramp[i];
        if (multiplier > hi) continue;
        const auto& [lo, from] = ramp[i - 1];
        // The floor keeps the logarithm finite for a stop at 0. Between stops 1 and 4, a
        // multiplier of 2 gives t = 0.5, an even blend.
        const float span = std::log(std::max(hi, 1e-6f)) - std::log(std::max(lo, 1e-6f));
        const float t =
            span > 0 ? (std::log(multiplier) - std::log(std::max(lo, 1e-6f))) / span : 1.0f;
        auto mix = [t](float a, float b) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); };
        return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
    }
    return ramp.back().second;
}

void SlotHeat::LateUpdate() {
    if (!row) return;
    // A changed ramp makes every cached colour stale, even where the multiplier stayed the same.
    if (shownRamp_ != ramp) {
        shownRamp_ = ramp;
        shown_.clear();
    }
    if (shown_.size() < row->xButtons.size()) shown_.resize(row->xButtons.size());
    for (std::size_t i = 0; i < row->xButtons.size(); ++i) {
        XButton* slot = row->xButtons[i];
        if (!slot || !slot->renderer || slot->IsJackPot() || !slot->gameObject().ActiveSelf())
            continue;
        // The slots the no-risk zone lifted to 1 show the zone, not the heat of 1x.
        if (slot->noRiskLifted && row->noRiskColor.a > 0) {
            slot->renderer->color = row->noRiskColor;
            continue;
        }
        Shown& shown = shown_[i];
        if (!shown.known || shown.multiplier != slot->xValue) {
            shown = {slot->xValue, HeatColor(slot->xValue, ramp), true};
        }
        slot->renderer->color = shown.color;
    }
}
