/*
 * Matches the pin sections and the height of the slot row to the chosen count, and picks and
 * reports golden traps. Nothing about golden traps is cached: each question goes through the trap
 * list again, so the answers follow the traps' own state.
 */
#include "board/TrapController.hpp"

#include "board/GameManager.hpp"
#include "core/XButtonController.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"

void TrapController::ValueXChanged(int xValues) {
    XButtonController* row =
        GameManager::Instance() ? GameManager::Instance()->GetXButtonController() : nullptr;
    // With no section shown the loop below only hides, so the row takes its height from the
    // default reference instead.
    if (xValues == 0 && row && defaultTransform)
        row->PositionCalculate(defaultTransform->Position().y);
    // For xValues 2, sections 0 and 1 are shown, the row takes its height from section 1, and the
    // sections from 2 on are hidden.
    for (int i = 0; i < static_cast<int>(xSets.size()); ++i) {
        if (i < xValues) {
            if (i == xValues - 1 && row) row->PositionCalculate(xSets[i]->Position().y);
            xSets[i]->SetActive(true);
        } else {
            xSets[i]->SetActive(false);
        }
    }
}

std::vector<TrapObject*> TrapController::Candidates() const {
    // Traps of hidden layouts are never chosen.
    std::vector<TrapObject*> out;
    for (TrapObject* trap : traps)
        if (trap && !trap->isGolden && trap->gameObject().ActiveInHierarchy()) out.push_back(trap);
    return out;
}

bool TrapController::GoldenActive() {
    const std::vector<TrapObject*> candidates = Candidates();
    if (candidates.empty()) {
        engine::Log::Error("YOOK");
        return false;
    }
    // The index must stay below the size, so this counts on Range leaving out its upper bound.
    candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))]->GoldenTrigger();
    return true;
}

bool TrapController::HasGoldenCandidate() const { return !Candidates().empty(); }

// A golden trap's end time is its start time plus 60 s, so it is above the 0 that stands for none.
bool TrapController::AnyGolden() const { return GoldenUntil() > 0; }

double TrapController::GoldenUntil() const {
    double until = 0;
    for (const TrapObject* trap : traps)
        if (trap && trap->isGolden && trap->GoldenUntil() > until) until = trap->GoldenUntil();
    return until;
}
