#include "presentation/BetButtonLooks.hpp"

#include "core/Money.hpp"

namespace {
const BigInt kMinimumBet(50);
}

namespace {
// The bet a press would make before the balance caps it.
BigInt Halved(const BigInt& bet) {
    BigInt after = MultiplyWithFixedPoint(bet, 0.5f);
    if (after < kMinimumBet) after = kMinimumBet;
    return after;
}
BigInt Doubled(const BigInt& bet) { return MultiplyWithFixedPoint(bet, 2.0f); }
bool Changes(const BigInt& after, const BigInt& bet, const BigInt& balance) {
    return (after > balance ? balance : after) != bet;
}
}  // namespace

bool BetButtonLooks::HalvingChanges(const BigInt& bet, const BigInt& balance) {
    return Changes(Halved(bet), bet, balance);
}

bool BetButtonLooks::DoublingChanges(const BigInt& bet, const BigInt& balance) {
    return Changes(Doubled(bet), bet, balance);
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
    // The balance moves with every drop and landing, the bet seldom: the halved and doubled bet
    // are worked out again only when the bet changes.
    const bool newBet = !shownOnce_ || b != shownBet_;
    if (newBet) {
        halved_ = Halved(b);
        doubled_ = Doubled(b);
    }
    if (newBet || money != shownBalance_) {
        halvingChanges_ = Changes(halved_, b, money);
        doublingChanges_ = Changes(doubled_, b, money);
        shownBet_ = b;
        shownBalance_ = money;
        shownOnce_ = true;
    }
    Show(halve, halvingChanges_);
    Show(doubler, doublingChanges_);
}
