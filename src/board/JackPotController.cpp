#include "board/JackPotController.hpp"

#include "board/GameManager.hpp"
#include "core/XButtonController.hpp"

void JackPotController::JackPodEnable() {
    // A new jackpot first ends a running one: no slot is ever left stuck as a jackpot.
    JackPotFinish();
    XButtonController* row = GameManager::Instance() ? GameManager::Instance()->GetXButtonController() : nullptr;
    if (!row) return;
    XButton* slot = row->ActiveRandomButton();
    if (!slot) return;
    const float top = row->GetXValueMax();  // after the pick: the slot still has its own value
    slot->JackPotTrigger(top, jpColor);
    jackPodButton = slot;
}

void JackPotController::JackPotFinish() {
    if (!jackPodButton) return;
    XButton* slot = jackPodButton;
    jackPodButton = nullptr;
    slot->JackPotFinish();
    // The slot shows and pays what the row holds now for its risk and count, not what it had
    // before the jackpot (the risk may have changed meanwhile).
    if (GameManager* gm = GameManager::Instance())
        if (XButtonController* row = gm->GetXButtonController()) row->RefreshSlots();
}
