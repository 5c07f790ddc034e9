/*
 * Checks how a ball's value grows when it is gilded and what a slot pays when the ball lands on
 * it. Balls are cloned from the row's template and contacts are handed to them directly, without a
 * physics step. Subscribers on the ball template and on the slots record what is raised, and the
 * tests compare those records with worked payouts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/MiniRow.hpp"

using testing_support::MiniRow;

namespace {
struct BallFixture : ::testing::Test {
    MiniRow game;

    Ball& NewBall(int value) {
        engine::GameObject& o = game.scene.Instantiate(*game.ballTemplate, game.balls);
        Ball& ball = *o.GetComponent<Ball>();
        ball.SetBallMoney(BigInt(value));
        return ball;
    }
};
}  // namespace

TEST_F(BallFixture, GoldenCollectMultipliesABallOnlyOnce) {
    Ball& ball = NewBall(100);
    ball.GoldenCollect();
    ball.GoldenCollect();
    EXPECT_TRUE(ball.IsGolden());
    EXPECT_EQ(ball.GetBallValue(), BigInt(500));
    EXPECT_TRUE(ball.goldenObject->ActiveSelf());
    EXPECT_EQ(ball.spriteRenderer->color, game.spawner->goldColor);
}

// A landing is heard twice, in this order: the ball's `landed` (the sound, at the slot's
// pitch), then the slot's `paid` (the wallet, then the looks); a second slot in the same step
// is ignored.
TEST_F(BallFixture, LandingRaisesLandedThenPaidOnceWithTheValueTimesTheMultiplier) {
    std::vector<std::string> heard;
    // Subscribing on the template is enough: the landings of balls cloned from it are heard here.
    game.BallTemplate().landed.Subscribe([&heard](const XButton& slot) {
        heard.push_back("landed " + MultiplierLabel(slot.pitchValues));
    });
    XButton& slot = *game.row->xButtons[4];
    XButton& next = *game.row->xButtons[5];
    // Holds copies, because the event passes the amounts by reference and they are checked after
    // the contact is over.
    struct Paid {
        BigInt value, payout;
        float multiplier;
        bool golden;
    };
    std::vector<Paid> paid;
    // Both slots are watched, so a payment from the second one would fail the sender check and add
    // an extra entry.
    for (XButton* s : {&slot, &next})
        s->paid.Subscribe([&](XButton& from, const BigInt& value, const BigInt& payout,
                              float multiplier, bool golden, bool) {
            EXPECT_EQ(&from, &slot);
            heard.push_back("paid");
            paid.push_back({value, payout, multiplier, golden});
        });

    struct Case {
        int value;
        bool golden;
        float multiplier;
        int payout;
    } cases[] = {
        {100, true, 2.0f, 1000},  // golden: worth 500
        {100, false, 0.5f, 50},
        {100, false, 1.0f, 100},
        {333, false, 0.3f, 99},  // through the fixed point, truncated
    };
    for (const Case& c : cases) {
        heard.clear();
        paid.clear();
        Ball& ball = NewBall(c.value);
        if (c.golden) ball.GoldenCollect();
        // The second argument is the pitch. It stays at 1.5 while the multiplier varies, so
        // "landed 1.5x" shows that the label comes from the pitch.
        slot.SetXValue(c.multiplier, 1.5f);
        ball.OnCollisionEnter2D({&slot.gameObject(), nullptr});
        ball.OnCollisionEnter2D({&next.gameObject(), nullptr});  // same step: ignored
        EXPECT_EQ(heard, (std::vector<std::string>{"landed 1.5x", "paid"})) << c.value;
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0].value, BigInt(c.golden ? c.value * 5 : c.value));
        // Golden: 100 x 5 = 500, times 2 pays 1000. For 333 x 0.3 = 99.9 the fraction is dropped
        // and 99 is paid.
        EXPECT_EQ(paid[0].payout, BigInt(c.payout));
        EXPECT_EQ(paid[0].multiplier, c.multiplier);
        EXPECT_EQ(paid[0].golden, c.golden);
        EXPECT_TRUE(ball.HasLanded());
        // No frame has run since the contact, so the ball can still be read although it is already
        // marked destroyed.
        EXPECT_TRUE(ball.gameObject().IsDestroyed());
        EXPECT_FALSE(ball.goldenObject->ActiveSelf());
        game.scene.RunFor(1.0f);
    }
}

TEST_F(BallFixture, ABallDroppedUnderAnotherRiskPaysThatRisksMultiplier) {
    std::vector<float> multipliers;
    XButton& edge = *game.row->xButtons[0];  // low 9, mid 27, high 90 on 9 slots
    edge.paid.Subscribe([&](XButton&, const BigInt&, const BigInt&, float m, bool, bool) {
        multipliers.push_back(m);
    });
    Ball& mid = NewBall(10);
    mid.dropRisk = XType::mid;
    mid.hasDropRisk = true;
    Ball& unlinked = NewBall(10);  // without the row a slot pays what it shows
    unlinked.dropRisk = XType::high;
    unlinked.hasDropRisk = true;
    unlinked.row = nullptr;
    mid.OnCollisionEnter2D({&edge.gameObject(), nullptr});
    unlinked.OnCollisionEnter2D({&edge.gameObject(), nullptr});
    // The edge slot shows 9 for low. The linked ball gets 27 for its mid drop; the unlinked one
    // gets 9, not the 90 its high drop would pay through the row.
    EXPECT_EQ(multipliers, (std::vector<float>{27, 9}));
}
