#pragma once

#include <functional>

#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

/// The AUTO switch beside DROP: while on, it presses DROP at a steady rate, so every automatic
/// drop goes through the drop button's own rules (the bet, the balance). It switches itself
/// off when the wallet cannot pay, and waits while a popup is open.
class AutoDropToggle : public engine::ComponentBase<AutoDropToggle> {
public:
    engine::Button* drop = nullptr;
    engine::Image* face = nullptr;
    engine::Text* label = nullptr;
    const engine::Sprite* onLook = nullptr;
    const engine::Sprite* offLook = nullptr;
    float interval = 0.4f;  // seconds between drops
    /// Whether the wallet holds anything to bet (set by the builder).
    std::function<bool()> canPay;
    /// Whether a popup or screen is over the game (set by the builder).
    std::function<bool()> blocked;

    bool IsOn() const { return on_; }
    void Toggle() { SetOn(!on_); }
    void SetOn(bool on);
    void Update() override;

private:
    bool on_ = false;
    float elapsed_ = 0;
};
