#pragma once

#include "core/BigInt.hpp"
#include "foundation/Notification.hpp"
#include "platform/GameObject.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

/// One multiplier slot of the row: shows its multiplier, pays landing balls (through its
/// `paid` notification, which the wallet hears) and dips when one lands.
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
    /// Raised by every landing with the ball's value, the payout, the multiplier paid, whether
    /// the ball was golden and whether the store already keeps the payout (the ball's stake, saved
    /// as it pays: the wallet's save can wait for the next). The wallet subscribes first (it takes
    /// the payout), then the big-win banner and the play stats.
    Notification<XButton&, const BigInt& /*value*/, const BigInt& /*payout*/, float /*multiplier*/,
                 bool /*golden*/, bool /*keptByStake*/>
        paid;

    bool IsJackPot() const { return isJackPot; }

    void SetXValue(float value, float pitch);
    /// The body takes the colour's red, green and blue with alpha 100.
    void SetColor(engine::Color color);
    /// A ball worth `value` landed here: raises `paid` with value x multiplier, dips unless
    /// already dipping.
    void Animation(const BigInt& value, bool isGolden);
    /// The same landing, paid at `multiplier` (a ball dropped under another risk than the one
    /// the row shows now pays that risk's multiplier of this slot).
    void Animation(const BigInt& value, bool isGolden, float multiplier, bool keptByStake = false);

    void JackPotTrigger(float xValues, engine::Color color);
    void JackPotFinish();

    void RemapReferences(const engine::CloneMap& map) override;
};

/// The multiplier label: general decimal notation followed by a lowercase x ("0.5x", "1000x").
std::string MultiplierLabel(float value);
