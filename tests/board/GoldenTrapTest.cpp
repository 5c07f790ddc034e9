#include <gtest/gtest.h>

#include "ads/BoostGrants.hpp"
#include "board/MiniBoard.hpp"
#include "support/LogCapture.hpp"

using testing_support::MiniBoard;

namespace {

const engine::Color kViolet{0.72f, 0.48f, 1.0f, 1.0f};

/// The board with a golden-glow pool and violet traps; layout 9 holds a second trap.
struct GoldenBoard : MiniBoard {
    engine::GameObject* glowTemplate = nullptr;
    TrapObject* second = nullptr;

    GoldenBoard() : MiniBoard(false) {
        glowTemplate = &scene.CreateObject("GoldenGlow", scene.FindObject("Templates"));
        gameManager->goldenGlowFx = glowTemplate;
        pools->pools.push_back({glowTemplate, 2});
        auto& extra = scene.CreateObject("Trap", layouts[0]);
        extra.tag = "Trap";
        extra.AddComponent<engine::SpriteRenderer>();
        second = &extra.AddComponent<TrapObject>();
        traps->traps.push_back(second);
        for (TrapObject* trap : traps->traps)
            trap->gameObject().GetComponent<engine::SpriteRenderer>()->color = kViolet;
        scene.RunFrames(1);
    }

    size_t IdleGlows() const { return pools->PoolDictionary->at("GoldenGlow").size(); }

    /// A fresh ball worth `value` touching `trap`, through both sides' contact handling in the
    /// physics step's order (the ball's, then the trap's).
    Ball& Touch(TrapObject& trap, int value, Ball* ball = nullptr) {
        if (!ball) {
            ball = scene.Instantiate(*ballTemplate, balls).GetComponent<Ball>();
            ball->SetBallMoney(BigInt(value));
        }
        ball->OnCollisionEnter2D({&trap.gameObject(), nullptr});
        trap.OnCollisionEnter2D({&ball->gameObject(), nullptr});
        return *ball;
    }
};

}  // namespace

// Each grant turns one more shown, plain trap golden: the pooled glow on it, the gold colour.
// With every shown trap golden the grant logs "YOOK" and changes nothing.
TEST(GoldenTrap, EachGrantGildsAnotherShownTrapUntilNoneIsLeft) {
    GoldenBoard board;
    testing_support::LogCapture log;
    TrapObject* first = board.layoutTraps[0];
    EXPECT_TRUE(BoostGrants::CanGrantGoldenBall());
    ASSERT_TRUE(BoostGrants::GoldenBall());
    ASSERT_TRUE(BoostGrants::GoldenBall());
    EXPECT_TRUE(first->isGolden);
    EXPECT_TRUE(board.second->isGolden);
    for (TrapObject* trap : {first, board.second}) {
        ASSERT_NE(trap->goldenobj, nullptr);
        EXPECT_TRUE(trap->goldenobj->ActiveSelf());
        EXPECT_EQ(trap->goldenobj->Position(), trap->gameObject().Position());
        EXPECT_EQ(trap->spriteRenderer->color, board.spawner->GoldColor());
    }
    EXPECT_NE(first->goldenobj, board.second->goldenobj);
    for (size_t k = 1; k < board.layoutTraps.size(); ++k)
        EXPECT_FALSE(board.layoutTraps[k]->isGolden);  // hidden layouts

    EXPECT_FALSE(BoostGrants::CanGrantGoldenBall());
    EXPECT_FALSE(BoostGrants::GoldenBall());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "YOOK"), 1);
}

// A golden trap goldens balls for 60 s of game time: at 59 s a ball worth 100 becomes 500
// (once, however often it touches); at 61 s the trap is plain, violet again, its glow is back in
// the pool, and a ball keeps its value.
TEST(GoldenTrap, GoldensBallsForSixtySecondsThenTurnsBackToItsSceneColour) {
    GoldenBoard board;
    TrapObject& trap = *board.layoutTraps[0];
    trap.GoldenTrigger();
    const size_t idle = board.IdleGlows();

    board.scene.RunFor(59.0f, 0.1f);
    Ball& early = board.Touch(trap, 100);
    board.Touch(trap, 0, &early);
    EXPECT_TRUE(early.IsGolden());
    EXPECT_EQ(early.GetBallValue(), BigInt(500));
    EXPECT_EQ(early.spriteRenderer->color, board.spawner->GoldColor());
    EXPECT_TRUE(early.goldenObject->ActiveSelf());

    board.scene.RunFor(2.0f, 0.1f);
    EXPECT_FALSE(trap.isGolden);
    EXPECT_EQ(trap.spriteRenderer->color, kViolet);
    EXPECT_EQ(trap.goldenobj, nullptr);
    EXPECT_EQ(board.IdleGlows(), idle + 1);
    Ball& late = board.Touch(trap, 100);
    EXPECT_FALSE(late.IsGolden());
    EXPECT_EQ(late.GetBallValue(), BigInt(100));
}

// Hiding a golden trap's layout (another slot count) ends its golden period at once: the glow
// leaves the board for the pool, the trap takes its scene colour back (not white) and keeps it
// when the layout returns, and the old period never ends a second time.
TEST(GoldenTrap, AHiddenLayoutGivesItsGlowBackAtOnceAndKeepsItsColour) {
    GoldenBoard board;
    TrapObject& trap = *board.layoutTraps[0];
    trap.GoldenTrigger();
    engine::GameObject* glow = trap.goldenobj;
    const size_t idle = board.IdleGlows();

    board.gameManager->SelectX(2);
    EXPECT_FALSE(trap.isGolden);
    EXPECT_FALSE(glow->ActiveSelf());
    EXPECT_EQ(glow->Parent(), board.pools->poolTransform);
    EXPECT_EQ(board.IdleGlows(), idle + 1);
    EXPECT_EQ(trap.spriteRenderer->color, kViolet);
    EXPECT_FALSE(board.layoutTraps[2]->isGolden);  // the new layout's traps are plain

    board.scene.RunFor(61.0f, 0.25f);
    EXPECT_EQ(board.IdleGlows(), idle + 1);
    board.gameManager->SelectX(0);
    EXPECT_FALSE(trap.isGolden);
    EXPECT_EQ(trap.spriteRenderer->color, kViolet);
}
