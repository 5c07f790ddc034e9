// A rounded box's face is laid from its corner centres rather than as one fan from its middle:
// the same outline in one colour, so every pixel must come out as the fan gives it. A crack
// or a doubled triangle shows on a see-through face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/render/GeometryBatch.hpp"
#include "support/DrawTarget.hpp"
#include "support/RoundedOutline.hpp"

using namespace engine;
using testing_support::RoundedBox;
using testing_support::RoundedOutline;

namespace {

constexpr int kSize = 160;

class RoundedFace : public testing_support::DrawTarget<kSize> {
protected:
    std::vector<Uint8> Draw(GeometryBatch& batch) {
        return DrawOn({40, 60, 80, 255}, [&] { batch.Flush(renderer); });
    }
};

TEST_F(RoundedFace, EveryPixelIsTheOneFanFromTheMiddleGives) {
    const std::vector<RoundedBox> boxes = {
        {"small corners, half see-through", {10.3f, 12.7f}, {120, 40}, 2.0f, {1, 0.5f, 0.2f, 0.5f}},
        {"big corners", {5, 60.5f}, {150, 90}, 30, {0.2f, 0.9f, 0.4f, 0.6f}},
        {"a pill", {20.5f, 20.25f}, {110, 27.5f}, 100, {0.9f, 0.9f, 1, 0.45f}},
        {"a round button, opaque", {40, 40}, {64, 64}, 32, {0.8f, 0.1f, 0.1f, 1}},
        {"nearly a pill", {12.5f, 110.5f}, {130, 21}, 10, {0.3f, 0.6f, 1, 0.5f}},
        {"a tall narrow box", {70.6f, 3.2f}, {9.5f, 150}, 4.5f, {1, 1, 0, 0.3f}},
    };
    for (const RoundedBox& box : boxes) {
        SCOPED_TRACE(box.name);
        GeometryBatch hubs, fan;
        hubs.AddRoundedRect(box.topLeft, box.size, box.radius, box.color);
        fan.AddPolygon(RoundedOutline(box, false), box.color);
        const std::vector<Uint8> a = Draw(hubs), b = Draw(fan);
        std::size_t differ = 0, inked = 0;
        for (std::size_t i = 0; i < a.size(); i += 4) {
            differ += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
            inked += b[i] != 40 || b[i + 1] != 60 || b[i + 2] != 80;
        }
        EXPECT_GT(inked, 200u);
        int worst = 0;
        for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        EXPECT_EQ(differ, 0u) << "pixels drawn differently from one fan, by up to " << worst;
    }
}

}  // namespace
