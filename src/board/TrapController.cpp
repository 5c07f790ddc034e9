#include "board/TrapController.hpp"

#include "board/GameManager.hpp"
#include "core/XButtonController.hpp"

void TrapController::ValueXChanged(int xValues) {
    XButtonController* row = GameManager::Instance() ? GameManager::Instance()->GetXButtonController() : nullptr;
    if (xValues == 0 && row && defaultTransform) row->PositionCalculate(defaultTransform->Position().y);
    for (int i = 0; i < static_cast<int>(xSets.size()); ++i) {
        if (i < xValues) {
            if (i == xValues - 1 && row) row->PositionCalculate(xSets[i]->Position().y);
            xSets[i]->SetActive(true);
        } else {
            xSets[i]->SetActive(false);
        }
    }
}

// Placeholder bodies: golden traps come with the boosts.
bool TrapController::GoldenActive() { return false; }
bool TrapController::HasGoldenCandidate() const { return false; }
