/*
 * Celebrates a large win and holds the displayed balance back while the amount counts up. shown_,
 * the tier on screen or -1, drives it all: Landed sets the tier, resets age_ and prepares the
 * parts, Update then advances age_, and Animate works out sizes, positions and alphas from that
 * age. Hide puts shown_ back to -1, whether the time ran out or Dismiss was called. The slot flash
 * runs on its own timer, flashLeft_, and so can outlast the banner.
 */
#include "presentation/BigWinView.hpp"

#include <algorithm>
#include <cmath>

#include "core/Money.hpp"
#include "core/XButton.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "presentation/MotionSetting.hpp"
#include "presentation/SoundManager.hpp"

namespace {

// Skips the call when the state already matches, so Animate can ask for the same visibility every
// frame.
void Show(engine::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}
void Show(engine::Image* image, bool shown) {
    if (image) Show(&image->gameObject(), shown);
}
void Scale(engine::Image* image, float s) {
    if (image) image->gameObject().localScale = {s, s, 1};
}

}  // namespace

// The last tier reached wins, which is why tiers must be in rising order. With thresholds 10, 25
// and 50, a multiple of 30 gives 1, and exactly 50 gives 2.
int BigWinView::TierOf(float multiple) const {
    int tier = -1;
    for (int i = 0; i < static_cast<int>(tiers.size()); ++i)
        if (multiple >= tiers[i].multiple) tier = i;
    return tier;
}

// shown_ is tested first because -1 must not index tiers.
float BigWinView::CountTime() const {
    return shown_ >= 0 && tiers[shown_].countTime > 0 ? tiers[shown_].countTime : countTime;
}
float BigWinView::ShowTime() const {
    return shown_ >= 0 && tiers[shown_].showTime > 0 ? tiers[shown_].showTime : showTime;
}

// Halfway through the count of a 1000 payout t is 0.5, so about 500 is still held back. At the end
// it returns a plain zero, so no fixed-point rounding can linger in the balance.
BigInt BigWinView::Uncounted() const {
    if (shown_ < 0 || still_) return 0;
    const float t = CountTime() > 0 ? std::min(age_ / CountTime(), 1.0f) : 1.0f;
    return t >= 1 ? BigInt(0) : payout_ - MultiplyWithFixedPoint(payout_, t);
}

void BigWinView::Landed(XButton& slot, const BigInt&, const BigInt& payout, float multiplier,
                        bool golden) {
    // A golden ball carries five stakes: its win is counted against the one bet it cost.
    const int tier = TierOf(multiplier * (golden ? 5.0f : 1.0f));
    // Raised while shown_ still holds the previous tier, which the last argument compares against.
    // An equal tier counts as shown and restarts the banner.
    if (tier >= 0 && onBigWin) onBigWin(tier, payout, multiplier, tier >= shown_);
    if (tier < 0 || tier < shown_) return;
    shown_ = tier;
    // Replaces a payout that may still be counting: what was left of the earlier one is no longer
    // held back and shows in the balance at once.
    payout_ = payout;
    age_ = 0;
    still_ = Presentation::MotionSetting::Reduced();
    const Tier& look = tiers[tier];
    if (title) {
        title->text = look.title;
        title->color = look.color;
    }
    if (amount) amount->text = FormatMoney(still_ ? payout_ : BigInt(0));
    Show(banner, true);
    Show(dim, true);
    Show(glow, true);
    for (engine::Image* ray : rays) Show(ray, !still_);
    // Animate skips rings beyond the tier's number, so leftovers of an earlier banner have to be
    // hidden here.
    for (std::size_t i = 0; i < rings.size(); ++i)
        Show(rings[i], !still_ && static_cast<int>(i) < look.rings);
    // Coins of a replaced banner may be in mid-flight; Animate shows each again when its turn
    // comes.
    for (std::size_t i = 0; i < coins.size(); ++i) Show(coins[i], false);
    // Only the hue is set here, as Animate owns the alpha.
    if (glow) glow->color = {look.color.r, look.color.g, look.color.b, glow->color.a};
    for (engine::Image* ray : rays)
        if (ray) ray->color = {look.color.r, look.color.g, look.color.b, ray->color.a};
    for (engine::Image* ring : rings)
        if (ring) ring->color = {look.color.r, look.color.g, look.color.b, ring->color.a};
    if (slotFlash && !still_) {
        slotFlash->SetPosition(slot.gameObject().Position());
        slotFlash->SetActive(true);
        flashLeft_ = flashTime;
    }
    // Applies age zero now, so the parts do not appear for a frame with the values the last banner
    // left.
    Animate();
    if (auto* sound = Manager::SoundManager::Instance()) sound->Fanfare();
}

