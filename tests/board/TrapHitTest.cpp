/*
 * Checks what a contact between a ball and a trap does to the ball's value and to the pool of pop
 * effects. The fixture registers a pool of two effects, makes balls and traps on demand, and plays
 * each contact to both sides in turn. The number of effects left idle in the pool then tells
 * whether a touch took one and whether it came back.
 */
#include <gtest/gtest.h>

#include "board/TrapFxAnimated.hpp"
#include "board/TrapObject.hpp"
#include "support/MiniGame.hpp"

using testing_support::MiniGame;

namespace {
// A ball touching a trap: the trap's side of the contact gilds the ball (golden traps) and pops
// the pooled trap-hit effect, as the physics step delivers it (the ball first, then the trap).
struct TrapHit : ::testing::Test {
    MiniGame game;
    engine::GameObject* trapFxTemplate = nullptr;

    void SetUp() override {
        trapFxTemplate = &game.scene.CreateObject("TrapFx", game.templates);
        trapFxTemplate->AddComponent<TrapFxAnimated>();
        game.pools->pools.push_back({trapFxTemplate, 2});
        // Called by hand so that the entry just pushed gets its two effects; IdleFx needs the
        // "TrapFx" key to exist.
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
    static void Touch(Ball& ball, engine::GameObject& other) {
        ball.OnCollisionEnter2D({&other, nullptr});
        // Every component of the other object gets the contact, so a trap reacts through its
        // TrapObject while an object without one does nothing.
        for (const auto& c : other.Components())
            c->OnCollisionEnter2D({&ball.gameObject(), nullptr});
    }
    int IdleFx() const { return static_cast<int>(game.pools->PoolDictionary->at("TrapFx").size()); }
};
}  // namespace

TEST_F(TrapHit, GoldenTrapsMultiplyABallOnlyOnce) {
    Ball& ball = NewBall(100);
    Touch(ball, Trap(true));
    Touch(ball, Trap(true));
    EXPECT_TRUE(ball.IsGolden());
    // 100 x 5 = 500; a second gilding would have made it 2500.
    EXPECT_EQ(ball.GetBallValue(), BigInt(500));
    EXPECT_TRUE(ball.goldenObject->ActiveSelf());
    EXPECT_EQ(ball.spriteRenderer->color, game.spawner->goldColor);
    EXPECT_EQ(IdleFx(), 0);  // each hit took its own pop effect
}

TEST_F(TrapHit, PlainTrapPopsButKeepsTheValueAndTheEffectReturns) {
    Ball& ball = NewBall(100);
    engine::GameObject& trap = Trap(false);
    engine::GameObject& untagged = game.scene.CreateObject("Pin");
    Touch(ball, untagged);
    EXPECT_EQ(IdleFx(), 2);
    Touch(ball, trap);
    EXPECT_EQ(ball.GetBallValue(), BigInt(100));
    EXPECT_FALSE(ball.IsGolden());
    EXPECT_EQ(IdleFx(), 1);
    EXPECT_EQ(trapFxTemplate->name, "TrapFx");
    // Half a second outlasts the pop, 0.22 s up and 0.11 s back.
    game.scene.RunFor(0.5f);
    EXPECT_EQ(IdleFx(), 2);
}

TEST_F(TrapHit, ABallThatHasLandedIsLeftAlone) {
    Ball& ball = NewBall(100);
    // The slot contact lands the ball, so the golden trap after it must neither gild it nor use up
    // an effect.
    Touch(ball, game.row->xButtons[4]->gameObject());
    ASSERT_TRUE(ball.HasLanded());
    Touch(ball, Trap(true));
    EXPECT_FALSE(ball.IsGolden());
    EXPECT_EQ(IdleFx(), 2);
}
