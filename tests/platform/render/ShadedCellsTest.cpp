// A small shaded disc of an opaque colour is one triangle over a cell with its colour and
// highlight baked in: it must give the pixels of the body quad and highlight quad it replaces
// (to rounding), at any size it is used for, between pixels, in any colour, and still when a
// draw call holds more colours than there are cells or the colours change between calls. A
// cell goes to another colour only once its own has gone unused a while, so that a flashing
// pin does not repaint cells frame after frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/render/DiscAtlas.hpp"
#include "support/DrawTarget.hpp"

using namespace engine;

namespace {

constexpr int kSize = 96;
// The two quads round twice (body, then highlight over it), the baked cell once; filtering a
// blend is not quite blending the filtered layers, but the soft highlight hides it.
constexpr int kTolerance = 2;

struct Disc {
    Vec2 centre;
    float radius;
    Color color;
};

class ShadedCellsDraw : public testing_support::DrawTarget<kSize> {
protected:
    void SetUp() override {
        DrawTarget::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        atlas.emplace(renderer);
    }
    void TearDown() override {
        atlas.reset();
        DrawTarget::TearDown();
    }

    /// The discs drawn over a striped backdrop: each run of `perCall` discs is one draw call.
    std::vector<Uint8> Draw(const std::vector<Disc>& discs, bool baked, std::size_t perCall) {
        atlas->SetBaking(baked);
        sent = 0;
        return DrawOn({20, 24, 60, 255}, [&] {
            for (int y = 0; y < kSize; y += 6) {
                SDL_SetRenderDrawColor(renderer, Uint8(y * 2), 90, Uint8(255 - y * 2), 255);
                const SDL_Rect stripe{0, y, kSize, 3};
                SDL_RenderFillRect(renderer, &stripe);
            }
            for (std::size_t i = 0; i < discs.size(); ++i) {
                atlas->Add(discs[i].centre, discs[i].radius, DiscLook::Shaded, discs[i].color);
                if ((i + 1) % perCall == 0) Flush();
            }
            Flush();
        });
    }

    void Flush() {
        sent += atlas->VertexCount();
        atlas->Flush();
    }

    /// The discs drawn both ways give the same pixels; `baked` says whether any of them
    /// should have been a triangle.
    void ExpectSamePixels(const std::vector<Disc>& discs, std::size_t perCall = 1000,
                          bool baked = true) {
        const std::vector<Uint8> quads = Draw(discs, false, perCall);
        const std::size_t twoQuads = sent;
        const std::vector<Uint8> triangles = Draw(discs, true, perCall);
        if (baked)
            EXPECT_LT(sent, twoQuads) << "some discs were triangles";
        else
            EXPECT_EQ(sent, twoQuads);
        int worst = 0;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < quads.size(); i += 4)
            for (int ch = 0; ch < 3; ++ch) {
                const int d = std::abs(quads[i + ch] - triangles[i + ch]);
                worst = std::max(worst, d);
                differ += d > 2;
            }
        EXPECT_LE(worst, kTolerance) << differ << " channels differ by more than 2";
        EXPECT_NE(quads, Draw({}, false, perCall)) << "the discs drew something";
    }

    std::optional<DiscAtlas> atlas;
    std::size_t sent = 0;  // vertices in the calls of the last Draw
};

