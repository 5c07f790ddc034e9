/*
 * Builds icons out of simple shapes added to the caller's GeometryBatch, all measured as fractions
 * of the requested size so they scale together. Draw compares the name with a few glyphs of its
 * own, then asks the boost, offer and screen sets in turn, and the first set to return true ends
 * the search. A name nobody claims becomes the round token. No state is kept between calls, and
 * shapes added later lie over earlier ones, so the order of the calls matters.
 */
#include "platform/render/IconPainter.hpp"

#include <cmath>

#include "platform/render/IconSets.hpp"

namespace engine {
namespace {
constexpr float kPi = 3.14159265f;
}

void IconPainter::DrawToken(GeometryBatch& batch, Vec2 centre, float size, const Color& color) {
    const float r = size / 2;
    batch.AddCircle(centre, r, color);
    // A darker inner ring and a highlight read as a coin or gem at small sizes.
    const Color shade{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a};
    batch.AddArcBand(centre, r * 0.62f, r * 0.78f, 0, 2 * kPi, shade);
    batch.AddCircle({centre.x - r * 0.3f, centre.y - r * 0.3f}, r * 0.16f,
                    Color{1, 1, 1, color.a * 0.8f});
}

void IconPainter::Draw(GeometryBatch& batch, std::string_view name, Vec2 centre, float size,
                       const Color& color) {
    if (size <= 0 || color.a <= 0) return;
    const float s = size;
    if (name == "lock") {
        // Body below, shackle as an upper half ring, keyhole cut in a darker tone.
        const Vec2 bodySize{s * 0.7f, s * 0.5f};
        // With y down, angles from pi to 2 pi run over the top, so the band centred on the body's
        // top edge is an upper half ring. For a size of 100 it spans radii 17 to 27, and the two
        // small rectangles continue its ends at the same 10 pixel width down behind the body,
        // covering the faded seam.
        const Vec2 bodyTopLeft{centre.x - bodySize.x / 2, centre.y - s * 0.05f};
        batch.AddArcBand({centre.x, bodyTopLeft.y}, s * 0.17f, s * 0.27f, kPi, 2 * kPi, color);
        batch.AddRoundedRect({centre.x - s * 0.27f, bodyTopLeft.y - 0.5f}, {s * 0.1f, s * 0.06f}, 0,
                             color);
        batch.AddRoundedRect({centre.x + s * 0.17f, bodyTopLeft.y - 0.5f}, {s * 0.1f, s * 0.06f}, 0,
                             color);
        batch.AddRoundedRect(bodyTopLeft, bodySize, s * 0.08f, color);
        const Color hole{color.r * 0.3f, color.g * 0.3f, color.b * 0.3f, color.a};
        const Vec2 keyhole{centre.x, bodyTopLeft.y + bodySize.y * 0.42f};
        batch.AddCircle(keyhole, s * 0.07f, hole);
        batch.AddLine(keyhole, {keyhole.x, keyhole.y + s * 0.15f}, s * 0.06f, hole);
    } else if (name == "close") {
        const float d = s * 0.35f;
        batch.AddLine({centre.x - d, centre.y - d}, {centre.x + d, centre.y + d}, s * 0.14f, color);
        batch.AddLine({centre.x - d, centre.y + d}, {centre.x + d, centre.y - d}, s * 0.14f, color);
    } else if (name == "plus") {
        const float d = s * 0.4f;
        batch.AddLine({centre.x - d, centre.y}, {centre.x + d, centre.y}, s * 0.16f, color);
        batch.AddLine({centre.x, centre.y - d}, {centre.x, centre.y + d}, s * 0.16f, color);
    } else if (name == "play") {
        const Vec2 tri[3] = {{centre.x - s * 0.3f, centre.y - s * 0.38f},
                             {centre.x + s * 0.4f, centre.y},
                             {centre.x - s * 0.3f, centre.y + s * 0.38f}};
        batch.AddPolygon(tri, color);
    } else if (name == "coin_mark") {
        // The coin's struck star: five points, drawn as a star-shaped outline.
        Vec2 star[10];
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting straight up; even ones are tips, odd ones
            // notches. For a size of 100 the tips lie 50 pixels out and the notches 21.
            const float a = -1.5707963f + i * 0.62831853f, r = (i % 2 ? 0.21f : 0.5f) * s;
            star[i] = {centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
        }
        batch.AddPolygon(star, color);
    } else if (!icons::DrawBoostIcon(batch, name, centre, s, color) &&
               !icons::DrawOfferIcon(batch, name, centre, s, color) &&
               !icons::DrawScreenIcon(batch, name, centre, s, color)) {
        // Reached only after all three sets returned false, so an unknown name still draws
        // something.
        DrawToken(batch, centre, s, color);
    }
}

}  // namespace engine
