#pragma once

#include "platform/Tween.hpp"
#include "platform/kit/TuningKeys.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

/// The button of a timed boost with its countdown: while the boost runs the button cannot be
/// pressed, a number counts the seconds down and a clock image drains. When the clock runs out
/// the boost is switched off (`EndOfBoost`) and the button is usable again.
class BoostCountdownView : public engine::Component {
public:
    engine::Text* text = nullptr;        // the countdown number; shown only while counting
    engine::Button* button = nullptr;    // the boost button; interactable = ready
    engine::Image* textImage = nullptr;  // the draining clock
    float time = 25;                     // countdown length in seconds of game time

    /// Reads the countdown length from tuning (0 or less: the countdown ends at once).
    void Start() override;

    /// True while no countdown runs (the boost can be offered).
    bool GetActive() const;
    /// Starts the countdown (called right before the boost is switched on).
    void Active();
    /// Cancels a running countdown without switching the boost off (the board changed).
    void ButtonActive();
    /// Whether a countdown is running (its clock draining).
    bool Counting() const;
    /// Seconds left on the clock (0 when ready).
    float Remaining() const { return Counting() ? remaining_ : 0; }

protected:
    /// The tuning key of the countdown length (its default and least value).
    virtual const engine::TuningKey& Tuning() const = 0;
    /// Switches the boost off when the clock has run out.
    virtual void EndOfBoost() = 0;

    engine::TweenHandle numberTween_, clockTween_;
    float remaining_ = 0;

private:
    void ReadTime();
    void StopTweens();
    /// Ready again: button usable, number hidden, clock full.
    void Ready();
    bool timeRead_ = false;
};
