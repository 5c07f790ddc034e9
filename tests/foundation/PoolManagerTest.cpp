/*
 * Checks the pool's life cycle: set-up fills a queue per template name with inactive copies,
 * SpawnFromPool takes from the front, and ObjectEnqueue puts an object back at the end. The
 * fixture builds templates, a parent for idle copies and the manager, then runs one frame for the
 * set-up.
 */
#include <gtest/gtest.h>

#include "foundation/PoolManager.hpp"
#include "support/LogCapture.hpp"

using engine::GameObject;
using Managers_Controllers::PoolManager;

namespace {
struct PoolFixture : ::testing::Test {
    // Declared first, because the references below are initialised from it in order of
    // declaration.
    engine::Scene scene;
    GameObject& templates = scene.CreateObject("Templates");
    GameObject& text = scene.CreateObject("PayoutText", &templates);
    GameObject& fx = scene.CreateObject("TrapFx", &templates);
    GameObject& idle = scene.CreateObject("PoolNode");
    PoolManager* pool = nullptr;

    void SetUp() override {
        templates.SetActive(false);
        pool = &scene.CreateObject("Pools").AddComponent<PoolManager>();
        pool->poolTransform = &idle;
        // TrapFx starts with no copies, so its first spawn has to grow the queue.
        pool->pools = {{&text, 3}, {&fx, 0}};
        scene.RunFrames(1);  // set-up runs at start
    }
};
}  // namespace

TEST_F(PoolFixture, SetUpMakesInactiveCopiesNamedAfterTheirTemplate) {
    ASSERT_TRUE(pool->PoolDictionary.has_value());
    const auto& queue = pool->PoolDictionary->at("PayoutText");
    ASSERT_EQ(queue.size(), 3u);
    for (GameObject* copy : queue) {
        EXPECT_EQ(copy->name, "PayoutText");
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), &idle);
    }
    EXPECT_TRUE(pool->PoolDictionary->at("TrapFx").empty());
}

TEST_F(PoolFixture, DryQueueGrowsByTwoAtTopLevel) {
    GameObject* first = pool->SpawnFromPool("TrapFx");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_EQ(first->name, "TrapFx");
    // Two copies were made and one handed out, so one is left.
    EXPECT_EQ(pool->PoolDictionary->at("TrapFx").size(), 1u);
}

TEST_F(PoolFixture, QueueIsFirstInFirstOutAndReturnsGoBackInactiveUnderThePoolNode) {
    GameObject* a = pool->SpawnFromPool("PayoutText");
    GameObject* b = pool->SpawnFromPool("PayoutText");
    // Takes the last of the three copies; otherwise it would come out ahead of the returned ones.
    GameObject* c = pool->SpawnFromPool("PayoutText");
    GameObject& elsewhere = scene.CreateObject("Canvas");
    for (GameObject* o : {a, b}) {
        o->SetParent(&elsewhere);
        o->SetActive(true);
    }
    // b goes back before a, so b is also the first to come out again.
    pool->ObjectEnqueue(*b);
    pool->ObjectEnqueue(*a);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), &idle);
    EXPECT_EQ(pool->SpawnFromPool("PayoutText"), b);
    EXPECT_EQ(pool->SpawnFromPool("PayoutText"), a);
    (void)c;
}

TEST_F(PoolFixture, UnknownNameLogsAndReturnsNothing) {
    testing_support::LogCapture log;
    EXPECT_EQ(pool->SpawnFromPool("Nope"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "ErrorPoolNope"), 1);
}
