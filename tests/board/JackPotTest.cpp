#include <gtest/gtest.h>

#include <algorithm>

#include "board/MiniBoard.hpp"
#include "core/Money.hpp"
#include "platform/Random.hpp"

using testing_support::MiniBoard;

namespace {

int IndexOf(const XButtonController& row, const XButton* slot) {
    return static_cast<int>(std::find(row.xButtons.begin(), row.xButtons.end(), slot) -
                            row.xButtons.begin());
}
float Top(const std::vector<float>& values) {
    return *std::max_element(values.begin(), values.end());
}

}  // namespace

// The jackpot slot shows and pays the row's top multiplier until it ends, then its own value in
// its own colour; on 9 slots it never falls on the leftmost slot (index 8).
TEST(JackPot, PaysTheTopMultiplierUntilItEndsNeverOnTheLeftmostSlot) {
    MiniBoard board;
    XButtonController& row = *board.row;
    engine::Random::Seed(3);
    for (int round = 0; round < 200; ++round) {
        board.jackpot->JackPodEnable();
        XButton* slot = board.jackpot->GetJackPod();
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(IndexOf(row, slot), 8);
        board.jackpot->JackPotFinish();
    }

    board.jackpot->JackPodEnable();
    XButton* slot = board.jackpot->GetJackPod();
    const int index = IndexOf(row, slot);
    const engine::Color own = row.colors9[index];
    EXPECT_EQ(slot->xValue, Top(row.lowValues9));
    EXPECT_EQ(slot->text->text, MultiplierLabel(Top(row.lowValues9)));
    EXPECT_EQ(slot->renderer->color.r, board.jackpot->jpColor.r);
    const BigInt before = board.wallet->money;
    slot->Animation(BigInt(100), false);
    EXPECT_EQ(board.wallet->money - before,
              MultiplyWithFixedPoint(BigInt(100), Top(row.lowValues9)));

    board.jackpot->JackPotFinish();
    EXPECT_FALSE(slot->IsJackPot());
    EXPECT_EQ(slot->xValue, row.lowValues9[index]);
    EXPECT_EQ(slot->renderer->color.r, own.r);
    EXPECT_EQ(slot->renderer->color.b, own.b);
}

// A risk change skips the jackpot slot; when the jackpot ends the slot shows and pays the value
// of the risk now in force, not the one it had before the jackpot.
TEST(JackPot, EndingAfterARiskChangeGivesTheSlotTheNewRisksValue) {
    MiniBoard board;
    XButtonController& row = *board.row;
    board.jackpot->JackPodEnable();
    XButton* slot = board.jackpot->GetJackPod();
    const int index = IndexOf(row, slot);
    board.riskButtons[2]->Press();  // high
    EXPECT_EQ(slot->xValue, Top(row.lowValues9));
    const int other = index == 0 ? 1 : 0;
    EXPECT_EQ(row.xButtons[other]->xValue, row.highValues9[other]);

    board.jackpot->JackPotFinish();
    EXPECT_EQ(slot->xValue, row.highValues9[index]);
    EXPECT_EQ(slot->text->text, MultiplierLabel(row.highValues9[index]));
}

// A second jackpot while one runs ends the first: exactly one slot is ever a jackpot, and after
// the end none is.
TEST(JackPot, ASecondJackpotEndsTheRunningOneFirst) {
    MiniBoard board;
    XButtonController& row = *board.row;
    engine::Random::Seed(11);
    for (int round = 0; round < 30; ++round) board.jackpot->JackPodEnable();
    const auto jackpots = std::count_if(row.xButtons.begin(), row.xButtons.end(),
                                        [](XButton* s) { return s->IsJackPot(); });
    EXPECT_EQ(jackpots, 1);
    board.jackpot->JackPotFinish();
    for (int i = 0; i <= row.boxCount; ++i) {
        EXPECT_FALSE(row.xButtons[i]->IsJackPot());
        EXPECT_EQ(row.xButtons[i]->xValue, row.lowValues9[i]) << "slot " << i;
    }
}

// The no-risk zone shows on the row: the slots it lifts to 1 take its colour and pay 1x; the
// others keep theirs, and its end brings the true values and colours back.
TEST(NoRiskZone, LiftedSlotsShowTheZoneAndPayOneUntilItEnds) {
    MiniBoard board;
    XButtonController& row = *board.row;
    row.noRiskColor = {0.4f, 0.9f, 0.6f, 1};
    row.NoRiskZone();
    for (int i = 0; i <= row.boxCount; ++i) {
        XButton& slot = *row.xButtons[i];
        const float own = row.lowValues9[i];
        EXPECT_EQ(slot.xValue, std::max(own, 1.0f));
        EXPECT_EQ(slot.renderer->color.g == 0.9f, own < 1) << "slot " << i;
    }
    const int lifted = static_cast<int>(
        std::find_if(row.lowValues9.begin(), row.lowValues9.end(), [](float v) { return v < 1; }) -
        row.lowValues9.begin());
    const BigInt before = board.wallet->money;
    row.xButtons[lifted]->Animation(BigInt(100), false);
    EXPECT_EQ(board.wallet->money - before, BigInt(100));

    row.NoRiskFinish();
    EXPECT_EQ(row.xButtons[lifted]->xValue, row.lowValues9[lifted]);
    EXPECT_EQ(row.xButtons[lifted]->renderer->color.g, row.colors9[lifted].g);
}