/// Everything of the moment from its age: the bounce, the dim, the glow and rays, the rings
/// and the coins (each flies once, from the banner to the balance's coin).
void BigWinView::Animate() {
    const Tier& look = tiers[shown_];
    const float show = ShowTime();
    const float in = fadeTime > 0 ? std::min(age_ / fadeTime, 1.0f) : 1.0f;
    const float out = fadeTime > 0 ? std::clamp((show - age_) / fadeTime, 0.0f, 1.0f) : 1.0f;
    // The smaller of the two ramps rules. With a 0.3 s fade and 2.2 s on screen, presence is 0.5
    // at age 0.15 and again at 2.05.
    const float presence = std::min(in, out);
    if (dim) dim->color.a = look.dim * (still_ ? reducedDim : 1.0f) * presence;
    if (banner) {
        float s = 1;
        if (!still_) {
            const float t = popTime > 0 ? std::min(age_ / popTime, 1.0f) : 1.0f;
            // OutBack overshoots 1 before settling, which gives the bounce.
            s = 0.3f + 0.7f * engine::Evaluate(engine::Ease::OutBack, t);
        }
        banner->localScale = {s, s, 1};
    }
    const float pulse = still_ ? 0.0f : std::sin(age_ * 6.0f);
    if (glow) {
        glow->color.a = (0.55f + 0.15f * pulse) * presence;
        Scale(glow, look.glowScale * (1 + 0.04f * pulse));
    }
    for (std::size_t i = 0; i < rays.size(); ++i) {
        if (!rays[i]) continue;
        rays[i]->color.a = 0.5f * presence;
        const float grow = still_ ? 1.0f : std::min(age_ / std::max(popTime, 0.01f), 1.0f);
        Scale(rays[i], look.glowScale * grow * (1 + 0.08f * std::sin(age_ * 4.0f + float(i))));
    }
    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (!rings[i] || still_ || static_cast<int>(i) >= look.rings) continue;
        // Each ring starts 0.25 s after the one before: with ringTime 0.9, ring 2 runs from 0.5 s
        // to 1.4 s.
        const float t = (age_ - 0.25f * float(i)) / std::max(ringTime, 0.01f);
        Show(rings[i], t >= 0 && t < 1);
        rings[i]->color.a = 0.8f * (1 - t);
        Scale(rings[i], 0.6f + 1.6f * t);
    }
    // The coins leave one after another during the count-up and land as it ends.
    const int flying = still_ ? 0 : std::min<int>(look.coins, static_cast<int>(coins.size()));
    const float count = CountTime();
    const engine::Vec3 from = banner ? banner->Position() : engine::Vec3{};
    const engine::Vec3 to = coinTarget ? coinTarget->Position() : from;
    for (int i = 0; i < flying; ++i) {
        if (!coins[i]) continue;
        // Spreads the departures so that the last coin lands as the count ends. For a 0.9 s count,
        // 0.55 s flights and 6 coins, coin 3 leaves at 0.35 * 3 / 5 = 0.21 s and coin 5 at 0.35 s.
        // A single coin leaves at once, which also avoids dividing by zero.
        const float leave = flying > 1 ? std::max(count - coinTime, 0.0f) * i / (flying - 1) : 0;
        const float t = (age_ - leave) / std::max(coinTime, 0.01f);
        Show(coins[i], t >= 0 && t < 1);
        if (t < 0 || t >= 1) continue;
        const float e = engine::Evaluate(engine::Ease::InQuad, t);
        // A little to either side on the way, so the coins read as a stream, not one blob.
        const float side = (i % 2 ? 1.0f : -1.0f) * 90.0f * std::sin(t * 3.14159f) * (1 + i % 3);
        // The sideways sine fades out at both ends, so a coin still starts at the banner and ends
        // at the target.
        coins[i]->SetPosition(
            {from.x + (to.x - from.x) * e + side, from.y + (to.y - from.y) * e, from.z});
    }
}

void BigWinView::Update() {
    const float dt = scene().Clock().deltaTime;
    // Handled before the shown_ check so that the flash finishes even after the banner is gone.
    if (flashLeft_ > 0) {
        flashLeft_ -= dt;
        if (auto* flash = slotFlash ? slotFlash->GetComponent<engine::SpriteRenderer>() : nullptr)
            flash->color.a = std::clamp(flashLeft_ / flashTime, 0.0f, 1.0f);
        if (flashLeft_ <= 0 && slotFlash) slotFlash->SetActive(false);
    }
    if (shown_ < 0) return;
    age_ += dt;
    if (amount && !still_) {
        const float t = CountTime() > 0 ? std::min(age_ / CountTime(), 1.0f) : 1.0f;
        amount->text = FormatMoney(t >= 1 ? payout_ : MultiplyWithFixedPoint(payout_, t));
    }
    if (age_ >= ShowTime()) {
        Hide();
        return;
    }
    Animate();
}

void BigWinView::LateUpdate() {
    // After every other redraw of the frame: the balance lags the stored one by what the
    // banner has not counted yet, never more, and is the stored one once the count is done.
    if (!balanceText || !balance || shown_ < 0) return;
    BigInt shown = balance() - Uncounted();
    // A bet paid during the count can bring the stored balance below the part held back: 300
    // stored with 500 uncounted shows 0.
    if (shown < 0) shown = 0;
    balanceText->text = FormatMoney(shown);
}

// LateUpdate stops writing once shown_ is -1, so the full balance is written here one last time.
void BigWinView::Hide() {
    const bool wasShown = shown_ >= 0;
    shown_ = -1;
    Show(banner, false);
    Show(dim, false);
    Show(glow, false);
    for (engine::Image* ray : rays) Show(ray, false);
    for (engine::Image* ring : rings) Show(ring, false);
    for (engine::GameObject* coin : coins) Show(coin, false);
    if (wasShown && balanceText && balance) balanceText->text = FormatMoney(balance());
}

void BigWinView::Dismiss() { Hide(); }
