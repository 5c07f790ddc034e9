#pragma once

#include "ads/BoostCountdownView.hpp"

/// The jackpot's boost button: ends the jackpot when its clock runs out.
class JackPotView : public engine::ComponentBase<JackPotView, BoostCountdownView> {
protected:
    const engine::TuningKey& Tuning() const override { return engine::tuning::kJackpotDelay; }
    void EndOfBoost() override;
};
