#pragma once

#include "core/XButton.hpp"

class XButtonController;

/// The jackpot boost: one random slot takes the row's top multiplier until the boost ends or
/// the slot count changes.
class JackPotController : public engine::ComponentBase<JackPotController> {
public:
    engine::Color jpColor{1, 0.84f, 0.1f, 1};
    XButton* jackPodButton = nullptr;
    /// The slot row the jackpot is picked from (set by the scene builder; without it no
    /// jackpot starts).
    XButtonController* row = nullptr;
    /// What marks the jackpot slot on the board (its halo and crown): shown over the slot while
    /// the jackpot runs, hidden otherwise. Drawing only; null: no mark.
    engine::GameObject* mark = nullptr;

    XButton* GetJackPod() const { return jackPodButton; }
    void JackPodEnable();
    void JackPotFinish();
    /// The mark follows its slot (the row moves with the slot count, the slot dips).
    void LateUpdate() override;
};
