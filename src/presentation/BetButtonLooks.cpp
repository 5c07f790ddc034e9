#include "presentation/BetButtonLooks.hpp"

#include "core/Money.hpp"

namespace {
const BigInt kMinimumBet(50);
}

bool BetButtonLooks::HalvingChanges(const BigInt& bet, const BigInt& balance) {
    BigInt after = MultiplyWithFixedPoint(bet, 0.5f);
    if (after < kMinimumBet) after = kMinimumBet;
    if (after > balance) after = balance;
    return after != bet;
}

bool BetButtonLooks::DoublingChanges(const BigInt& bet, const BigInt& balance) {
    BigInt after = MultiplyWithFixedPoint(bet, 2.0f);
    if (after > balance) after = balance;
    return after != bet;
}

void BetButtonLooks::Show(engine::Button* button, bool changes) {
    if (!button) return;
    if (button->targetGraphic && usable && idle)
        button->targetGraphic->sprite = changes ? usable : idle;
    for (engine::GameObject* child : button->gameObject().Children())
        if (auto* text = child->GetComponent<engine::Text>())
            text->color = changes ? labelUsable : labelIdle;
}

void BetButtonLooks::LateUpdate() {
    if (!bet || !balance) return;
    const BigInt b = bet(), money = balance();
    if (!shownOnce_ || b != shownBet_ || money != shownBalance_) {
        halvingChanges_ = HalvingChanges(b, money);
        doublingChanges_ = DoublingChanges(b, money);
        shownBet_ = b;
        shownBalance_ = money;
        shownOnce_ = true;
    }
    Show(halve, halvingChanges_);
    Show(doubler, doublingChanges_);
}
