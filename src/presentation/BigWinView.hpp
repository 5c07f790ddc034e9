#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/BigInt.hpp"
#include "platform/Tween.hpp"
#include "platform/ui/Text.hpp"

class XButton;

/// Big-win moments: a landing that pays at least a tier's multiple of the ball's stake shows
/// the tier's banner (BIG / HUGE / EPIC WIN) with the amount counting up, flashes the slot and
/// plays the fanfare. A bigger win replaces the banner; a smaller one leaves it. The payout text
/// flies as for any landing. With reduced motion the banner appears still, showing the whole
/// amount, and the slot does not flash.
class BigWinView : public engine::ComponentBase<BigWinView> {
public:
    struct Tier {
        float multiple = 10;  // of the stake (a golden ball's stake is its value before the x5)
        std::string title;
        engine::Color color{1, 1, 1, 1};
    };
    std::vector<Tier> tiers;  // rising multiples
    engine::GameObject* banner = nullptr;
    engine::Text* title = nullptr;
    engine::Text* amount = nullptr;
    engine::GameObject* slotFlash = nullptr;  // a glow moved onto the slot
    float countTime = 0.9f;
    float showTime = 2.2f;
    float flashTime = 0.45f;

    /// The tier of a win of `multiple`, or -1 below the first.
    int TierOf(float multiple) const;
    /// A landing paid `payout` on a ball worth `value` at `multiplier`.
    void Landed(XButton& slot, const BigInt& value, const BigInt& payout, float multiplier,
                bool golden);
    void Update() override;
    /// Whether a banner is on screen now.
    bool Showing() const { return shown_ >= 0; }
    /// Takes the banner off at once (the instant replay plays over the board).
    void Dismiss();
    /// Every big win, shown or not (a smaller one under a bigger banner is not): its tier,
    /// payout and multiplier. Raised before the banner changes.
    std::function<void(int tier, const BigInt& payout, float multiplier, bool shown)> onBigWin;

private:
    int shown_ = -1;
    BigInt payout_;
    float age_ = 0;
    float flashLeft_ = 0;
};
