#pragma once

#include "platform/ui/Button.hpp"

/// Press feedback: the button shrinks to half size and springs back, beside its own handlers.
class ButtonAnimate : public engine::ComponentBase<ButtonAnimate> {
public:
    const engine::Vec3 animScale{0.5f, 0.5f, 0.5f};
    const engine::Vec3 defaultScale{1, 1, 1};
    engine::Button* button = nullptr;

    void Start() override;
    void AnimTrigger();
};
