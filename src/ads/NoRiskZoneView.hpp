#pragma once

#include "ads/BoostCountdownView.hpp"

/// The no-risk zone's boost button: ends the zone when its clock runs out.
class NoRiskZoneView : public engine::ComponentBase<NoRiskZoneView, BoostCountdownView> {
protected:
    const engine::TuningKey& Tuning() const override { return engine::tuning::kNoRiskZoneDelay; }
    void EndOfBoost() override;
};
