#pragma once

#include <vector>

#include "platform/GameObject.hpp"
#include "platform/ui/SpriteRenderer.hpp"

/// Pins light up briefly when a ball hits them and fade back to their colour. Drawing only:
/// the pin's body is untouched. Off while the player asks for reduced motion.
class PinFlashController : public engine::ComponentBase<PinFlashController> {
public:
    engine::Color flashColor{1, 1, 1, 1};
    float flashTime = 0.18f;  // seconds back to the pin's own colour

    /// A ball hit the pin drawn by `pin` (whose resting colour is `rest`).
    void Flash(engine::SpriteRenderer& pin, engine::Color rest);
    void Update() override;
    std::size_t Lit() const { return lit_.size(); }

private:
    struct LitPin {
        engine::SpriteRenderer* pin;
        engine::Color rest;
        float left;
    };
    std::vector<LitPin> lit_;
};
