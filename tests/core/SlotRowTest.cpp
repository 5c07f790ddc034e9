/*
 * Exercises the row of multiplier slots: its layout, the values it shows, and what it raises when
 * it changes or a ball lands. Slot count and risk level together choose the list of values, and
 * the no-risk zone and the jackpot are laid over that list. A change of risk or count ends the
 * no-risk zone, whereas the jackpot survives a change of risk and ends with a change of count.
 * Throughout, boxCount is the index of the last slot in use, one less than the number of slots.
 */
#include <gtest/gtest.h>

#include "board/JackPotController.hpp"
#include "platform/Random.hpp"
#include "support/LogCapture.hpp"
#include "game/SceneLinks.hpp"
#include "support/MiniRow.hpp"

using testing_support::MiniRow;

namespace {
std::vector<float> ShownValues(const XButtonController& row) {
    std::vector<float> v;
    // The bound is inclusive because boxCount is an index. Slots beyond it are not part of the
    // current layout and are left out.
    for (int i = 0; i <= row.boxCount; ++i) v.push_back(row.xButtons[i]->xValue);
    return v;
}
}  // namespace

TEST(SlotRow, LaysOutNineAndFifteenSlotsCentredWithIndexZeroOnTheRight) {
    MiniRow game;
    XButtonController& row = *game.row;
    EXPECT_EQ(row.boxCount, 8);
    // Neighbours are 0.4665 apart and the row is centred on 0, so slot 0 of nine sits at 4 x
    // 0.4665 = 1.866. With fifteen slots it sits at 7 x 0.4665 = 3.2655.
    EXPECT_NEAR(row.xButtons[0]->gameObject().Position().x, 1.866f, 1e-5f);
    EXPECT_NEAR(row.xButtons[1]->gameObject().Position().x, 1.3995f, 1e-5f);
    EXPECT_NEAR(row.xButtons[8]->gameObject().Position().x, -1.866f, 1e-5f);
    EXPECT_FALSE(row.xButtons[9]->gameObject().ActiveSelf());

    row.SetPositionAndColor(15);
    EXPECT_EQ(row.boxCount, 14);
    EXPECT_NEAR(row.xButtons[0]->gameObject().Position().x, 3.2655f, 1e-5f);
    EXPECT_NEAR(row.xButtons[14]->gameObject().Position().x, -3.2655f, 1e-5f);
    for (auto* slot : row.xButtons) EXPECT_TRUE(slot->gameObject().ActiveSelf());
    EXPECT_EQ(row.xButtons[3]->text->text, MultiplierLabel(row.lowValues15[3]));
    EXPECT_EQ(row.xButtons[2]->renderer->color.a, 100.0f);  // alpha 100, not 1
}

// The comparison is exact, so each layout has to be computed afresh from the count. Moving slots
// relative to where they stood would let rounding errors build up over the changes of count.
TEST(SlotRow, LayingOutTheSameCountAgainGivesBitIdenticalPositions) {
    MiniRow game;
    XButtonController& row = *game.row;
    row.gameObject().localPosition = {0, -3.123457f, 0};
    row.SetPositionAndColor(13);
    std::vector<engine::Vec3> first;
    for (auto* s : row.xButtons) first.push_back(s->gameObject().Position());
    for (int n : {9, 15, 11, 13, 13}) row.SetPositionAndColor(n);
    // Only the 13 slots of this layout are compared; the last two may still be where the 15-slot
    // layout put them.
    for (size_t i = 0; i < 13; ++i) EXPECT_EQ(row.xButtons[i]->gameObject().Position(), first[i]);
}

// The zone shows the larger of 1 and the listed value, so 0.2 becomes 1 while 2 stays. The list
// itself is not changed, which is how ending the zone can bring the old values and labels back.
TEST(SlotRow, NoRiskZoneRaisesValuesBelowOneUntilItEnds) {
    MiniRow game;
    XButtonController& row = *game.row;
    row.lowValues9 = {0.2f, 0.5f, 1, 2, 3, 2, 1, 0.5f, 0.2f};
    row.Start();  // gather the edited list
    row.NoRiskZone();
    EXPECT_EQ(ShownValues(row), (std::vector<float>{1, 1, 1, 2, 3, 2, 1, 1, 1}));
    EXPECT_EQ(row.xButtons[0]->text->text, "1x");
    row.NoRiskFinish();
    EXPECT_EQ(ShownValues(row), row.lowValues9);
    EXPECT_EQ(row.xButtons[0]->text->text, "0.2x");
}

