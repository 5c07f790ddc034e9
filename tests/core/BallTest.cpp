#include <gtest/gtest.h>

#include "board/TrapFxAnimated.hpp"
#include "board/TrapObject.hpp"
#include "support/MiniGame.hpp"

using testing_support::MiniGame;

namespace {
struct BallFixture : ::testing::Test {
    MiniGame game;
    engine::GameObject* trapFxTemplate = nullptr;

    void SetUp() override {
        trapFxTemplate = &game.scene.CreateObject("TrapFx", game.scene.FindObject("Templates"));
        trapFxTemplate->AddComponent<TrapFxAnimated>();
        game.pools->pools.push_back({trapFxTemplate, 2});
        game.pools->Start();
        game.gameManager->trapFx = trapFxTemplate;
    }
    Ball& NewBall(int value) {
        engine::GameObject& o = game.scene.Instantiate(*game.ballTemplate, game.balls);
        Ball& ball = *o.GetComponent<Ball>();
        ball.SetBallMoney(BigInt(value));
        return ball;
    }
    engine::GameObject& Trap(bool golden) {
        engine::GameObject& o = game.scene.CreateObject("Trap");
        o.tag = "Trap";
        o.localPosition = {0.5f, 1.0f, 0};
        o.AddComponent<engine::SpriteRenderer>();
        o.AddComponent<TrapObject>().isGolden = golden;
        return o;
    }
    int IdleFx() const { return static_cast<int>(game.pools->PoolDictionary->at("TrapFx").size()); }
};
}  // namespace

TEST_F(BallFixture, GoldenTrapsMultiplyABallOnlyOnce) {
    Ball& ball = NewBall(100);
    engine::GameObject& a = Trap(true);
    engine::GameObject& b = Trap(true);
    ball.OnCollisionEnter2D({&a, nullptr});
    ball.OnCollisionEnter2D({&b, nullptr});
    EXPECT_TRUE(ball.IsGolden());
    EXPECT_EQ(ball.GetBallValue(), BigInt(500));
    EXPECT_TRUE(ball.goldenObject->ActiveSelf());
    EXPECT_EQ(ball.spriteRenderer->color, game.spawner->goldColor);
    EXPECT_EQ(IdleFx(), 0);  // each hit took its own pop effect
}

TEST_F(BallFixture, PlainTrapPopsButKeepsTheValueAndTheEffectReturns) {
    Ball& ball = NewBall(100);
    engine::GameObject& trap = Trap(false);
    engine::GameObject& untagged = game.scene.CreateObject("Pin");
    ball.OnCollisionEnter2D({&untagged, nullptr});
    EXPECT_EQ(IdleFx(), 2);
    ball.OnCollisionEnter2D({&trap, nullptr});
    EXPECT_EQ(ball.GetBallValue(), BigInt(100));
    EXPECT_FALSE(ball.IsGolden());
    EXPECT_EQ(IdleFx(), 1);
    game.scene.RunFor(0.5f);
    EXPECT_EQ(IdleFx(), 2);
}

TEST_F(BallFixture, LandingPaysValueTimesMultiplierOnceWithColourByKind) {
    struct Case {
        int value;
        bool golden;
        float multiplier;
        int paid;
        engine::Color colour;
    } cases[] = {
        {100, true, 2.0f, 1000, game.spawner->goldColor},  // golden: worth 500
        {100, false, 0.5f, 50, game.spawner->redColor},
        {100, false, 1.0f, 100, game.spawner->greenColor},
        {100, true, 0.2f, 100, game.spawner->goldColor},  // gold whatever the multiplier
    };
    for (const Case& c : cases) {
        Ball& ball = NewBall(c.value);
        if (c.golden) ball.GoldenCollect();
        XButton& slot = *game.row->xButtons[4];
        slot.SetXValue(c.multiplier, 1.0f);
        const BigInt before = game.wallet->GetMoney();
        ball.OnCollisionEnter2D({&slot.gameObject(), nullptr});
        ball.OnCollisionEnter2D(
            {&game.row->xButtons[5]->gameObject(), nullptr});  // same step: ignored
        EXPECT_EQ(game.wallet->GetMoney() - before, BigInt(c.paid));
        EXPECT_TRUE(ball.gameObject().IsDestroyed());
        EXPECT_FALSE(ball.goldenObject->ActiveSelf());
        engine::GameObject* text = nullptr;
        for (auto* child : game.wallet->start->Parent()->Children())
            if (child->name == "PayoutText" && child->ActiveSelf()) text = child;
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetComponent<engine::Text>()->color, c.colour);
        game.scene.RunFor(1.0f);
    }
}
