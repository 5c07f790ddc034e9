/*
 * Checks that choosing a slot count rearranges the whole board: sections, slot row, trap layouts,
 * pins and golden traps. Two tests walk one path of counts on a single board, so anything left
 * over from an earlier count fails a later check.
 */
#include <gtest/gtest.h>

#include "board/MiniBoard.hpp"

using testing_support::MiniBoard;

namespace {
// Visits every count, growing, shrinking, skipping and coming back.
constexpr int kPath[] = {15, 9, 12, 10, 14, 11, 13, 12, 13, 9, 15, 12};
}  // namespace

TEST(BoardSections, OneMoreSectionPerSlotAboveNineAndTheRowUnderTheLastShown) {
    MiniBoard b;
    for (int n : kPath) {
        SCOPED_TRACE(std::to_string(n) + " slots");
        b.gameManager->SelectX(n - 9);
        b.scene.RunFrames(2);  // the row moves in 0.01 s on the next physics step
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(b.sections[i]->ActiveSelf(), i < n - 9) << "section " << i;
        // Nine slots show no section, so the row hangs from the default height. Above that the
        // last shown section is n - 10: 12 slots show sections 0 to 2 and measure from 2.
        const float reference = n == 9 ? MiniBoard::kDefaultY : MiniBoard::SectionY(n - 10);
        EXPECT_EQ(b.row->gameObject().Position().y, reference - MiniBoard::kGap);
        EXPECT_EQ(b.row->boxCount, n - 1);
        for (int i = 0; i < 15; ++i)
            EXPECT_EQ(b.row->xButtons[i]->gameObject().ActiveSelf(), i < n) << "slot " << i;
    }
}

TEST(BoardSections, EachCountShowsItsTrapLayoutAndHidesThePinsItsTrapsReplace) {
    MiniBoard b;
    struct Pin {
        const char* name;
        std::vector<int> coveredAt;  // the counts whose traps stand in its place
    } pins[] = {{"BasePin0", {9}},     {"BasePin1", {10}},  {"BasePin2", {}},
                {"SectionPin0", {11}}, {"SectionPin1", {}}, {"SectionPin2", {12, 13}},
                {"SectionPin3", {14}}, {"SectionPin4", {}}, {"SectionPin5", {15}}};
    auto check = [&](int n) {
        SCOPED_TRACE(std::to_string(n) + " slots");
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(b.layouts[k]->ActiveSelf(), k == n - 9) << "layout " << 9 + k;
        for (const Pin& p : pins) {
            const bool covered =
                std::find(p.coveredAt.begin(), p.coveredAt.end(), n) != p.coveredAt.end();
            EXPECT_EQ(b.Pin(p.name).ActiveSelf(), !covered) << p.name;
        }
    };
    check(9);  // the scene's starting board
    for (int n : kPath) {
        // No frame runs before the check, so layouts and pins must switch within SelectX itself,
        // unlike the row.
        b.gameManager->SelectX(n - 9);
        check(n);
    }
}

TEST(BoardSections, TrapsOfAHiddenLayoutAreNoLongerGolden) {
    MiniBoard b;
    TrapObject& trap = *b.layoutTraps[0];
    // Gilded by hand rather than through GoldenTrigger, so hiding the layout must reset even a
    // trap without a glow object.
    trap.isGolden = true;
    trap.spriteRenderer->color = b.spawner->goldColor;
    b.gameManager->SelectX(3);
    EXPECT_FALSE(trap.isGolden);
    // White is this trap's scene colour; a trap tinted otherwise returns to its own.
    EXPECT_EQ(trap.spriteRenderer->color, engine::Color::White());
}