TEST(SlotRow, RiskOrCountChangeEndsTheNoRiskZoneButTheSameCountDoesNot) {
    MiniRow game;
    XButtonController& row = *game.row;
    row.NoRiskZone();
    // Laying out the same count must not count as a change, or a repeated call would cut the zone
    // short.
    row.SetPositionAndColor(9);  // same count
    EXPECT_TRUE(row.noRiskZone);
    row.SelectMidValues();
    EXPECT_FALSE(row.noRiskZone);
    EXPECT_EQ(ShownValues(row), row.midValues9);  // new level shown without the no-risk change
    row.NoRiskZone();
    row.SetPositionAndColor(10);
    EXPECT_FALSE(row.noRiskZone);
    EXPECT_EQ(ShownValues(row), row.midValues10);
}

TEST(SlotRow, JackpotSlotKeepsItsValueAndColourUntilTheCountChanges) {
    MiniRow game;
    XButtonController& row = *game.row;
    auto& jackpot = game.scene.CreateObject("Jackpot").AddComponent<JackPotController>();
    jackpot.row = game.row;
    game::LinkRowToBoosts(*game.row, nullptr, nullptr, &jackpot);
    jackpot.jpColor = {1, 0.9f, 0, 1};
    engine::Random::Seed(7);
    jackpot.JackPodEnable();
    XButton* slot = jackpot.GetJackPod();
    ASSERT_NE(slot, nullptr);
    const float top = *std::max_element(row.lowValues9.begin(), row.lowValues9.end());
    // The jackpot slot is drawn at random, so its index is recovered by searching for the pointer;
    // the later checks need it to look up the value lists.
    const int index = static_cast<int>(std::find(row.xButtons.begin(), row.xButtons.end(), slot) -
                                       row.xButtons.begin());
    const float own = row.lowValues9[index];
    EXPECT_EQ(slot->xValue, top);

    row.SelectHighValues();
    row.NoRiskZone();
    EXPECT_EQ(slot->xValue, top);
    EXPECT_EQ(slot->renderer->color.g, 0.9f);
    // Any slot other than the jackpot will do for comparison. It must show the high-risk value
    // raised to at least 1, which proves that both changes did reach the rest of the row.
    EXPECT_EQ(row.xButtons[index == 0 ? 1 : 0]->xValue,
              std::max(1.0f, row.highValues9[index == 0 ? 1 : 0]));

    row.SetPositionAndColor(11);  // a new count restores the slot and ends the jackpot
    EXPECT_EQ(jackpot.GetJackPod(), nullptr);
    EXPECT_FALSE(slot->IsJackPot());
    EXPECT_EQ(slot->xValue, row.highValues11[index]);
    (void)own;
}

// Index 0 is on the right, so index 8 is the leftmost of nine slots. With 400 even draws over the
// other eight, missing one of them is practically impossible, and the fixed seed makes the run
// repeatable.
TEST(SlotRow, RandomPickNeverTakesTheLeftmostActiveSlot) {
    MiniRow game;
    engine::Random::Seed(1);
    std::set<XButton*> seen;
    for (int i = 0; i < 400; ++i) seen.insert(game.row->ActiveRandomButton());
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_FALSE(seen.contains(game.row->xButtons[8]));
}

TEST(SlotRow, MissingColourListLogsAndKeepsTheLayout) {
    MiniRow game;
    game.row->allColors.pop_back();  // no list of 15
    testing_support::LogCapture log;
    game.row->SetPositionAndColor(15);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "ColorERROR"), 1);
    // The new count is stored although the colour step fails, so boxCount reads 14 while slot 14
    // stays inactive.
    EXPECT_FALSE(game.row->xButtons[14]->gameObject().ActiveSelf());
    EXPECT_EQ(game.row->boxCount, 14);
}

