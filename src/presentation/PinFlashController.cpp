/*
 * Flash puts a pin in a list of lit pins, and Update blends each one back to its resting colour
 * and then drops it.
 */
#include "presentation/PinFlashController.hpp"

#include "platform/Scene.hpp"
#include "presentation/MotionSetting.hpp"

void PinFlashController::Flash(engine::SpriteRenderer& pin, engine::Color rest) {
    if (Presentation::MotionSetting::Reduced()) return;
    // A pin already lit only has its time restarted: one entry per pin, keeping the resting colour
    // from its first hit.
    for (LitPin& lit : lit_)
        if (lit.pin == &pin) {
            lit.left = flashTime;
            pin.color = flashColor;
            return;
        }
    lit_.push_back({&pin, rest, flashTime});
    pin.color = flashColor;
}

void PinFlashController::Update() {
    const float dt = scene().Clock().deltaTime;
    for (std::size_t i = 0; i < lit_.size();) {
        LitPin& lit = lit_[i];
        lit.left -= dt;
        if (lit.left <= 0 || flashTime <= 0) {
            lit.pin->color = lit.rest;
            // The last entry fills the gap, so the index stays put and that entry is handled next.
            lit_[i] = lit_.back();
            lit_.pop_back();
            continue;
        }
        const float t = lit.left / flashTime;  // 1 just hit, 0 back at rest
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        lit.pin->color = {mix(lit.rest.r, flashColor.r), mix(lit.rest.g, flashColor.g),
                          mix(lit.rest.b, flashColor.b), mix(lit.rest.a, flashColor.a)};
        ++i;
    }
}
