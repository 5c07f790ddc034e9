#include <gtest/gtest.h>

#include "board/TrapFxAnimated.hpp"
#include "support/MiniGame.hpp"

using testing_support::MiniGame;

// Two balls hitting traps in quick succession each get their own pop from the pool: up to
// 1.6 times in 0.22 s, back to rest in 0.11 s, then back in the pool.
TEST(TrapFx, EachHitPopsItsOwnPooledEffectAndGivesItBack) {
    MiniGame game(false);
    auto& fxTemplate = game.scene.CreateObject("TrapFx", game.scene.FindObject("Templates"));
    fxTemplate.AddComponent<TrapFxAnimated>();
    game.gameManager->trapFx = &fxTemplate;
    game.pools->pools.push_back({&fxTemplate, 2});
    game.scene.RunFrames(1);

    const float frame = 0.01f;
    engine::GameObject* first = game.pools->SpawnFromPool(fxTemplate.name);
    engine::GameObject* second = game.pools->SpawnFromPool(fxTemplate.name);
    ASSERT_TRUE(first && second);
    ASSERT_NE(first, second);
    first->GetComponent<TrapFxAnimated>()->ActiveFx({1, 2, 0});
    game.scene.RunFor(0.1f, frame);
    second->GetComponent<TrapFxAnimated>()->ActiveFx({-1, 0.5f, 0});
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->Position(), (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(second->Position(), (engine::Vec3{-1, 0.5f, 0}));

    game.scene.RunFor(0.125f, frame);  // the first at its peak
    EXPECT_NEAR(first->localScale.x, 1.6f, 0.06f);
    EXPECT_NEAR(second->localScale.x, 1.0f + 0.6f * 0.125f / 0.22f, 0.06f);

    game.scene.RunFor(0.12f, frame);  // the first is done
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(first->Parent(), game.pools->poolTransform);
    EXPECT_TRUE(second->ActiveSelf());

    game.scene.RunFor(0.12f, frame);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(game.pools->PoolDictionary->at(fxTemplate.name).size(), 2u);
}
