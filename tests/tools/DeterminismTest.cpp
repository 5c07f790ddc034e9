#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "game/GameAssets.hpp"
#include "platform/Paths.hpp"
#include "support/TempDataDir.hpp"
#include "tools/DropLab.hpp"

namespace {

// FNV-1a over where each drop landed, how long it fell and the bits of where it touched.
uint64_t Hash(const std::vector<tools::DropResult>& results) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (const auto& r : results) {
        mix(static_cast<uint32_t>(r.slot));
        mix(static_cast<uint32_t>(r.steps));
        mix(std::bit_cast<uint32_t>(r.finalPosition.x));
        mix(std::bit_cast<uint32_t>(r.finalPosition.y));
    }
    return h;
}

struct Golden {
    int slots;
    uint64_t hash;
};

}  // namespace

// Steering needs a ball's fall to depend on its start x alone, bit for bit, and to stay the
// same from build to build. If this hash changes, the board or the physics changed: every
// recorded table must be recorded again (`pinfall record --out assets/tables`) and the hash
// updated with it.
TEST(Determinism, FixedDropsLandBitIdenticallyAloneAndInACrowdAndMatchTheGoldenHash) {
    testing_support::TempDataDir data;
    auto assets = game::GameAssets::Load(engine::Paths::AssetsDir());
    ASSERT_TRUE(assets.has_value());
    const Golden golden[] = {{9, 3954129393258389999ull}, {15, 10106992434048666743ull}};
    for (const Golden& g : golden) {
        const tools::BoardSnapshot board = tools::SnapshotBoard(*assets, g.slots);
        std::vector<float> xs;
        xs.reserve(48);
        for (int i = 0; i < 48; ++i)
            xs.push_back(board.xMin + (board.xMax - board.xMin) * (i + 0.37f) / 48.0f);
        tools::DropOptions alone;
        alone.ballsPerWorld = 1;
        tools::DropOptions crowd;
        crowd.ballsPerWorld = 48;
        crowd.crowd = 150;
        crowd.jobs = 3;
        const auto a = tools::RunDrops(board, xs, alone);
        const auto b = tools::RunDrops(board, xs, crowd);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_GE(a[i].slot, 0) << "every fixed drop lands";
            EXPECT_EQ(a[i].slot, b[i].slot) << g.slots << " slots, x " << xs[i];
            EXPECT_EQ(a[i].steps, b[i].steps);
            EXPECT_EQ(std::bit_cast<uint32_t>(a[i].finalPosition.x),
                      std::bit_cast<uint32_t>(b[i].finalPosition.x));
        }
        EXPECT_EQ(Hash(a), g.hash) << g.slots << " slots: the board or the physics changed";
    }
}
