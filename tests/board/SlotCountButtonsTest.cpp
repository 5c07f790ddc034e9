#include <gtest/gtest.h>
#include <vector>

#include "board/MiniBoard.hpp"
#include "foundation/Constants.hpp"
#include "platform/SettingsStore.hpp"

using testing_support::MiniBoard;

namespace {

/// Checks the seven slot-count buttons at unlock level `level` with button `selected` chosen:
/// selected or open below the level; the next to unlock at it (locked look, still pressable);
/// locked and unusable above it.
void ExpectButtons(const MiniBoard& b, int level, int selected, const std::string& where) {
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(where + ": button " + std::to_string(i));
        const engine::Button& button = *b.countButtons[i];
        const engine::Sprite* look = button.targetGraphic->sprite;
        if (i < level) {
            EXPECT_EQ(look, i == selected ? &b.selectedLook : &b.openLook);
        } else if (i > level || i != selected) {  // a pressed next-to-unlock keeps its look
            EXPECT_EQ(look, &b.lockedLook);
        }
        EXPECT_EQ(button.interactable, i <= level);
    }
}

int Slots(const MiniBoard& b) { return b.row->boxCount + 1; }

}  // namespace

TEST(SlotCountButtons, FreshInstallOpensNineToElevenAndOffersTwelve) {
    MiniBoard b;
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 3);
    ExpectButtons(b, 3, 0, "fresh install");
    EXPECT_EQ(b.counts->saveID, 0);
    EXPECT_EQ(Slots(b), 9);
    EXPECT_FALSE(b.unlockOffer->ActiveSelf());

    // Only the next count is pressable among the locked ones; the others take no press.
    for (int i = 4; i < 7; ++i) EXPECT_FALSE(b.countButtons[i]->Press()) << i;
    EXPECT_FALSE(b.unlockOffer->ActiveSelf());
    EXPECT_EQ(Slots(b), 9);
}

// The unlock level is the only board setting the game keeps: the slot count and the risk
// always start at 9 and low. A level the game could not have written is kept to 1..7.
TEST(SlotCountButtons, StoredUnlockLevelDecidesTheButtonsAtStart) {
    struct Case {
        const char* what;
        int stored;  // -1000: nothing stored
        int level;   // the level the buttons follow
    } cases[] = {{"nothing stored", -1000, 3}, {"one unlock", 4, 4},
                 {"one short of all", 6, 6},   {"everything open", 7, 7},
                 {"beyond the last", 12, 7},   {"nothing open", 0, 1},
                 {"below nothing", -5, 1}};
    for (const Case& c : cases) {
        MiniBoard b(false);
        if (c.stored != -1000)
            engine::SettingsStore::Shared().SetInt(Misc::Constants::RowUnlockID, c.stored);
        b.scene.RunFrames(1);
        ExpectButtons(b, c.level, 0, c.what);
        EXPECT_EQ(Slots(b), 9) << c.what;
        EXPECT_EQ(b.row->GetXType(), XType::low) << c.what;
        EXPECT_FALSE(b.unlockOffer->ActiveSelf()) << c.what;
    }
}

TEST(SlotCountButtons, AStoredLevelThatIsNotANumberCountsAsTheDefault) {
    MiniBoard b(false);
    engine::SettingsStore::Shared().SetString(Misc::Constants::RowUnlockID, "7");
    b.scene.RunFrames(1);
    ExpectButtons(b, 3, 0, "text under the key");
    EXPECT_FALSE(b.countButtons[4]->Press());
}

// An edited or old save below 1 still opens 9 slots, offers 10, and an unlock from it opens 10
// for good (saved at once, so a quit right after it keeps it).
TEST(SlotCountButtons, AnUnlockFromAStoredLevelBelowOneOpensTheSecondCountForGood) {
    for (int stored : {0, -5}) {
        MiniBoard b(false);
        engine::SettingsStore::Shared().SetInt(Misc::Constants::RowUnlockID, stored);
        b.scene.RunFrames(1);
        EXPECT_EQ(Slots(b), 9) << stored;
        EXPECT_TRUE(b.countButtons[1]->Press()) << stored;
        EXPECT_TRUE(b.unlockOffer->ActiveSelf()) << stored;
        b.counts->RowAdsFinish();
        b.data.ReopenStore();
        EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 2) << stored;
        ExpectButtons(b, 2, 1, "after the unlock from " + std::to_string(stored));
        EXPECT_EQ(Slots(b), 10) << "the board goes to the count just unlocked";
    }
}

