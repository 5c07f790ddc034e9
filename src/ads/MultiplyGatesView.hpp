#pragma once

#include "ads/BoostCountdownView.hpp"

/// The multiplier lines' boost button: clears the lines when its clock runs out.
class MultiplyGatesView : public engine::ComponentBase<MultiplyGatesView, BoostCountdownView> {
protected:
    const engine::TuningKey& Tuning() const override { return engine::tuning::kMultiplyGatesDelay; }
    void EndOfBoost() override;
};
