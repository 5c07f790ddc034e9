#pragma once

#include <cmath>
#include <vector>

#include "platform/Math.hpp"
#include "platform/render/GeometryBatch.hpp"

namespace testing_support {

/// A rounded box that a drawing test lays two ways and compares.
struct RoundedBox {
    const char* name;
    engine::Vec2 topLeft, size;
    float radius;
    engine::Color color;
};

/// The outline GeometryBatch::AddRoundedRect follows, point for point, for one polygon of it.
/// `dropRepeats` leaves out the doubled points where a pill's corners meet (there the
/// geometry's fringe spreads to three pixels). A box without corners is its four corners.
inline std::vector<engine::Vec2> RoundedOutline(const RoundedBox& box, bool dropRepeats) {
    constexpr float kTwoPi = 6.2831853f;
    const float l = box.topLeft.x, t = box.topLeft.y, r = l + box.size.x, b = t + box.size.y;
    const float radius = std::fmin(box.radius, std::fmin(box.size.x, box.size.y) / 2);
    if (radius < 0.5f) return {{l, t}, {r, t}, {r, b}, {l, b}};
    const int n = engine::GeometryBatch::SegmentsFor(radius, kTwoPi / 4);
    const engine::Vec2 centres[4] = {{r - radius, t + radius},
                                     {r - radius, b - radius},
                                     {l + radius, b - radius},
                                     {l + radius, t + radius}};
    auto same = [](engine::Vec2 p, engine::Vec2 q) {
        return std::fabs(p.x - q.x) < 1e-3f && std::fabs(p.y - q.y) < 1e-3f;
    };
    std::vector<engine::Vec2> outline;
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -kTwoPi / 4 + corner * kTwoPi / 4;
        for (int i = 0; i <= n; ++i) {
            const float a = start + (kTwoPi / 4) * i / n;
            const engine::Vec2 p{centres[corner].x + std::cos(a) * radius,
                                 centres[corner].y + std::sin(a) * radius};
            if (dropRepeats && !outline.empty() && same(p, outline.back())) continue;
            outline.push_back(p);
        }
    }
    if (dropRepeats && same(outline.front(), outline.back())) outline.pop_back();
    return outline;
}

}  // namespace testing_support
