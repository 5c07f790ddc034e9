#include "board/JackPotController.hpp"

#include "core/XButtonController.hpp"
#include "platform/Log.hpp"

#include <algorithm>
#include <string>

void JackPotController::JackPodEnable() {
    // A new jackpot first ends a running one: no slot is ever left stuck as a jackpot.
    JackPotFinish();
    if (!row) return;
    XButton* slot = row->ActiveRandomButton();
    if (!slot) return;
    const float top = row->GetXValueMax();  // after the pick: the slot still has its own value
    slot->JackPotTrigger(top, jpColor);
    jackPodButton = slot;
    if (mark) {
        mark->SetActive(true);
        LateUpdate();
    }
    // Slots are counted from the left, as the player sees them (the row's index 0 is the
    // rightmost).
    const auto& slots = row->xButtons;
    const auto index = std::find(slots.begin(), slots.end(), slot) - slots.begin();
    engine::Log::Info("Jackpot: slot " + std::to_string(row->boxCount + 1 - index) + " of " +
                      std::to_string(row->boxCount + 1) + " pays " + MultiplierLabel(slot->xValue));
}

void JackPotController::JackPotFinish() {
    if (!jackPodButton) return;
    XButton* slot = jackPodButton;
    jackPodButton = nullptr;
    if (mark) mark->SetActive(false);
    slot->JackPotFinish();
    // The slot shows and pays what the row holds now for its risk and count, not what it had
    // before the jackpot (the risk may have changed meanwhile).
    if (row) row->RefreshSlots();
}

void JackPotController::LateUpdate() {
    if (!mark || !jackPodButton) return;
    const engine::GameObject& at = jackPodButton->renderer ? jackPodButton->renderer->gameObject()
                                                           : jackPodButton->gameObject();
    mark->SetPosition(at.Position());
}
