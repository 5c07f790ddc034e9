#pragma once

#include <vector>

#include "platform/GameObject.hpp"

/// A pin that a trap of some slot count stands in place of. It is hidden (and out of the
/// board's physics) while any layout that covers it is shown.
class CoveredPin : public engine::ComponentBase<CoveredPin> {
public:
    void Cover() {
        ++covers_;
        gameObject().SetActive(false);
    }
    void Uncover() {
        if (covers_ > 0 && --covers_ == 0) gameObject().SetActive(true);
    }

private:
    int covers_ = 0;
};

/// On a trap layout: the pins its traps replace, hidden while the layout is shown.
class TrapPinCover : public engine::ComponentBase<TrapPinCover> {
public:
    std::vector<CoveredPin*> pins;
    void OnEnable() override {
        for (CoveredPin* pin : pins) pin->Cover();
    }
    void OnDisable() override {
        for (CoveredPin* pin : pins) pin->Uncover();
    }
};