TEST_F(ShadedCellsDraw, ABakedDiscLooksLikeItsBodyAndHighlight) {
    struct Case {
        const char* name;
        Disc disc;
    };
    const Case cases[] = {
        {"a ball on the board, centred on a pixel", {{30, 30}, 4.33f, {0.9f, 0.2f, 0.2f, 1}}},
        {"a ball between pixels", {{47.3f, 51.8f}, 4.33f, {0.2f, 0.85f, 0.35f, 1}}},
        {"the largest disc of the small cell", {{40.5f, 40.5f}, 8.0f, {1, 0.8f, 0.1f, 1}}},
        {"the smallest disc of the next cell", {{50.25f, 44.6f}, 8.2f, {0.6f, 0.6f, 0.7f, 1}}},
        {"the largest disc baked", {{48, 48}, 16.0f, {0.3f, 0.4f, 1, 1}}},
        {"a pin-sized dot", {{20.7f, 70.2f}, 2.1f, {0.85f, 0.9f, 0.95f, 1}}},
        {"at the target's edge", {{2, 93.5f}, 6.0f, {0.9f, 0.2f, 0.2f, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSamePixels({c.disc});
    }
}

TEST_F(ShadedCellsDraw, CrowdsOfManyColoursDrawAsTheTwoQuadsDo) {
    // More colours in one call than there are cells: the rest are drawn the two-quad way.
    const int colours = ShadedCells::kSlots + 6;
    std::vector<Disc> crowd;
    crowd.reserve(colours);
    for (int i = 0; i < colours; ++i) {
        const int row = i / 9, column = i % 9;
        crowd.push_back({{8.0f + float(column) * 10.1f, 8.0f + float(row) * 10.3f},
                         4.33f,
                         {float(i) / colours, 0.5f, 1 - float(i) / 40, 1}});
    }
    {
        SCOPED_TRACE("one call");
        ExpectSamePixels(crowd);
    }
    // A call per disc: every new colour takes the cell of the least recently used one, and
    // the discs already sent keep the picture they were drawn with.
    {
        SCOPED_TRACE("a call a disc");
        ExpectSamePixels(crowd, 1);
    }
    // Overlapping balls of a few colours, as in a storm (on an atlas of its own: the crowd
    // above holds every cell).
    atlas.emplace(renderer);
    std::vector<Disc> storm;
    storm.reserve(60);
    const Color few[] = {{0.2f, 0.85f, 0.35f, 1}, {1, 0.8f, 0.1f, 1}, {0.9f, 0.2f, 0.2f, 1}};
    for (int i = 0; i < 60; ++i)
        storm.push_back(
            {{10 + float(i * 37 % 76), 10 + float(i * 53 % 77) + 0.37f}, 4.33f, few[i % 3]});
    SCOPED_TRACE("overlapping balls");
    ExpectSamePixels(storm, 25);
}

TEST_F(ShadedCellsDraw, OnlySmallOpaqueDiscsAreOneTriangle) {
    struct Case {
        const char* name;
        Disc disc;
        std::size_t vertices;
    };
    const Case cases[] = {
        {"a ball", {{30, 30}, 4.33f, {0.9f, 0.2f, 0.2f, 1}}, 3},
        {"a big shaded disc", {{48, 48}, 20.0f, {0.9f, 0.2f, 0.2f, 1}}, 8},
        {"a fading ball", {{30, 30}, 4.33f, {0.9f, 0.2f, 0.2f, 0.5f}}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        atlas->Add(c.disc.centre, c.disc.radius, DiscLook::Shaded, c.disc.color);
        EXPECT_EQ(atlas->VertexCount(), c.vertices);
        atlas->Flush();
    }
    ExpectSamePixels(
        {{{40, 40}, 20.0f, {0.9f, 0.2f, 0.2f, 1}}, {{60, 60}, 4.33f, {0.9f, 0.2f, 0.2f, 0.5f}}},
        1000, false);
}

TEST_F(ShadedCellsDraw, ANewColourTakesACellOnlyOnceAnotherHasGoneUnusedAWhile) {
    auto ball = [](int colour) { return Color{0.2f + 0.03f * float(colour), 0.5f, 0.8f, 1}; };
    auto vertices = [&](int colour) {
        atlas->Add({30, 30}, 4.33f, DiscLook::Shaded, ball(colour));
        const std::size_t n = atlas->VertexCount();
        atlas->Flush();
        return n;
    };
    for (int colour = 0; colour < ShadedCells::kSlots; ++colour)
        ASSERT_EQ(vertices(colour), 3u) << "an empty cell for colour " << colour;
    EXPECT_EQ(vertices(ShadedCells::kSlots), 8u) << "every cell in use lately";
    // Colour 0 stays in use; the others go stale.
    for (long call = 0; call < ShadedCells::kStale; ++call) vertices(0);
    EXPECT_EQ(vertices(ShadedCells::kSlots), 3u) << "a stale cell taken";
    EXPECT_EQ(vertices(0), 3u) << "the colour in use kept its cell";
    ExpectSamePixels({{{30, 30}, 4.33f, ball(ShadedCells::kSlots)}, {{60, 50}, 4.33f, ball(0)}});
}

}  // namespace
