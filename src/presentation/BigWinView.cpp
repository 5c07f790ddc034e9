#include "presentation/BigWinView.hpp"

#include <algorithm>

#include "core/Money.hpp"
#include "core/XButton.hpp"
#include "platform/Scene.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "presentation/MotionSetting.hpp"
#include "presentation/SoundManager.hpp"

int BigWinView::TierOf(float multiple) const {
    int tier = -1;
    for (int i = 0; i < static_cast<int>(tiers.size()); ++i)
        if (multiple >= tiers[i].multiple) tier = i;
    return tier;
}

void BigWinView::Landed(XButton& slot, const BigInt&, const BigInt& payout, float multiplier,
                        bool golden) {
    // A golden ball carries five stakes: its win is counted against the one bet it cost.
    const int tier = TierOf(multiplier * (golden ? 5.0f : 1.0f));
    if (tier >= 0 && onBigWin) onBigWin(tier, payout, multiplier, tier >= shown_);
    if (tier < 0 || tier < shown_) return;
    shown_ = tier;
    payout_ = payout;
    age_ = 0;
    const bool still = Presentation::MotionSetting::Reduced();
    if (title) {
        title->text = tiers[tier].title;
        title->color = tiers[tier].color;
    }
    if (amount) amount->text = FormatMoney(still ? payout_ : BigInt(0));
    if (banner) {
        banner->SetActive(true);
        if (!still) {
            banner->localScale = {0.4f, 0.4f, 1};
            scene().Tweens().Scale(*banner, {1, 1, 1}, 0.25f);
        } else {
            banner->localScale = {1, 1, 1};
        }
    }
    if (slotFlash && !still) {
        slotFlash->SetPosition(slot.gameObject().Position());
        slotFlash->SetActive(true);
        flashLeft_ = flashTime;
    }
    if (auto* sound = Manager::SoundManager::Instance()) sound->Fanfare();
}

void BigWinView::Update() {
    const float dt = scene().Clock().deltaTime;
    if (flashLeft_ > 0) {
        flashLeft_ -= dt;
        if (auto* glow = slotFlash ? slotFlash->GetComponent<engine::SpriteRenderer>() : nullptr)
            glow->color.a = std::clamp(flashLeft_ / flashTime, 0.0f, 1.0f);
        if (flashLeft_ <= 0 && slotFlash) slotFlash->SetActive(false);
    }
    if (shown_ < 0) return;
    age_ += dt;
    if (amount && !Presentation::MotionSetting::Reduced()) {
        const float t = countTime > 0 ? std::min(age_ / countTime, 1.0f) : 1.0f;
        amount->text = FormatMoney(t >= 1 ? payout_ : MultiplyWithFixedPoint(payout_, t));
    }
    if (age_ >= showTime) {
        shown_ = -1;
        if (banner) banner->SetActive(false);
    }
}

void BigWinView::Dismiss() {
    shown_ = -1;
    if (banner) banner->SetActive(false);
}
