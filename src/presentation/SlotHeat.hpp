#pragma once

#include <utility>
#include <vector>

#include "platform/GameObject.hpp"

class XButtonController;

/// Colours every slot of the row by its multiplier on a heat ramp, so the same value has the
/// same colour on every board and risk (1.5x, 3x and 10x read apart at a glance). The jackpot
/// slot keeps its own colour, and the slots the no-risk zone lifts show the row's no-risk
/// colour. Drawing only: what a slot pays is untouched.
class SlotHeat : public engine::ComponentBase<SlotHeat> {
public:
    /// (multiplier, colour) stops in rising order; between two stops the colour is blended on
    /// a log scale of the multiplier. Below the first and above the last, those stops' colours.
    using Ramp = std::vector<std::pair<float, engine::Color>>;

    XButtonController* row = nullptr;
    Ramp ramp;

    void LateUpdate() override;
    static engine::Color HeatColor(float multiplier, const Ramp& ramp);

private:
    // Each slot's last multiplier and its heat (by the slot's place in the row), and the ramp
    // they were worked out on: a slot's colour is worked out again only when either changed.
    struct Shown {
        float multiplier = 0;
        engine::Color color;
        bool known = false;
    };
    std::vector<Shown> shown_;
    Ramp shownRamp_;
};
