#pragma once

#include <vector>

#include "core/XButton.hpp"
#include "core/XType.hpp"
#include "foundation/Notification.hpp"
#include "platform/physics/SlotCounts.hpp"

/// The row of multiplier slots: lays out 9 to 15 slots, writes each slot's multiplier and
/// landing pitch for the risk level, applies the no-risk zone and switches the trap layout of
/// the slot count. The slots are fixed scene objects, activated and deactivated, never made.
class XButtonController : public engine::ComponentBase<XButtonController> {
public:
    using Colors = std::vector<engine::Color>;
    using Values = std::vector<float>;

    int32_t boxCount = engine::SlotCounts::BoxCount(engine::SlotCounts::kMin);  // active slots - 1
    std::vector<XButton*> xButtons;          // index 0 is the rightmost slot
    std::vector<engine::GameObject*> traps;  // one layout per slot count, 9 first
    float xSpace = 0.4665f;
    XType xType = XType::low;
    bool noRiskZone = false;
    /// While the no-risk zone runs, slots raised to 1 wear this colour (alpha 0: their own).
    engine::Color noRiskColor{0, 0, 0, 0};
    float positionSetValues = 0;
    Colors colors9, colors10, colors11, colors12, colors13, colors14, colors15;
    Values lowValues9, lowValues10, lowValues11, lowValues12, lowValues13, lowValues14, lowValues15;
    Values midValues9, midValues10, midValues11, midValues12, midValues13, midValues14, midValues15;
    Values highValues9, highValues10, highValues11, highValues12, highValues13, highValues14,
        highValues15;
    Values pitchValues9, pitchValues10, pitchValues11, pitchValues12, pitchValues13, pitchValues14,
        pitchValues15;
    std::vector<Colors> allColors;
    std::vector<Values> allLowValues, allMidValues, allHighValues, allPitch;
    std::vector<XButton*> activeButtons;
    /// Raised when the no-risk zone is switched off because the board changed (a new risk or
    /// slot count), whether or not it was on: the no-risk boost button becomes usable again.
    Notification<> noRiskDisabled;
    /// Raised when the slot count changes, with the new count, before the row is laid out for
    /// it (right after `noRiskDisabled`): the jackpot boost button becomes usable again, then
    /// the jackpot ends.
    Notification<int /*count*/> slotCountChanged;

    void Start() override;

    XType GetXType() const { return xType; }
    void SetPositionAndColor(int count);
    void SelectLowValues();
    void SelectMidValues();
    void SelectHighValues();
    void NoRiskZone();
    void NoRiskFinish();
    void NoRiskDisable();
    void TrapEnable(int value);
    void PositionCalculate(float refYPos);
    float GetXValueMax() const;
    /// What `slot` pays a ball dropped under `risk`: the slot's own multiplier when that is the
    /// risk shown (or the slot is the jackpot), else that risk's value for the slot, raised to 1
    /// in the no-risk zone. The tables steer each ball for the risk it was dropped with.
    float MultiplierFor(const XButton& slot, XType risk) const;
    XButton* ActiveRandomButton();
    void SetXValues(const Values& values);
    /// Writes the current count's colours and the current risk's values again (after a slot
    /// leaves its jackpot, so it shows what the row holds now).
    void RefreshSlots();

private:
    void LayOut(int count);
    void SelectValues(XType level, const std::vector<Values>& lists);
};
