#pragma once

#include <functional>

#include "core/BigInt.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

/// One multiplier slot of the row: shows its multiplier, pays landing balls into the wallet
/// and dips when one lands.
class XButton : public engine::ComponentBase<XButton> {
public:
    float pitchValues = 1;  // pitch of this slot's landing sound
    float xValue = 1;       // multiplier in force
    engine::SpriteRenderer* renderer = nullptr;
    engine::Text* text = nullptr;
    bool isJackPot = false;
    float saveXValue = 0;
    engine::Color saveColor;
    engine::GameObject* animationTransform = nullptr;
    bool isAnimate = false;
    bool noRiskLifted = false;  // the no-risk zone lifted this slot's multiplier to 1
    /// Told of every landing after it paid (big wins, play stats): the ball's value, the
    /// payout, the multiplier paid and whether the ball was golden.
    std::function<void(XButton&, const BigInt& value, const BigInt& payout, float multiplier,
                       bool golden)>
        landed;

    bool IsJackPot() const { return isJackPot; }

    void SetXValue(float value, float pitch);
    /// The body takes the colour's red, green and blue with alpha 100.
    void SetColor(engine::Color color);
    /// A ball worth `value` landed here: pays value x multiplier, dips unless already dipping.
    void Animation(const BigInt& value, bool isGolden);
    /// The same landing, paid at `multiplier` (a ball dropped under another risk than the one
    /// the row shows now pays that risk's multiplier of this slot).
    void Animation(const BigInt& value, bool isGolden, float multiplier);

    void JackPotTrigger(float xValues, engine::Color color);
    void JackPotFinish();

    void RemapReferences(const engine::CloneMap& map) override;
};

/// The multiplier label: general decimal notation followed by a lowercase x ("0.5x", "1000x").
std::string MultiplierLabel(float value);
