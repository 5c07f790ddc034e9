#pragma once

#include <functional>

#include "platform/ui/Button.hpp"

/// Holding DROP (the mouse on it, or Space) keeps dropping: after `delay` seconds held, one
/// press of DROP every `interval`, through the drop button's own rules.
class HoldToDrop : public engine::ComponentBase<HoldToDrop> {
public:
    engine::Button* drop = nullptr;
    float delay = 0.35f;
    float interval = 0.15f;
    /// Whether the player holds DROP now (set by the window).
    std::function<bool()> held;

    void Update() override;

private:
    float heldFor_ = 0;
    float sinceDrop_ = 0;
};
