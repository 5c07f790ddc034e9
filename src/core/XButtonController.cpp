/*
 * Lays out the slot row for a slot count and fills it with the multipliers of the current risk. A
 * count change goes through SetPositionAndColor, which switches traps, ends the no-risk zone,
 * tells listeners and then calls LayOut; LayOut places and colours the slots and hands over to the
 * risk selection, which ends in SetXValues. Colour, value and pitch lists are matched by their
 * length, which must equal the slot count. `boxCount` holds that count less one and must be
 * current before values are chosen. Slots in a jackpot keep their colour and multiplier
 * throughout.
 */
#include "core/XButtonController.hpp"

#include <algorithm>

#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Scene.hpp"
#include "platform/Tween.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace {
// Moves a slot to world x (and z = 0) without touching its y: re-deriving y from the world
// position would round it a little differently each time, and the board's physics must come
// out identical every time the same slot count is laid out.
void PlaceAtWorldX(engine::GameObject& slot, float x) {
    const engine::GameObject* parent = slot.Parent();
    if (!parent) {
        slot.localPosition.x = x;
        slot.localPosition.z = 0;
        return;
    }
    // Undoes the parent's offset and scale but not a rotation. With the parent at x 1 and scale 2,
    // world x 3 becomes local x 1.
    const engine::Vec3 origin = parent->Position();
    const engine::Vec3 scale = parent->LossyScale();
    slot.localPosition.x = (x - origin.x) / scale.x;
    slot.localPosition.z = scale.z == 0 ? 0 : (0 - origin.z) / scale.z;
}
}  // namespace

void XButtonController::Start() {
    // These are copies, so a later change to one of the per-count lists does not reach the row.
    // They must be filled before the first layout below, which searches them.
    allColors = {colors9, colors10, colors11, colors12, colors13, colors14, colors15};
    allPitch = {pitchValues9,  pitchValues10, pitchValues11, pitchValues12,
                pitchValues13, pitchValues14, pitchValues15};
    allLowValues = {lowValues9,  lowValues10, lowValues11, lowValues12,
                    lowValues13, lowValues14, lowValues15};
    allMidValues = {midValues9,  midValues10, midValues11, midValues12,
                    midValues13, midValues14, midValues15};
    allHighValues = {highValues9,  highValues10, highValues11, highValues12,
                     highValues13, highValues14, highValues15};
    SetPositionAndColor(boxCount + 1);
    SelectLowValues();
}

void XButtonController::SetPositionAndColor(int count) {
    TrapEnable(count);
    // `boxCount` still holds the old count here, which is how a real change is told from a
    // refresh. Listeners to either notification therefore still read the old `boxCount`.
    if (count != boxCount + 1) {
        NoRiskDisable();
        slotCountChanged.Raise(count);
    }
    boxCount = count - 1;
    LayOut(count);
}

void XButtonController::RefreshSlots() { LayOut(boxCount + 1); }

void XButtonController::LayOut(int count) {
    const Colors* colors = nullptr;
    for (const Colors& list : allColors)
        if (static_cast<int>(list.size()) == count) colors = &list;
    if (!colors) {
        engine::Log::Error("ColorERROR");
    } else {
        for (int i = 0; i < static_cast<int>(xButtons.size()); ++i) {
            XButton* slot = xButtons[i];
            if (i < count) {
                slot->gameObject().SetActive(true);
                // Centres the row on world x 0, running from right to left. With 9 slots 0.4665
                // apart, slot 0 is at 1.866, slot 4 at 0 and slot 8 at -1.866.
                const float x = xSpace * count * 0.5f - xSpace * 0.5f - xSpace * i;
                PlaceAtWorldX(slot->gameObject(), x);
                if (!slot->IsJackPot()) slot->SetColor((*colors)[i]);
            } else {
                slot->gameObject().SetActive(false);
            }
        }
    }
    // Runs after the colouring because SetXValues may paint lifted slots in the no-risk colour,
    // which the row colours would otherwise cover. It also runs when no colour list fits, so the
    // multipliers still follow the count.
    switch (xType) {
        case XType::high: SelectHighValues(); break;
        case XType::mid: SelectMidValues(); break;
        case XType::low: SelectLowValues(); break;
    }
}

void XButtonController::SelectValues(XType level, const std::vector<Values>& lists) {
    // Comes before the values are written, so that the new risk's multipliers below 1 are not
    // lifted.
    if (xType != level) NoRiskDisable();  // a change of risk ends the no-risk zone
    xType = level;
    for (const Values& list : lists)
        if (static_cast<int>(list.size()) == boxCount + 1) SetXValues(list);
}

