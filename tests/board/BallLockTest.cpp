#include <gtest/gtest.h>

#include "board/MiniBoard.hpp"
#include "foundation/Constants.hpp"

using testing_support::MiniBoard;

// The slot count cannot change under a falling ball: the input lock on the ball container
// makes every slot-count button unusable from the first ball in play until the last is gone,
// then gives them back as the unlock level and the selection say.
TEST(BallLock, SlotCountButtonsLockWhileBallsFallAndReturnRefreshedAfter) {
    MiniBoard b;
    b.counts->RowAdsFinish();  // level 4: 9..12 open, 13 next, 14 and 15 locked
    b.countButtons[2]->Press();
    ASSERT_EQ(b.row->boxCount + 1, 11);

    b.AddBalls(2);  // a multiplier line brings several balls into play
    b.scene.RunFrames(1);
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(b.countButtons[i]->interactable) << i;
    for (int i : {0, 3, 4}) EXPECT_FALSE(b.countButtons[i]->Press()) << i;
    EXPECT_EQ(b.row->boxCount + 1, 11);
    EXPECT_FALSE(b.unlockOffer->ActiveSelf());
    // Risk stays free while balls fall.
    EXPECT_TRUE(b.riskButtons[2]->Press());
    EXPECT_EQ(b.row->GetXType(), XType::high);

    b.scene.Destroy(*b.balls->Child(0));
    b.scene.RunFrames(2);  // one ball lands: still locked
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(b.countButtons[i]->interactable) << i;

    b.RemoveBalls();
    b.scene.RunFrames(2);  // gone at the end of one frame, released in the next
    for (int i = 0; i < 7; ++i) EXPECT_EQ(b.countButtons[i]->interactable, i <= 4) << i;
    EXPECT_EQ(b.countButtons[2]->targetGraphic->sprite, &b.selectedLook);
    EXPECT_EQ(b.countButtons[0]->targetGraphic->sprite, &b.openLook);
    EXPECT_EQ(b.countButtons[4]->targetGraphic->sprite, &b.lockedLook);
    EXPECT_EQ(b.countButtons[6]->targetGraphic->sprite, &b.lockedLook);
    EXPECT_EQ(b.row->boxCount + 1, 11);  // giving the buttons back does not redo the board
    EXPECT_FALSE(b.unlockOffer->ActiveSelf());

    EXPECT_TRUE(b.countButtons[3]->Press());
    EXPECT_EQ(b.row->boxCount + 1, 12);
}
