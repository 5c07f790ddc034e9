#pragma once

#include "platform/Tween.hpp"
#include "platform/ui/Button.hpp"

/// Press feedback: the button shrinks to half size and springs back, beside its own handlers.
/// A button pressed in quick runs (DROP) may take a lighter press: a small dip that restarts
/// on each press instead of stacking, so fast tapping does not make it throb.
class ButtonAnimate : public engine::ComponentBase<ButtonAnimate> {
public:
    const engine::Vec3 animScale{0.5f, 0.5f, 0.5f};
    const engine::Vec3 defaultScale{1, 1, 1};
    engine::Button* button = nullptr;

    /// The lighter press: scale at the bottom, and the times down and back (seconds).
    struct Light {
        float scale = 0.93f;
        float down = 0.05f;
        float back = 0.08f;
    };
    bool light = false;
    Light lightPress;

    void Start() override;
    void AnimTrigger();

private:
    engine::TweenHandle down_, back_;
};
