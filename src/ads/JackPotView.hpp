#pragma once

#include "ads/BoostCountdownView.hpp"

/// The jackpot's boost button: ends the jackpot when its clock runs out.
class JackPotView : public engine::ComponentBase<JackPotView, BoostCountdownView> {
protected:
    const char* TuningKey() const override { return "powerup_jackpot_delay"; }
    void EndOfBoost() override;
};
