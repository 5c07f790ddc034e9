#pragma once

#include "ads/BoostCountdownView.hpp"

/// The no-risk zone's boost button: ends the zone when its clock runs out.
class NoRiskZoneView : public engine::ComponentBase<NoRiskZoneView, BoostCountdownView> {
protected:
    const char* TuningKey() const override { return "powerup_no_risk_zone_delay"; }
    void EndOfBoost() override;
};
