#pragma once

#include <vector>

#include "board/TrapObject.hpp"

/// Board sections (one more pin row per slot above 9) and the board's traps.
class TrapController : public engine::ComponentBase<TrapController> {
public:
    std::vector<TrapObject*> traps;
    std::vector<engine::GameObject*> xSets;          // section 0 is added for 10 slots
    engine::GameObject* defaultTransform = nullptr;  // slot-row reference with no section shown

    /// Shows the first `xValues` sections and moves the slot row under the last one.
    void ValueXChanged(int xValues);

    /// Grants the golden-ball boost: one shown, plain trap turns golden for 60 s. Returns
    /// whether a trap turned golden (false, with "YOOK" logged, when none could).
    bool GoldenActive();
    /// Whether a shown, plain trap is there to turn golden now.
    bool HasGoldenCandidate() const;
    /// Whether any trap is golden now.
    bool AnyGolden() const;
    /// Game time when the last golden period ends; 0 when no trap is golden.
    double GoldenUntil() const;

private:
    std::vector<TrapObject*> Candidates() const;
};
