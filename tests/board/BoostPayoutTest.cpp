#include <gtest/gtest.h>

#include <vector>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "board/TrapController.hpp"
#include "board/XLine.hpp"
#include "board/XLineController.hpp"
#include "core/Ball.hpp"
#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "core/XButton.hpp"
#include "economy/MoneyManager.hpp"
#include "platform/Paths.hpp"
#include "platform/Random.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "support/BuiltGame.hpp"

namespace {

/// What one ball was worth and what its first slot pays, noted as the ball's own landing
/// handling sees it (this component sits on the ball template after the Ball).
struct LandingLog {
    struct Landing {
        BigInt value;
        bool golden = false;
        BigInt payout;
    };
    std::vector<Landing> first;  // one per ball
};
LandingLog* g_log = nullptr;

class LandingWatch : public engine::ComponentBase<LandingWatch> {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        auto* slot = collision.other ? collision.other->GetComponent<XButton>() : nullptr;
        if (!slot || !g_log || landed_) return;
        landed_ = true;
        const Ball* ball = gameObject().GetComponent<Ball>();
        g_log->first.push_back({ball->GetBallValue(), ball->IsGolden(),
                                MultiplyWithFixedPoint(ball->GetBallValue(), slot->xValue)});
    }

private:
    bool landed_ = false;
};

}  // namespace

// The real scene with every shown trap golden and four x8 lines: each ball pays exactly once,
// exactly its value x the multiplier of the slot it lands in. Its value is the bet times 5 for
// each golden trap in its line of descent: a golden ball is worth 5 x the bet, its extra balls
// start at that value, plain, and a golden trap can multiply them once more. The wallet gains
// the sum.
TEST(BoostPayout, EveryBallPaysItsValueTimesItsSlotOnceWithTrapsAndLines) {
    testing_support::BuiltGame built;
    engine::RemoteTuning::SetValuesForTest({{"max_balls_in_play", 120}, {"low_percantage", 60}});
    built.Build([](game::GameScene& g) { g.ballTemplate->AddComponent<LandingWatch>(); });
    if (HasFatalFailure()) return;
    engine::Scene& scene = built.scene;
    game::GameScene& game = built.game;
    engine::Random::Seed(5);
    LandingLog log;
    g_log = &log;

    while (game.traps->GoldenActive()) {
    }
    game.lines->XLineCollect();
    for (XLine* line : game.lines->selected) line->selectedX = 8;
    const BigInt bet(40);
    const BigInt before = game.wallet->money;
    for (int drop = 0; drop < 12; ++drop) {
        game.spawner->Spawn(bet);
        scene.RunFor(0.4f, 1.0f / 60);
    }
    scene.RunFor(40.0f, 1.0f / 60);
    g_log = nullptr;

    ASSERT_EQ(game.spawner->BallsInPlay(), 0);
    EXPECT_GT(log.first.size(), 100u) << "the lines multiplied the balls";
    BigInt paid(0);
    int golden = 0;
    for (const LandingLog::Landing& landing : log.first) {
        BigInt factor = landing.value / bet;
        EXPECT_EQ(factor * bet, landing.value);
        int fives = 0;
        while (factor > BigInt(1) && factor % BigInt(5) == BigInt(0))
            factor = factor / BigInt(5), ++fives;
        EXPECT_EQ(factor, BigInt(1)) << landing.value.ToString();
        if (landing.golden) {
            ++golden;
            EXPECT_GE(fives, 1);
        }
        paid = paid + landing.payout;
    }
    EXPECT_GT(golden, 0) << "some balls met a golden trap";
    EXPECT_EQ(game.wallet->money - before, paid);
}