TEST(SlotRow, TwoLandingsInOneSlotBothPayButTheSlotDipsOnce) {
    MiniRow game;
    XButton& slot = *game.row->xButtons[0];  // multiplier 9 on the 9-slot low row
    BigInt paid(0);
    slot.paid.Subscribe([&paid](XButton&, const BigInt&, const BigInt& payout, float, bool, bool) {
        paid = paid + payout;
    });
    slot.Animation(BigInt(100), false);
    game.scene.RunFor(0.1f);
    slot.Animation(BigInt(100), false);
    // Each landing pays 100 x 9 = 900 during the call itself, so both payments are in before the
    // animation has finished.
    EXPECT_EQ(paid, BigInt(1800));
    EXPECT_TRUE(slot.isAnimate);
    // This is 0.24 s after the first landing but only 0.14 s after the second. A further 0.35 s
    // must bring the slot back to rest and clear the flag.
    game.scene.RunFor(0.14f);
    EXPECT_LT(slot.animationTransform->localPosition.y, -0.5f);  // the first dip, not restarted
    game.scene.RunFor(0.35f);
    EXPECT_FALSE(slot.isAnimate);
    EXPECT_EQ(slot.animationTransform->localPosition.y, 0.0f);
}

// The row alone, with no board root, wallet, views or jackpot in the scene: what it would tell
// them is raised as notifications, and no stand-in service is made for anyone.
TEST(SlotRow, ChangesAndPaymentsAreRaisedWithoutTheServicesAbove) {
    // Capture starts before the scene is built so that messages logged during construction are
    // covered by the checks at the end.
    testing_support::LogCapture log;
    MiniRow game;
    XButtonController& row = *game.row;
    std::vector<std::string> heard;
    row.noRiskDisabled.Subscribe([&heard] { heard.push_back("no-risk off"); });
    // The count arrives as an argument because the row still holds the old one at that moment:
    // listeners hear 10 while boxCount + 1 is 9. They can therefore still deal with the old
    // layout.
    row.slotCountChanged.Subscribe([&heard, &row](int count) {
        heard.push_back("count " + std::to_string(count) + " (row still at " +
                        std::to_string(row.boxCount + 1) + ")");
    });
    const int second = row.slotCountChanged.Subscribe([&heard](int) { heard.push_back("second"); });

    row.SetPositionAndColor(9);  // the same count: nothing changes
    EXPECT_TRUE(heard.empty());
    row.SetPositionAndColor(10);
    // The end of the no-risk zone is announced before the new count, and it is announced even
    // though this test never started a zone. Listeners to the count are called in the order they
    // subscribed.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"no-risk off", "count 10 (row still at 9)", "second"}));
    EXPECT_EQ(row.boxCount, 9);
    heard.clear();
    row.slotCountChanged.Unsubscribe(second);
    row.SelectHighValues();  // a new risk ends the no-risk zone only
    EXPECT_EQ(heard, (std::vector<std::string>{"no-risk off"}));

    int payments = 0;
    BigInt paid(0);
    XButton& slot = *row.xButtons[0];  // multiplier 100 on the 10-slot high row
    slot.paid.Subscribe(
        [&](XButton& from, const BigInt& value, const BigInt& payout, float x, bool golden, bool) {
            ++payments;
            paid = payout;
            EXPECT_EQ(&from, &slot);
            EXPECT_EQ(value, BigInt(7));
            EXPECT_EQ(x, 100.0f);
            EXPECT_TRUE(golden);
        });
    slot.Animation(BigInt(7), true);
    EXPECT_EQ(payments, 1);
    EXPECT_EQ(paid, BigInt(700));

    EXPECT_FALSE(log.Contains("No instance of"));
    EXPECT_FALSE(log.Contains("Temp Instance"));
    EXPECT_EQ(game.scene.FindObject("Temp Instance of GameManager"), nullptr);
}
