#include "board/JackPotController.hpp"

#include "board/GameManager.hpp"
#include "core/XButtonController.hpp"

void JackPotController::JackPodEnable() {
    XButtonController* row = GameManager::Instance()->GetXButtonController();
    if (!row) return;
    XButton* slot = row->ActiveRandomButton();
    if (!slot) return;
    const float top = row->GetXValueMax();  // after the pick: the slot still has its own value
    slot->JackPotTrigger(top, jpColor);
    jackPodButton = slot;
}

void JackPotController::JackPotFinish() {
    if (!jackPodButton) return;
    jackPodButton->JackPotFinish();
    jackPodButton = nullptr;
}
