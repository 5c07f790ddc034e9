// Rounded boxes stretched from the corner texture must look like the geometry they replace:
// the same outline and fade, no crack or doubled strip where the nine quads meet (a seam shows
// as a line on a see-through face), nothing missing on pills, tiny boxes or square corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/render/CornerAtlas.hpp"
#include "platform/render/GeometryBatch.hpp"
#include "support/DrawTarget.hpp"
#include "support/RoundedOutline.hpp"

using namespace engine;
using testing_support::RoundedBox;
using testing_support::RoundedOutline;

namespace {

constexpr int kSize = 200;
// Edge pixels may differ a little: the texture's fade is sampled between texels and its radii
// step by a few percent; a crack, a doubled seam or a misplaced corner is far above this.
constexpr int kTolerance = 12;

class SlicedBox : public testing_support::DrawTarget<kSize> {
protected:
    void SetUp() override {
        DrawTarget::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        corners.emplace(renderer);
        if (!corners->Find(10)) GTEST_SKIP() << "this renderer draws boxes as geometry";
    }
    void TearDown() override {
        corners.reset();
        DrawTarget::TearDown();
    }

    std::vector<Uint8> Draw(GeometryBatch& batch) {
        return DrawOn({40, 60, 80, 255}, [&] { batch.Flush(renderer); });
    }

    std::optional<CornerAtlas> corners;
};

TEST_F(SlicedBox, LooksLikeTheGeometryItReplaces) {
    const std::vector<RoundedBox> boxes = {
        {"small corners, see-through", {10.3f, 12.7f}, {150, 40}, 2.0f, {1, 0.5f, 0.2f, 0.5f}},
        {"big corners, white", {5, 60.5f}, {180, 120}, 40, {1, 1, 1, 1}},
        {"a pill", {20.5f, 20.25f}, {140, 27.5f}, 100, {0.9f, 0.9f, 1, 0.45f}},
        {"a tall pill", {90.2f, 10.6f}, {31, 170}, 15.5f, {1, 1, 1, 1}},
        {"a round button", {40, 40}, {64, 64}, 32, {0.8f, 0.1f, 0.1f, 1}},
        {"nearly a pill", {12.5f, 110.5f}, {170, 21}, 10, {0.3f, 0.6f, 1, 0.5f}},
        {"a tall narrow box", {70.6f, 3.2f}, {9.5f, 190}, 4.5f, {1, 1, 0, 0.3f}},
        {"square corners", {30.4f, 30.4f}, {100, 80}, 0, {1, 1, 1, 0.8f}},
        {"a tiny box", {100.3f, 100.6f}, {3.5f, 2.5f}, 1.2f, {1, 1, 1, 1}},
        {"a radius between the texture's steps", {8.7f, 8.2f}, {181, 181}, 57.3f, {1, 1, 1, 1}},
        {"a big radius", {0.5f, 0.5f}, {199, 199}, 63, {0.1f, 1, 0.2f, 0.7f}},
    };
    for (const RoundedBox& box : boxes) {
        SCOPED_TRACE(box.name);
        GeometryBatch sliced, geometry;
        sliced.UseCorners(&*corners);
        sliced.AddRoundedRect(box.topLeft, box.size, box.radius, box.color);
        geometry.AddPolygon(RoundedOutline(box, true), box.color);
        const std::vector<Uint8> a = Draw(sliced), b = Draw(geometry);
        int worst = 0;
        std::size_t differ = 0, inked = 0, missing = 0;
        auto blank = [](const std::vector<Uint8>& p, std::size_t i) {
            return p[i] == 40 && p[i + 1] == 60 && p[i + 2] == 80;
        };
        for (std::size_t i = 0; i < a.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[i + c] - b[i + c]));
            worst = std::max(worst, d);
            differ += d > 0;
            inked += !blank(b, i);
            missing += !blank(b, i) && blank(a, i);
        }
        EXPECT_GT(inked, 10u);
        EXPECT_LE(worst, kTolerance) << differ << " of " << inked << " pixels differ";
        // The texture's fade may touch a few pixels more, faintly (under the tolerance), but
        // never leave one the geometry covers untouched.
        EXPECT_EQ(missing, 0u);
    }
}

}  // namespace
