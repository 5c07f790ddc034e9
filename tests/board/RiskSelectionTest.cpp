/*
 * Checks that the slot row and the three risk buttons agree with the chosen risk and slot count.
 * Tests act through button presses, SelectX or the no-risk zone, then ExpectRow compares the live
 * slots with the row's own value, pitch and colour tables. Each test builds a fresh MiniBoard, so
 * no choice carries over between tests.
 */
#include <gtest/gtest.h>

#include "board/MiniBoard.hpp"

using testing_support::MiniBoard;

namespace {

// Picks the list by risk, then the entry by count: mid at 13 slots gives allMidValues[4]. Any risk
// other than low or mid falls through to high. The result refers into the row, so it must not
// outlive it.
const XButtonController::Values& ValuesFor(const XButtonController& row, XType risk, int n) {
    const std::vector<XButtonController::Values>& lists = risk == XType::low   ? row.allLowValues
                                                          : risk == XType::mid ? row.allMidValues
                                                                               : row.allHighValues;
    return lists[n - 9];
}

void ExpectRow(const MiniBoard& b, XType risk, int n, const std::string& where) {
    SCOPED_TRACE(where);
    const XButtonController& row = *b.row;
    // boxCount is the last slot's index, one less than the slot count. A mismatch leaves this
    // helper before the loops below index by n; the calling test carries on.
    ASSERT_EQ(row.boxCount, n - 1);
    EXPECT_EQ(row.GetXType(), risk);
    const auto& values = ValuesFor(row, risk, n);
    const auto& colors = row.allColors[n - 9];
    for (int i = 0; i < n; ++i) {
        const XButton& slot = *row.xButtons[i];
        EXPECT_EQ(slot.xValue, values[i]) << "slot " << i;
        EXPECT_EQ(slot.text->text, MultiplierLabel(values[i])) << "slot " << i;
        EXPECT_EQ(slot.pitchValues, row.allPitch[n - 9][i]) << "slot " << i;
        // Colours belong to the slot count: risk does not recolour the row.
        const engine::Color c = slot.renderer->color;
        // Alpha is set to 1 on both sides, so only red, green and blue are compared.
        EXPECT_EQ((engine::Color{c.r, c.g, c.b, 1}),
                  (engine::Color{colors[i].r, colors[i].g, colors[i].b, 1}))
            << "slot " << i;
    }
    // One expected look per button: the chosen one has its own sprite and the other two the
    // default, so a previous choice left highlighted fails too.
    const engine::Sprite* want[] = {risk == XType::low ? &b.lowLook : &b.riskDefaultLook,
                                    risk == XType::mid ? &b.midLook : &b.riskDefaultLook,
                                    risk == XType::high ? &b.highLook : &b.riskDefaultLook};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(b.riskButtons[r]->targetGraphic->sprite, want[r]) << "risk button " << r;
}

}  // namespace

TEST(RiskSelection, TheGameStartsAtLowRiskWithLowShownAsChosen) {
    MiniBoard b;
    ExpectRow(b, XType::low, 9, "start");
}

TEST(RiskSelection, EachRiskButtonWritesItsListsAndTheChoiceOutlivesACountChange) {
    MiniBoard b;
    struct Step {
        int count;  // 0: press a risk button instead
        int riskButton;
        XType risk;
        int slots;
    } steps[] = {
        // every change of risk once (low to high, high to mid, ...), one repeat, counts between
        {0, 2, XType::high, 9}, {13, 0, XType::high, 13}, {0, 1, XType::mid, 13},
        {0, 1, XType::mid, 13}, {15, 0, XType::mid, 15},  {0, 0, XType::low, 15},
        {0, 1, XType::mid, 15}, {10, 0, XType::mid, 10},  {0, 2, XType::high, 10},
        {0, 0, XType::low, 10}, {9, 0, XType::low, 9}};
    // The steps share one board, so each starts from the state the last one left and their order
    // matters. For {13, 0, high, 13}, SelectX(4) runs and high must survive from the press before
    // it.
    for (const Step& s : steps) {
        std::string where;
        if (s.count) {
            b.gameManager->SelectX(s.count - 9);
            where = std::to_string(s.count) + " slots";
        } else {
            EXPECT_TRUE(b.riskButtons[s.riskButton]->Press());
            where = "risk button " + std::to_string(s.riskButton);
        }
        // No frame runs between the action and this check, so the row has to be rewritten within
        // the call itself.
        ExpectRow(b, s.risk, s.slots, where + " at " + std::to_string(s.slots) + " slots");
    }
}

TEST(RiskSelection, ARiskChangeEndsTheNoRiskZoneAndTheNewValuesShowUnraised) {
    MiniBoard b;
    b.row->NoRiskZone();
    // Disabled by hand, so that finding it usable later can only come from the zone being ended.
    b.noRiskView->button->interactable = false;
    b.riskButtons[0]->Press();  // the risk already chosen: the zone stays
    EXPECT_TRUE(b.row->noRiskZone);
    EXPECT_FALSE(b.noRiskView->button->interactable);
    b.riskButtons[2]->Press();
    EXPECT_FALSE(b.row->noRiskZone);
    EXPECT_TRUE(b.noRiskView->button->interactable);
    // A slot still lifted to 1 would differ here from any table value below 1.
    ExpectRow(b, XType::high, 9, "after the zone");
}
