#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/BigInt.hpp"
#include "platform/Tween.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

class XButton;

/// Big-win moments: a landing that pays at least a tier's multiple of the ball's stake
/// celebrates it, more with every tier (BIG / HUGE / EPIC WIN): the board dims, the banner
/// bounces in over a glow and a burst of rays, rings spread from it, coins fly from it into the
/// balance, and the amount counts up while the balance counts up with it. The money is in the
/// wallet (and stored) from the landing on; only the balance shown lags behind, never above the
/// stored balance, and ends equal to it. A bigger win replaces the banner; a smaller one leaves
/// it. With reduced motion the banner appears still over a lighter dim, with the whole amount,
/// no coins, rings or slot flash, and the balance shows its stored value at once.
class BigWinView : public engine::ComponentBase<BigWinView> {
public:
    struct Tier {
        float multiple = 10;  // of the stake (a golden ball's stake is its value before the x5)
        std::string title;
        engine::Color color{1, 1, 1, 1};
        float dim = 0.4f;     // alpha of the dimming over the board
        int rings = 1;        // rings that spread from the banner
        int coins = 6;        // coins that fly into the balance
        float countTime = 0;  // seconds of the count-up; 0: the view's
        float showTime = 0;   // seconds on screen; 0: the view's
        float glowScale = 1;  // size of the glow and the rays
    };
    std::vector<Tier> tiers;  // rising multiples
    engine::GameObject* banner = nullptr;
    engine::Text* title = nullptr;
    engine::Text* amount = nullptr;
    engine::GameObject* slotFlash = nullptr;    // a glow moved onto the slot
    engine::Image* dim = nullptr;               // over the board, under the controls
    engine::Image* glow = nullptr;              // behind the banner
    std::vector<engine::Image*> rays;           // a burst behind the banner
    std::vector<engine::Image*> rings;          // as many as the biggest tier spreads
    std::vector<engine::GameObject*> coins;     // as many as the biggest tier flies
    engine::GameObject* coinTarget = nullptr;   // the balance's coin
    engine::Text* balanceText = nullptr;        // counts up with the banner
    std::function<BigInt()> balance = nullptr;  // the stored balance
    float countTime = 0.9f;
    float showTime = 2.2f;
    float flashTime = 0.45f;
    float popTime = 0.45f;    // the banner's bounce in
    float fadeTime = 0.3f;    // the dim and the glow fade in and out
    float ringTime = 0.9f;    // one ring's spread
    float coinTime = 0.55f;   // one coin's flight
    float reducedDim = 0.5f;  // share of a tier's dim under reduced motion

    /// The tier of a win of `multiple`, or -1 below the first.
    int TierOf(float multiple) const;
    /// A landing paid `payout` on a ball worth `value` at `multiplier`.
    void Landed(XButton& slot, const BigInt& value, const BigInt& payout, float multiplier,
                bool golden);
    void Update() override;
    void LateUpdate() override;
    /// Whether a banner is on screen now.
    bool Showing() const { return shown_ >= 0; }
    /// The part of the banner's win the balance does not show yet (0 once counted up).
    BigInt Uncounted() const;
    /// Takes the banner off at once (the instant replay plays over the board).
    void Dismiss();
    /// Every big win, shown or not (a smaller one under a bigger banner is not): its tier,
    /// payout and multiplier. Raised before the banner changes.
    std::function<void(int tier, const BigInt& payout, float multiplier, bool shown)> onBigWin;

private:
    float CountTime() const;
    float ShowTime() const;
    void Hide();
    void Animate();
    int shown_ = -1;
    bool still_ = false;  // reduced motion, as read when the banner came
    BigInt payout_;
    float age_ = 0;
    float flashLeft_ = 0;
};
