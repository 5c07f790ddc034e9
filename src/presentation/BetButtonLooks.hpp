#pragma once

#include <functional>

#include "core/BigInt.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

/// ½ and ×2 look unusable where a press would leave the bet as it is (½ at the smallest bet,
/// ×2 at the whole balance). Looks only: the buttons keep their rules and their input lock.
class BetButtonLooks : public engine::ComponentBase<BetButtonLooks> {
public:
    engine::Button* halve = nullptr;
    engine::Button* doubler = nullptr;
    const engine::Sprite* usable = nullptr;
    const engine::Sprite* idle = nullptr;  // the look of a button that would do nothing
    engine::Color labelUsable{1, 1, 1, 1};
    engine::Color labelIdle{1, 1, 1, 0.35f};
    std::function<BigInt()> bet;
    std::function<BigInt()> balance;

    /// Whether halving or doubling `bet` with `balance` in the wallet would change it.
    static bool HalvingChanges(const BigInt& bet, const BigInt& balance);
    static bool DoublingChanges(const BigInt& bet, const BigInt& balance);
    void LateUpdate() override;

private:
    void Show(engine::Button* button, bool changes);

    // The bet and balance last looked at, and what halving and doubling would do with them:
    // most frames neither has changed.
    BigInt shownBet_, shownBalance_;
    BigInt halved_, doubled_;  // what a press would make of shownBet_, before the balance
    bool halvingChanges_ = false, doublingChanges_ = false, shownOnce_ = false;
};
