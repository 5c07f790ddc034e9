/*
 * Writes one row's name and amount and switches its player mark, skipping whichever pointers are
 * null.
 */
#include "economy/PlayerBoardView.hpp"

void PlayerBoardView::SetData(const std::string& getName, const std::string& getCurrencyText) {
    if (name) name->text = getName;
    if (currency) currency->text = getCurrencyText;
}

void PlayerBoardView::MarkAsPlayer(bool isPlayer) {
    if (playerMark) playerMark->SetActive(isPlayer);
}
