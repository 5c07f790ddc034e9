/*
 * Trades visibility with the balance label on enable and disable, and refreshes its words in
 * LateUpdate so they follow lowerBetExists.
 */
#include "presentation/LowBalanceWarning.hpp"

std::string LowBalanceWarning::Wording() const {
    return lowerBetExists && lowerBetExists() ? withLowerBet : withoutLowerBet;
}

void LowBalanceWarning::OnEnable() {
    if (label) label->SetActive(false);
    LateUpdate();
}

void LowBalanceWarning::OnDisable() {
    if (label) label->SetActive(true);
}

void LowBalanceWarning::LateUpdate() {
    if (text) text->text = Wording();
}
