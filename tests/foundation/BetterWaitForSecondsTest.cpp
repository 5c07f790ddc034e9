/*
 * Checks the pooled wait objects: Wait takes one from a shared stack, and the KeepWaiting query
 * that first answers false puts it back. The stack outlives a single test, so the tests compare
 * counts with the one they found at their start.
 */
#include <gtest/gtest.h>

#include "foundation/BetterWaitForSeconds.hpp"
#include "platform/Scene.hpp"

using Controllers::BetterWaitForSeconds;

TEST(BetterWaitForSeconds, ZeroAndNegativeWaitsEndAtTheFirstQuery) {
    engine::Scene scene;
    for (float seconds : {0.0f, -1.0f}) {
        const int before = BetterWaitForSeconds::PooledCount();
        engine::WaitFor wait = BetterWaitForSeconds::Wait(seconds);
        EXPECT_EQ(BetterWaitForSeconds::PooledCount(), before - 1);
        EXPECT_FALSE(wait.instruction->KeepWaiting());
        EXPECT_EQ(BetterWaitForSeconds::PooledCount(), before);
    }
}

TEST(BetterWaitForSeconds, StackGrowsWhenEmptyAndHandsOutTheLastReleased) {
    engine::Scene scene;
    const int idle = BetterWaitForSeconds::PooledCount();
    std::vector<engine::YieldInstruction*> waits;
    waits.reserve(idle + 1);
    // One more than the stack holds, so the last call finds it empty and has to make a new wait.
    for (int i = 0; i < idle + 1; ++i)
        waits.push_back(BetterWaitForSeconds::Wait(1.0f).instruction);
    EXPECT_EQ(BetterWaitForSeconds::PooledCount(), 0);
    scene.RunFor(1.1f);
    // The queries release the waits in this order, which leaves waits.back() on top of the stack.
    for (auto* w : waits) EXPECT_FALSE(w->KeepWaiting());
    EXPECT_EQ(BetterWaitForSeconds::PooledCount(), idle + 1);
    EXPECT_EQ(BetterWaitForSeconds::Wait(1.0f).instruction, waits.back());  // last in, first out
}

TEST(BetterWaitForSeconds, FollowsGameTimeNotFrames) {
    engine::Scene scene;
    engine::WaitFor wait = BetterWaitForSeconds::Wait(0.5f);
    scene.SetPaused(true);
    // Four times the wait's length, yet none of it counts while the scene is paused.
    scene.RunFor(2.0f);
    EXPECT_TRUE(wait.instruction->KeepWaiting());
    scene.SetPaused(false);
    scene.RunFor(0.5f);
    EXPECT_FALSE(wait.instruction->KeepWaiting());
}