void XButtonController::SelectLowValues() { SelectValues(XType::low, allLowValues); }
void XButtonController::SelectMidValues() { SelectValues(XType::mid, allMidValues); }
void XButtonController::SelectHighValues() { SelectValues(XType::high, allHighValues); }

void XButtonController::SetXValues(const Values& values) {
    const Values* pitch = nullptr;
    for (const Values& list : allPitch)
        if (list.size() == values.size()) pitch = &list;
    if (!pitch) {
        engine::Log::Error("PitchERROR");  // every value list needs a pitch list of its length
        return;
    }
    // Stops at the shortest of the row, the active count and the list, so no index runs past an
    // end.
    for (int i = 0; i < static_cast<int>(xButtons.size()) && i <= boxCount &&
                    i < static_cast<int>(values.size());
         ++i) {
        XButton* slot = xButtons[i];
        if (slot->IsJackPot()) continue;
        float v = values[i];
        // Written on each pass, so the mark clears once the zone is over. In the zone 0.5 is
        // lifted to 1, while 1 and 3 stay as they are.
        slot->noRiskLifted = noRiskZone && v < 1;
        if (slot->noRiskLifted) {
            v = 1;
            if (noRiskColor.a > 0) slot->SetColor(noRiskColor);  // the zone shows on the row
        }
        slot->SetXValue(v, (*pitch)[i]);
    }
}

void XButtonController::NoRiskZone() {
    noRiskZone = true;
    // Passing the present count does not count as a change, so the zone just switched on survives
    // this call.
    SetPositionAndColor(boxCount + 1);
}

void XButtonController::NoRiskFinish() {
    noRiskZone = false;
    // A full layout, not just new values: the slots that wore the no-risk colour need their row
    // colours back.
    SetPositionAndColor(boxCount + 1);
}

void XButtonController::NoRiskDisable() {
    noRiskZone = false;
    noRiskDisabled.Raise();
}

void XButtonController::TrapEnable(int value) {
    const int index = engine::SlotCounts::Index(value);
    // A count without a trap layout leaves the traps as they were.
    if (traps.empty() || index < 0 || index >= static_cast<int>(traps.size())) return;
    for (int i = 0; i < static_cast<int>(traps.size()); ++i)
        if (traps[i]) traps[i]->SetActive(i == index);
}

void XButtonController::PositionCalculate(float refYPos) {
    const engine::Vec3 p = gameObject().Position();
    // On physics steps: a ball dropped in the same frame as a slot-count change is placed
    // after the row has reached its new height, so it lands as recorded.
    scene()
        .Tweens()
        .Move(gameObject(), {p.x, refYPos - positionSetValues, p.z}, 0.01f)
        ->SetUpdate(engine::TweenUpdate::Physics);
}

// Takes the multipliers in force, so a jackpot or a lifted slot counts with what it shows. Gives 0
// when no slot is active.
float XButtonController::GetXValueMax() const {
    float best = 0;
    for (const XButton* slot : xButtons)
        if (slot->gameObject().ActiveInHierarchy() && slot->xValue > best) best = slot->xValue;
    return best;
}

XButton* XButtonController::ActiveRandomButton() {
    activeButtons.clear();
    for (XButton* slot : xButtons)
        if (slot->gameObject().ActiveInHierarchy()) activeButtons.push_back(slot);
    if (activeButtons.empty()) return nullptr;
    // The upper end is excluded, so the leftmost active slot is never the jackpot.
    const int index = engine::Random::Range(0, static_cast<int>(activeButtons.size()) - 1);
    return activeButtons[index];
}

float XButtonController::MultiplierFor(const XButton& slot, XType risk) const {
    if (risk == xType || slot.IsJackPot()) return slot.xValue;
    // A slot's place in the row is also its place in the value lists, so the other risk's
    // multiplier is read at the same index.
    const auto index = std::find(xButtons.begin(), xButtons.end(), &slot) - xButtons.begin();
    const std::vector<Values>& lists = risk == XType::high  ? allHighValues
                                       : risk == XType::mid ? allMidValues
                                                            : allLowValues;
    const Values* values = nullptr;
    for (const Values& list : lists)
        if (static_cast<int>(list.size()) == boxCount + 1) values = &list;
    if (!values || index >= static_cast<long>(values->size())) return slot.xValue;
    const float v = (*values)[index];
    // Repeats the lift of SetXValues, since the lists hold unlifted values: 0.5 pays 1 in the zone
    // and 0.5 outside it.
    return noRiskZone && v < 1 ? 1.0f : v;
}
