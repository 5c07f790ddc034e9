/*
 * Draws the boost glyphs by layering circles, lines and polygons in a GeometryBatch. DrawBoostIcon
 * matches the name exactly and hands over to one painter, which places its shapes as fractions of
 * the size around the centre. Details in a darker or white tone are added after the shape they sit
 * on, since later shapes cover earlier ones. An unmatched name returns false with the batch
 * untouched, which lets the caller try another set.
 */
#include <cmath>

#include "platform/render/IconSets.hpp"

namespace engine::icons {
namespace {

constexpr float kPi = 3.14159265f;

// Scales the colour channels but keeps alpha, so a detail fades together with the glyph it belongs
// to.
Color Shade(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// No-risk zone: a shield with a tick.
void Shield(GeometryBatch& batch, Vec2 c, float s, const Color& color) {
    const Vec2 outline[5] = {{c.x - s * 0.36f, c.y - s * 0.38f},
                             {c.x + s * 0.36f, c.y - s * 0.38f},
                             {c.x + s * 0.36f, c.y + s * 0.02f},
                             {c.x, c.y + s * 0.44f},
                             {c.x - s * 0.36f, c.y + s * 0.02f}};
    batch.AddPolygon(outline, color);
    const Color mark = Shade(color, 0.35f);
    const float w = s * 0.09f;
    // The two strokes share the point at the bottom of the tick, so moving one means moving the
    // other.
    batch.AddLine({c.x - s * 0.17f, c.y - s * 0.02f}, {c.x - s * 0.03f, c.y + s * 0.13f}, w, mark);
    batch.AddLine({c.x - s * 0.03f, c.y + s * 0.13f}, {c.x + s * 0.2f, c.y - s * 0.17f}, w, mark);
}

// Golden ball: a shining ball with a four-pointed sparkle.
void GoldBall(GeometryBatch& batch, Vec2 c, float s, const Color& color) {
    const Vec2 ball{c.x - s * 0.05f, c.y + s * 0.05f};
    batch.AddCircle(ball, s * 0.34f, color);
    // Angles grow clockwise on screen, so 18 to 126 degrees is the lower right side, opposite the
    // highlight at the upper left.
    batch.AddArcBand(ball, s * 0.24f, s * 0.3f, kPi * 0.1f, kPi * 0.7f, Shade(color, 0.7f));
    batch.AddCircle({ball.x - s * 0.12f, ball.y - s * 0.12f}, s * 0.08f,
                    Color{1, 1, 1, color.a * 0.85f});
    const Vec2 spark{c.x + s * 0.3f, c.y - s * 0.3f};
    // The star alternates long tips and short diagonal notches. For a size of 100 the tips reach
    // 16 pixels from its middle and the notches lie 4 pixels off on both axes.
    const float l = s * 0.16f, n = s * 0.04f;
    const Vec2 star[8] = {{spark.x, spark.y - l}, {spark.x + n, spark.y - n},
                          {spark.x + l, spark.y}, {spark.x + n, spark.y + n},
                          {spark.x, spark.y + l}, {spark.x - n, spark.y + n},
                          {spark.x - l, spark.y}, {spark.x - n, spark.y - n}};
    batch.AddPolygon(star, Color{1, 1, 1, color.a});
}

// Multiplier lines: one ball above a line, three below it.
void Lines(GeometryBatch& batch, Vec2 c, float s, const Color& color) {
    const float r = s * 0.1f;
    batch.AddCircle({c.x, c.y - s * 0.3f}, r, color);
    batch.AddLine({c.x - s * 0.42f, c.y - s * 0.1f}, {c.x + s * 0.42f, c.y - s * 0.1f}, s * 0.07f,
                  color);
    for (int i = -1; i <= 1; ++i)
        batch.AddCircle({c.x + static_cast<float>(i) * s * 0.27f, c.y + s * 0.2f}, r, color);
    batch.AddLine({c.x - s * 0.42f, c.y + s * 0.4f}, {c.x + s * 0.42f, c.y + s * 0.4f}, s * 0.05f,
                  Shade(color, 0.6f));
}

// Jackpot: a crown.
void Crown(GeometryBatch& batch, Vec2 c, float s, const Color& color) {
    // For a size of 100 the base strip covers y 20 to 36, the band -5 to 22, and the peaks stand
    // on y 0. These overlaps hide the faded edges where the parts meet, so keep them when changing
    // a height.
    const float base = c.y + s * 0.22f, top = c.y - s * 0.3f, w = s * 0.4f;
    batch.AddRoundedRect({c.x - w, base - s * 0.02f}, {2 * w, s * 0.16f}, s * 0.03f, color);
    const Vec2 band[4] = {
        {c.x - w, base}, {c.x + w, base}, {c.x + w, c.y - s * 0.05f}, {c.x - w, c.y - s * 0.05f}};
    batch.AddPolygon(band, color);
    const float peaks[3] = {-w, 0, w};
    for (float px : peaks) {
        const Vec2 tip[3] = {
            {c.x + px - s * 0.17f, c.y}, {c.x + px + s * 0.17f, c.y}, {c.x + px, top}};
        batch.AddPolygon(tip, color);
        batch.AddCircle({c.x + px, top}, s * 0.06f, color);
    }
    batch.AddCircle({c.x, base - s * 0.14f}, s * 0.06f, Shade(color, 0.45f));
}

}  // namespace

// Glyphs of the boost buttons (no-risk zone, golden ball, multiplier lines, jackpot).
bool DrawBoostIcon(GeometryBatch& batch, std::string_view name, Vec2 centre, float size,
                   const Color& color) {
    if (name == "boost_shield")
        Shield(batch, centre, size, color);
    else if (name == "boost_goldball")
        GoldBall(batch, centre, size, color);
    else if (name == "boost_lines")
        Lines(batch, centre, size, color);
    else if (name == "boost_crown")
        Crown(batch, centre, size, color);
    else
        return false;
    return true;
}

}  // namespace engine::icons
