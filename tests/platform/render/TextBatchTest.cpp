// Text quads of one page go to SDL together even when quads of another page come between
// them (a shadow on one page, its face on another): that may only change the order of quads
// that do not overlap, so the picture is the one drawing each quad in turn gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/TextBatch.hpp"
#include "support/DrawTarget.hpp"

using namespace engine;

namespace {

constexpr int kSize = 128;

struct Quad {
    int page;  // 0 or 1
    float x, y;
    SDL_Color tint;
};

struct Layout {
    const char* name;
    std::vector<Quad> quads;
    int calls;  // what the batch needs
};

class TextBatchDraw : public testing_support::DrawTarget<kSize> {
protected:
    void SetUp() override {
        DrawTarget::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (int p = 0; p < 2; ++p) pages[p] = Page(p);
    }
    void TearDown() override {
        for (SDL_Texture* t : pages)
            if (t) SDL_DestroyTexture(t);
        DrawTarget::TearDown();
    }

    /// A page whose 24x24 image is see-through in steps, different on each page.
    SDL_Texture* Page(int p) const {
        std::vector<Uint32> texels(std::size_t{32} * 32);
        SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                texels[y * 32 + x] = SDL_MapRGBA(format, Uint8(p ? 40 : 230), Uint8(x * 7),
                                                 Uint8(p ? 220 : 30), Uint8(60 + (x + y * p) * 3));
        SDL_FreeFormat(format);
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 32, 32);
        SDL_UpdateTexture(t, nullptr, texels.data(), 32 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
    TextTexture Image(int p) const {
        TextTexture image;
        image.texture = pages[p];
        image.source = {4, 4, 24, 24};
        image.pageSize = {32, 32};
        image.page = p;
        image.width = image.height = 24;
        return image;
    }
    /// Draws the quads onto a grey target, through one batch or each on its own in turn.
    std::vector<Uint8> Draw(const std::vector<Quad>& quads, bool batched, int* calls) {
        return DrawOn({90, 90, 90, 255}, [&] {
            TextBatch batch;
            int made = 0;
            for (const Quad& q : quads) {
                batch.Add(Image(q.page), {q.x, q.y}, q.tint);
                if (!batched) made += batch.Flush(renderer);
            }
            made += batch.Flush(renderer);
            if (calls) *calls = made;
        });
    }

    SDL_Texture* pages[2] = {nullptr, nullptr};
};

const SDL_Color kWhite{255, 255, 255, 255}, kShade{0, 0, 0, 150}, kGold{255, 200, 60, 200};

TEST_F(TextBatchDraw, QuadsOfAPageGoTogetherOnlyWhereNoOtherPageLiesBetween) {
    const std::vector<Layout> layouts = {
        {"shadows on one page under faces on another, texts apart",
         {{0, 2, 4, kShade},
          {1, 0, 0, kWhite},
          {0, 42, 4, kShade},
          {1, 40, 0, kGold},
          {0, 82, 4, kShade},
          {1, 80, 0, kWhite}},
         2},
        {"a text of the first page over one of the second",
         {{0, 0, 0, kWhite}, {1, 10, 10, kGold}, {0, 20, 20, kWhite}},
         3},
        {"a chain of overlaps back and forth",
         {{0, 0, 60, kWhite}, {1, 12, 60, kShade}, {0, 24, 60, kGold}, {1, 36, 60, kWhite}},
         4},
        {"edges that touch share no pixel",
         {{0, 0, 100, kWhite}, {1, 24, 100, kGold}, {0, 48, 100, kWhite}},
         2},
        {"one page", {{0, 0, 0, kWhite}, {0, 10, 10, kGold}, {0, 20, 20, kShade}}, 1},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        int batchedCalls = 0, alone = 0;
        const std::vector<Uint8> inTurn = Draw(layout.quads, false, &alone);
        const std::vector<Uint8> batched = Draw(layout.quads, true, &batchedCalls);
        EXPECT_EQ(alone, static_cast<int>(layout.quads.size()));
        EXPECT_EQ(batchedCalls, layout.calls);
        std::size_t differ = 0, inked = 0;
        for (std::size_t i = 0; i < inTurn.size(); ++i) {
            differ += inTurn[i] != batched[i];
            inked += inTurn[i] != (i % 4 == 3 ? 255 : 90);
        }
        EXPECT_GT(inked, 1000u);
        EXPECT_EQ(differ, 0u) << "bytes drawn differently from drawing each quad in turn";
    }
}

}  // namespace
