#pragma once

#include "platform/GameObject.hpp"
#include "platform/ui/SpriteRenderer.hpp"

class PinFlashController;

/// On a pin: a ball's hit lights the pin and plays a short tick pitched by the pin's place
/// (higher on the right), through the sound service, which keeps ticks to a few per frame.
class PinHit : public engine::ComponentBase<PinHit> {
public:
    engine::SpriteRenderer* pin = nullptr;
    engine::Color rest{1, 1, 1, 1};
    PinFlashController* flashes = nullptr;
    float pitch = 1;

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
