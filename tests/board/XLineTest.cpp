#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/XLine.hpp"
#include "board/XLineController.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/Random.hpp"
#include "support/MiniGame.hpp"

using testing_support::MiniGame;

namespace {

/// The small game with seven hidden lines, each with its two spawn points and a label.
struct LineGame : MiniGame {
    XLineController* controller = nullptr;
    std::vector<XLine*> lines;

    LineGame() : MiniGame(false) {
        auto& holder = scene.CreateObject("XLines");
        controller = &holder.AddComponent<XLineController>();
        for (int i = 0; i < 7; ++i) {
            auto& o = scene.CreateObject("XLine" + std::to_string(i), &holder);
            o.localPosition = {0, 3.0f - 0.4f * static_cast<float>(i), 0};
            auto& line = o.AddComponent<XLine>();
            line.spriteRenderer = &o.AddComponent<engine::SpriteRenderer>();
            line.spriteRenderer->color = {0.5f, 0.8f, 1, 0.75f};
            line.spawnPos1 = &scene.CreateObject("SpawnLeft", &o);
            line.spawnPos1->localPosition = {-1, -0.15f, 0};
            line.spawnPos2 = &scene.CreateObject("SpawnRight", &o);
            line.spawnPos2->localPosition = {1, -0.15f, 0};
            line.lineText = &scene.CreateObject("Label", &o).AddComponent<engine::Text>();
            o.SetActive(false);
            controller->xLines.push_back(&line);
            lines.push_back(&line);
        }
        gameManager->xLineController = controller;
        scene.RunFrames(1);
    }

    Ball& NewBall(int value) {
        Ball& ball = *scene.Instantiate(*ballTemplate, balls).GetComponent<Ball>();
        ball.SetBallMoney(BigInt(value));
        return ball;
    }
    /// `ball` enters `line`, as the physics delivers a trigger entry.
    void Enter(XLine& line, Ball& ball) {
        line.OnTriggerEnter2D(*ball.gameObject().GetComponent<engine::Collider2D>());
    }
    std::vector<Ball*> InPlay() const {
        std::vector<Ball*> out;
        for (engine::GameObject* o : balls->Children())
            if (!o->IsDestroyed()) out.push_back(o->GetComponent<Ball>());
        return out;
    }
    std::vector<XLine*> Shown() const {
        std::vector<XLine*> out;
        for (XLine* line : lines)
            if (line->gameObject().ActiveSelf()) out.push_back(line);
        return out;
    }
};

}  // namespace

// x3 leaves three balls worth 100 in play, the new ones between the spawn points below the
// line; a golden ball worth 500 through x2 adds one gold-coloured, plain ball worth 500.
TEST(XLine, EntryAddsFactorMinusOneBallsWorthThePassingBall) {
    LineGame game;
    XLine& line = *game.lines[0];
    line.EnableXLine();
    line.selectedX = 3;
    game.Enter(line, game.NewBall(100));
    const auto balls = game.InPlay();
    ASSERT_EQ(balls.size(), 3u);
    for (Ball* ball : balls) {
        EXPECT_EQ(ball->GetBallValue(), BigInt(100));
        EXPECT_FALSE(ball->IsGolden());
    }
    for (size_t i = 1; i < balls.size(); ++i) {
        const engine::Vec3 p = balls[i]->gameObject().Position();
        EXPECT_FLOAT_EQ(p.y, line.spawnPos1->Position().y);
        EXPECT_GE(p.x, -1.0f);
        EXPECT_LE(p.x, 1.0f);
        EXPECT_EQ(balls[i]->spriteRenderer->color, game.spawner->GreenColor());
    }
    game.scene.RunFor(0.1f, 0.01f);
    EXPECT_GT(line.spriteRenderer->color.a, 0.8f) << "the line flashes towards white";

    for (Ball* ball : game.InPlay()) game.scene.Destroy(ball->gameObject());
    game.scene.RunFrames(1);
    Ball& golden = game.NewBall(100);
    golden.GoldenCollect();
    line.selectedX = 2;
    game.Enter(line, golden);
    const auto after = game.InPlay();
    ASSERT_EQ(after.size(), 2u);
    Ball* extra = after[0] == &golden ? after[1] : after[0];
    EXPECT_EQ(extra->GetBallValue(), BigInt(500));
    EXPECT_FALSE(extra->IsGolden());
    EXPECT_FALSE(extra->goldenObject->ActiveSelf());
    EXPECT_EQ(extra->spriteRenderer->color, game.spawner->GoldColor());
}

// Balls in play never pass the cap: a line adds as many balls as fit under it, then flashes in
// its "full" colour and reads "MAX" until the flash is over; at the cap it adds none.
TEST(XLine, ALineNearTheCapAddsWhatFitsAndSaysSo) {
    LineGame game;
    game.spawner->maxBallsInPlay = 6;
    XLine& line = *game.lines[0];
    line.EnableXLine();
    line.selectedX = 3;
    Ball& first = game.NewBall(100);
    game.Enter(line, first);  // 3 in play
    game.Enter(line, first);  // 5
    EXPECT_EQ(game.InPlay().size(), 5u);
    EXPECT_EQ(line.lineText->text, "x3");
    game.Enter(line, first);  // 2 wanted, 1 fits
    EXPECT_EQ(game.InPlay().size(), 6u);
    for (Ball* ball : game.InPlay()) EXPECT_EQ(ball->GetBallValue(), BigInt(100));
    EXPECT_EQ(line.lineText->text, "MAX");
    game.Enter(line, first);  // at the cap: none
    EXPECT_EQ(game.InPlay().size(), 6u);
    game.scene.RunFor(0.15f, 0.01f);
    EXPECT_GT(line.spriteRenderer->color.r, line.spriteRenderer->color.b)
        << "flashing in the full colour";
    game.scene.RunFor(0.4f, 0.01f);
    EXPECT_EQ(line.lineText->text, "x3");
    EXPECT_EQ(line.spriteRenderer->color, line.saveColor);
}

// A pick shows four lines labelled with their factor (2..8). A second pick without clearing
// hides the first one's lines: four lines on screen, all of them the current pick; clearing
// hides them all, and clearing nothing does nothing.
TEST(XLine, EachPickShowsFourLabelledLinesAndLeavesNoneOfTheOldPick) {
    LineGame game;
    engine::Random::Seed(7);
    std::set<int> factors;
    std::set<std::vector<XLine*>> picks;
    for (int round = 0; round < 20; ++round) {
        game.controller->XLineCollect();
        auto shown = game.Shown();
        ASSERT_EQ(shown.size(), 4u);
        auto selected = game.controller->selected;
        std::sort(shown.begin(), shown.end());
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(shown, selected);
        for (XLine* line : shown) {
            EXPECT_GE(line->selectedX, 2);
            EXPECT_LE(line->selectedX, 8);
            EXPECT_EQ(line->lineText->text, "x" + std::to_string(line->selectedX));
            factors.insert(line->selectedX);
        }
        picks.insert(shown);
    }
    EXPECT_GT(picks.size(), 1u) << "picks are random";
    EXPECT_EQ(factors.size(), 7u);
    game.controller->ClearLines();
    EXPECT_TRUE(game.Shown().empty());
    EXPECT_TRUE(game.controller->selected.empty());
    game.controller->ClearLines();
    EXPECT_TRUE(game.Shown().empty());
}
