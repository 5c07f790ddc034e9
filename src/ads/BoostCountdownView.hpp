#pragma once

#include "platform/Tween.hpp"
#include "platform/ui/Button.hpp"

/// The button of a timed boost and its countdown. `ButtonActive` cancels the countdown and
/// makes the button usable again (the boost was cut short by a change of the board).
class BoostCountdownView : public engine::Component {
public:
    engine::Button* button = nullptr;
    engine::TweenHandle countdown;

    void ButtonActive() {
        if (countdown) countdown->Kill();
        countdown.reset();
        if (button) button->interactable = true;
    }
};

/// The no-risk zone's boost button.
class NoRiskZoneView : public engine::ComponentBase<NoRiskZoneView, BoostCountdownView> {};
/// The jackpot's boost button.
class JackPotView : public engine::ComponentBase<JackPotView, BoostCountdownView> {};