// The unlock switches the board to the count just bought and says so.
TEST(SlotCountButtons, TheNextCountOpensTheOfferAndAnUnlockSwitchesToIt) {
    MiniBoard b;
    EXPECT_TRUE(b.countButtons[3]->Press());
    EXPECT_TRUE(b.unlockOffer->ActiveSelf());
    EXPECT_EQ(Slots(b), 9);
    EXPECT_EQ(b.counts->saveID, 0);
    // While the offer is open no button shows as selected; the board stays on 9.
    EXPECT_EQ(b.countButtons[0]->targetGraphic->sprite, &b.openLook);
    EXPECT_EQ(b.countButtons[3]->targetGraphic->sprite, &b.lockedLook);

    b.unlockOffer->SetActive(false);
    std::vector<int> said;
    b.counts->onUnlocked = [&](int slots) { said.push_back(slots); };
    b.counts->RowAdsFinish();
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 4);
    EXPECT_EQ(said, std::vector<int>{12});
    EXPECT_EQ(Slots(b), 12);
    EXPECT_EQ(b.counts->saveID, 3);
    EXPECT_FALSE(b.unlockOffer->ActiveSelf());
    ExpectButtons(b, 4, 3, "twelve unlocked and chosen");

    EXPECT_TRUE(b.countButtons[4]->Press());  // the following one is now the offer
    EXPECT_TRUE(b.unlockOffer->ActiveSelf());
    EXPECT_EQ(Slots(b), 12);
}

TEST(SlotCountButtons, UnlockingEveryCountLeavesNoOfferAndEveryButtonSelectsItsCount) {
    MiniBoard b;
    for (int level = 3; level < 9; ++level) b.counts->RowAdsFinish();  // two more than there are
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 7);
    ExpectButtons(b, 7, 6, "all unlocked");
    EXPECT_EQ(Slots(b), 15) << "the last unlock leaves the board on 15";
    for (int i : {6, 2, 5, 0, 4, 1, 3}) {
        EXPECT_TRUE(b.countButtons[i]->Press());
        EXPECT_EQ(Slots(b), 9 + i);
        ExpectButtons(b, 7, i, std::to_string(9 + i) + " chosen");
    }
    EXPECT_FALSE(b.unlockOffer->ActiveSelf());
}

// A change of slot count ends a running no-risk zone and jackpot and gives their boost buttons
// back; pressing the count already chosen is not a change.
TEST(SlotCountButtons, ChangingTheCountEndsNoRiskZoneAndJackpotButReselectingDoesNot) {
    MiniBoard b;
    b.countButtons[1]->Press();
    auto start = [&] {
        b.row->NoRiskZone();
        b.jackpot->JackPodEnable();
        b.noRiskView->button->interactable = false;
        b.jackPotView->button->interactable = false;
    };
    start();
    XButton* slot = b.jackpot->GetJackPod();
    ASSERT_NE(slot, nullptr);

    b.countButtons[1]->Press();  // the same count
    EXPECT_TRUE(b.row->noRiskZone);
    EXPECT_EQ(b.jackpot->GetJackPod(), slot);
    EXPECT_FALSE(b.noRiskView->button->interactable);
    EXPECT_FALSE(b.jackPotView->button->interactable);

    b.countButtons[0]->Press();  // another count
    EXPECT_FALSE(b.row->noRiskZone);
    EXPECT_EQ(b.jackpot->GetJackPod(), nullptr);
    EXPECT_FALSE(slot->IsJackPot());
    EXPECT_TRUE(b.noRiskView->button->interactable);
    EXPECT_TRUE(b.jackPotView->button->interactable);
    // The 9-slot row shows its true values, the old jackpot slot included.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(b.row->xButtons[i]->xValue, b.row->lowValues9[i]) << i;
}
