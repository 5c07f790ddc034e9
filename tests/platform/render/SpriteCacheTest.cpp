// An interface box that looks the same frame after frame is drawn from its kept picture as one
// quad: the pixels must be those its geometry gives (to rounding), over any backdrop, at any
// fraction of a pixel, and a box that changes every frame must never be taken for another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/render/CornerAtlas.hpp"
#include "platform/render/GeometryBatch.hpp"
#include "platform/render/SpriteCache.hpp"
#include "platform/render/TextBatch.hpp"
#include "support/DrawTarget.hpp"

using namespace engine;

namespace {

constexpr int kSize = 128;
// Premultiplied texels round once more than blending the geometry straight onto the scene.
constexpr int kTolerance = 2;

/// A bordered, see-through button with a dot on it, the way the interface builds one.
void Button(GeometryBatch& batch, Vec2 topLeft, float alpha) {
    batch.AddRoundedRect(topLeft, {70, 30}, 12, {0.9f, 0.8f, 0.2f, alpha});
    batch.AddRoundedRect({topLeft.x + 3, topLeft.y + 3}, {64, 24}, 9, {0.1f, 0.3f, 0.9f, alpha});
    batch.AddCircle({topLeft.x + 20, topLeft.y + 15}, 6.5f, {1, 1, 1, 0.7f});
}

class SpriteCacheDraw : public testing_support::DrawTarget<kSize> {
protected:
    void SetUp() override {
        DrawTarget::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        corners.emplace(renderer);
        cache.emplace(renderer);
    }
    void TearDown() override {
        cache.reset();
        corners.reset();
        DrawTarget::TearDown();
    }

    /// One frame: the box offered to the cache, drawn from its picture or as geometry.
    std::vector<Uint8> Frame(Vec2 topLeft, float alpha, bool* kept) {
        cache->NextFrame();
        return DrawOn({30, 120, 60, 255}, [&] {
            // A striped backdrop, so that blending shows through the see-through parts.
            for (int y = 0; y < kSize; y += 8) {
                SDL_SetRenderDrawColor(renderer, Uint8(y * 2), 40, Uint8(255 - y), 255);
                const SDL_Rect stripe{0, y, kSize, 4};
                SDL_RenderFillRect(renderer, &stripe);
            }
            GeometryBatch box;
            box.UseCorners(&*corners);
            Button(box, topLeft, alpha);
            const std::optional<SpriteCache::Picture> picture = cache->Find(box);
            *kept = picture.has_value();
            if (picture) {
                TextBatch quads;
                quads.Add(picture->image, picture->topLeft, {255, 255, 255, 255});
                quads.Flush(renderer);
            } else {
                box.Flush(renderer);
            }
        });
    }

    std::optional<CornerAtlas> corners;
    std::optional<SpriteCache> cache;
};

TEST_F(SpriteCacheDraw, AKeptBoxLooksLikeItsGeometry) {
    struct Case {
        const char* name;
        Vec2 topLeft;
        float alpha;
    };
    const Case cases[] = {
        {"opaque, on whole pixels", {20, 30}, 1.0f},
        {"see-through, between pixels", {33.4f, 61.7f}, 0.6f},
        {"at the target's edge", {-10.5f, 100.25f}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache.emplace(renderer);
        bool kept = true;
        const std::vector<Uint8> geometry = Frame(c.topLeft, c.alpha, &kept);
        EXPECT_FALSE(kept) << "a box seen once is drawn as geometry";
        Frame(c.topLeft, c.alpha, &kept);
        EXPECT_FALSE(kept) << "the picture is painted only when the next frame starts";
        const std::vector<Uint8> picture = Frame(c.topLeft, c.alpha, &kept);
        if (!kept && cache->Drawn() == 0) GTEST_SKIP() << "this renderer keeps no pictures";
        ASSERT_TRUE(kept);
        int worst = 0;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < geometry.size(); i += 4)
            for (int ch = 0; ch < 3; ++ch) {
                const int d = std::abs(geometry[i + ch] - picture[i + ch]);
                worst = std::max(worst, d);
                differ += d > 0;
            }
        EXPECT_LE(worst, kTolerance) << differ << " channels differ";
    }
}

TEST_F(SpriteCacheDraw, ABoxThatChangesIsNeverTakenForAnother) {
    // Moved by a fraction of a pixel, or faded, each frame: always geometry.
    bool kept = true;
    for (int frame = 0; frame < 6; ++frame) {
        const Vec2 at{20.0f + 0.25f * float(frame % 3), 40};
        Frame(at, frame < 3 ? 1.0f : 0.9f - 0.1f * float(frame), &kept);
        EXPECT_FALSE(kept) << "frame " << frame;
    }
    // A kept box, then the same box a shade fainter at the same place: not its picture.
    for (int frame = 0; frame < 3; ++frame) Frame({10, 10}, 1, &kept);
    if (cache->Drawn() == 0) GTEST_SKIP() << "this renderer keeps no pictures";
    ASSERT_TRUE(kept);
    const std::vector<Uint8> fainter = Frame({10, 10}, 0.97f, &kept);
    EXPECT_FALSE(kept);
    cache.emplace(renderer);
    const std::vector<Uint8> geometry = Frame({10, 10}, 0.97f, &kept);
    EXPECT_EQ(fainter, geometry);
}

}  // namespace
