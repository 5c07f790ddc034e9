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

// An unlock that completes while balls fall (an ad that does not stop play, a ticket) stores
// the level, but every slot-count button stays unusable and the board keeps its count until the
// last ball is gone, whoever refreshes the looks meanwhile; then the board goes to the new count.
TEST(BallLock, AnUnlockWhileBallsFallKeepsEveryCountButtonLocked) {
    MiniBoard b;
    b.AddBalls(3);
    b.scene.RunFrames(1);
    b.counts->RowAdsFinish();
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 4);
    b.counts->SelectedX(b.counts->saveID);
    b.counts->SelectedX(1);  // a call from code, not a press: the board keeps its count
    for (int i = 0; i < 7; ++i) EXPECT_FALSE(b.countButtons[i]->interactable) << i;
    for (int i : {1, 3}) EXPECT_FALSE(b.countButtons[i]->Press()) << i;
    EXPECT_EQ(b.row->boxCount + 1, 9);
    EXPECT_FALSE(b.unlockOffer->ActiveSelf());

    b.RemoveBalls();
    b.scene.RunFrames(2);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(b.countButtons[i]->interactable, i <= 4) << i;
    EXPECT_EQ(b.row->boxCount + 1, 12) << "the landed balls let the unlocked count in";
    EXPECT_EQ(b.counts->saveID, 3);
}

// A board staged on a count above the unlock level (the window's --slots): the count shows as
// chosen, refreshing the looks (a landing, a closed offer) never opens the unlock offer, and
// only a press on the next count does.
TEST(BallLock, AStagedLockedCountNeverOpensTheOfferByItself) {
    MiniBoard b;
    b.counts->saveID = 3;
    b.gameManager->SelectX(3);
    b.counts->SelectedX(3);
    EXPECT_FALSE(b.unlockOffer->ActiveSelf());
    EXPECT_EQ(b.countButtons[3]->targetGraphic->sprite, &b.selectedLook);
    b.AddBalls(1);
    b.scene.RunFrames(1);
    b.RemoveBalls();
    b.scene.RunFrames(2);  // the landing refreshed the looks
    EXPECT_FALSE(b.unlockOffer->ActiveSelf());
    EXPECT_EQ(b.row->boxCount + 1, 12);
    EXPECT_TRUE(b.countButtons[0]->Press());
    EXPECT_EQ(b.row->boxCount + 1, 9);
    EXPECT_TRUE(b.countButtons[3]->Press());  // now 12 is the next to unlock again
    EXPECT_TRUE(b.unlockOffer->ActiveSelf());
}
