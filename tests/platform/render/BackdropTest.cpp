// The window's backdrop is one opaque layer with the vignette mixed into it: every pixel must be
// covered, inside the vignette's ellipse it is the plain gradient, at the window's corners the
// gradient darkened by the vignette's full alpha, and between them it only darkens outwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/render/GeometryBatch.hpp"
#include "support/DrawTarget.hpp"

using namespace engine;

namespace {

constexpr int kSize = 128;
const SDL_Color kTop{26, 20, 56, 255}, kBottom{5, 8, 20, 255}, kVignette{0, 0, 5, 140};

class BackdropDraw : public testing_support::DrawTarget<kSize> {
protected:
    /// The backdrop over a magenta target, so that any pixel it misses shows.
    std::vector<Uint8> Draw(Vec2 output, Vec2 centre, Vec2 radii) {
        return DrawOn({255, 0, 255, 255}, [&] {
            GeometryBatch batch;
            batch.AddBackdrop(output, kTop, kBottom, centre, radii, kVignette);
            batch.Flush(renderer, SDL_BLENDMODE_NONE);
        });
    }
    static int Channel(const std::vector<Uint8>& pixels, int x, int y, int c) {
        return pixels[(std::size_t(y) * kSize + x) * 4 + c];
    }
    /// The gradient at the middle of row `y` of an `height`-pixel window, darkened by `dark`.
    static int Expected(int c, float y, float height, float dark) {
        const Uint8 top[] = {kTop.r, kTop.g, kTop.b}, bottom[] = {kBottom.r, kBottom.g, kBottom.b},
                    vignette[] = {kVignette.r, kVignette.g, kVignette.b};
        const float g = top[c] + (bottom[c] - top[c]) * (y + 0.5f) / height;
        return static_cast<int>(std::lround(g + (vignette[c] - g) * dark));
    }
};

TEST_F(BackdropDraw, CoversTheWindowWithTheGradientDarkenedTowardsItsCorners) {
    struct Case {
        const char* name;
        Vec2 output, centre, radii;
    };
    const Case cases[] = {
        {"a portrait window", {72, 128}, {36, 64}, {36, 53.76f}},
        {"bars left and right", {128, 128}, {64, 64}, {36, 53.76f}},
        {"bars above and below", {128, 96}, {64, 48}, {64, 40}},
    };
    const float alpha = kVignette.a / 255.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::vector<Uint8> pixels = Draw(k.output, k.centre, k.radii);
        const int w = static_cast<int>(k.output.x), h = static_cast<int>(k.output.y);
        int missed = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                missed += Channel(pixels, x, y, 0) == 255 && Channel(pixels, x, y, 2) == 255;
        EXPECT_EQ(missed, 0) << "pixels the backdrop left uncovered";
        for (int c = 0; c < 3; ++c) {
            const int cx = static_cast<int>(k.centre.x), cy = static_cast<int>(k.centre.y);
            EXPECT_NEAR(Channel(pixels, cx, cy, c), Expected(c, float(cy), float(h), 0), 1)
                << "the middle, channel " << c;
            const int top = static_cast<int>(k.centre.y - k.radii.y * 0.5f);
            EXPECT_NEAR(Channel(pixels, cx, top, c), Expected(c, float(top), float(h), 0), 1)
                << "inside the ellipse, channel " << c;
            EXPECT_NEAR(Channel(pixels, 0, 0, c), Expected(c, 0, float(h), alpha), 2)
                << "the top left corner, channel " << c;
            EXPECT_NEAR(Channel(pixels, w - 1, h - 1, c),
                        Expected(c, float(h - 1), float(h), alpha), 2)
                << "the bottom right corner, channel " << c;
        }
        // From the ellipse's edge out to each corner the blue only falls (the gradient's own
        // change along the way is far smaller than the vignette's).
        const Vec2 corners[] = {
            {0, 0}, {k.output.x - 1, 0}, {0, k.output.y - 1}, {k.output.x - 1, k.output.y - 1}};
        for (const Vec2& corner : corners) {
            int last = 256;
            for (int step = 0; step <= 16; ++step) {
                const float s = float(step) / 16;
                const Vec2 dir{corner.x - k.centre.x, corner.y - k.centre.y};
                const float len = std::hypot(dir.x / k.radii.x, dir.y / k.radii.y);
                const float from = 1 / len;  // the ellipse's edge on the way
                const float at = from + (1 - from) * s;
                const int x = static_cast<int>(k.centre.x + dir.x * at),
                          y = static_cast<int>(k.centre.y + dir.y * at);
                const int blue = Channel(pixels, x, y, 2);
                EXPECT_LE(blue, last + 1) << "towards (" << corner.x << ", " << corner.y << ")";
                last = std::min(last, blue);
            }
        }
    }
}

}  // namespace
