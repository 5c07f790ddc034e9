#pragma once

#include "ads/BoostCountdownView.hpp"

/// The multiplier lines' boost button: clears the lines when its clock runs out.
class MultiplyGatesView : public engine::ComponentBase<MultiplyGatesView, BoostCountdownView> {
protected:
    const char* TuningKey() const override { return "powerup_multiply_gates_delay"; }
    void EndOfBoost() override;
};
