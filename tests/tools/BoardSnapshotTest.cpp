#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "game/GameAssets.hpp"
#include "platform/Paths.hpp"
#include "support/TempDataDir.hpp"
#include "tools/DropLab.hpp"

// The start's table check lays one scene out for every count in turn instead of building one
// per count: any difference in the boards (a trap of the count before left in, a row not quite
// moved) would make it judge tables on a board the game does not play. The same starts must
// fall step for step alike on both.
TEST(BoardSnapshots, OneSceneLaidOutForEveryCountGivesTheBoardsOfOneSceneEach) {
    testing_support::TempDataDir data;
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets.has_value());
    const tools::BoardSnapshots boards = tools::SnapshotBoards(*assets);
    for (int slots = engine::SlotCounts::kMin; slots <= engine::SlotCounts::kMax; ++slots) {
        SCOPED_TRACE(slots);
        const tools::BoardSnapshot alone = tools::SnapshotBoard(*assets, slots);
        const tools::BoardSnapshot& laid = boards[engine::SlotCounts::Index(slots)];
        EXPECT_EQ(laid.slots, slots);
        ASSERT_EQ(laid.shapes.size(), alone.shapes.size());
        EXPECT_EQ(laid.slotOfShape, alone.slotOfShape);
        EXPECT_EQ(laid.trapShape, alone.trapShape);
        EXPECT_EQ(laid.lineOfShape, alone.lineOfShape);
        EXPECT_EQ(laid.multipliers, alone.multipliers);
        EXPECT_EQ(std::bit_cast<uint32_t>(laid.spawnY), std::bit_cast<uint32_t>(alone.spawnY));
        std::vector<float> xs;
        xs.reserve(24);
        for (int i = 0; i < 24; ++i) xs.push_back(alone.xMin + (alone.xMax - alone.xMin) * i / 23);
        tools::DropOptions drop;
        drop.ballsPerWorld = 1;
        const auto a = tools::RunDrops(laid, xs, drop);
        const auto b = tools::RunDrops(alone, xs, drop);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].slot, b[i].slot) << "start " << xs[i];
            EXPECT_EQ(a[i].steps, b[i].steps) << "start " << xs[i];
            EXPECT_EQ(std::bit_cast<uint64_t>(a[i].finalPosition),
                      std::bit_cast<uint64_t>(b[i].finalPosition))
                << "start " << xs[i];
        }
    }
}
