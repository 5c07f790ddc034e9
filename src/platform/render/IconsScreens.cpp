/*
 * Draws the glyphs of the screens and their switches into a GeometryBatch. DrawScreenIcon picks a
 * painter by exact name, and paired on and off names share one painter or base shape, with the
 * state added on top. Positions are fractions of the size around the centre with y down, and parts
 * overlap a little so that their faded edges leave no seam. Darker details must follow the shape
 * they lie on. False means the name belongs to another set and nothing was added.
 */
#include <cmath>
#include <vector>

#include "platform/render/IconSets.hpp"

namespace engine::icons {
namespace {

constexpr float kPi = 3.14159265f;

// Alpha stays as it is, so darker details fade with the rest of the glyph.
Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Takes the centre, where AddRoundedRect wants the top-left corner, so stacked parts can share one
// axis.
void Rect(GeometryBatch& b, Vec2 centre, float w, float h, float radius, const Color& c) {
    b.AddRoundedRect({centre.x - w / 2, centre.y - h / 2}, {w, h}, radius, c);
}

void Trophy(GeometryBatch& b, Vec2 o, float s, const Color& c) {
    // For a size of 100 the cup is the lower half of a circle (0 to pi runs through the bottom as
    // y points down) from y -12 to 18. The stem covers 16 to 32 and the base 31 to 41, so each
    // part reaches slightly into the next. The handles are the left and right half rings.
    const Vec2 bowl{o.x, o.y - s * 0.12f};
    b.AddArcBand({o.x - s * 0.28f, bowl.y + s * 0.02f}, s * 0.08f, s * 0.15f, kPi / 2, 3 * kPi / 2,
                 c);  // handles
    b.AddArcBand({o.x + s * 0.28f, bowl.y + s * 0.02f}, s * 0.08f, s * 0.15f, -kPi / 2, kPi / 2, c);
    Rect(b, {o.x, bowl.y - s * 0.06f}, s * 0.6f, s * 0.12f, s * 0.03f, c);  // rim
    b.AddPie(bowl, s * 0.3f, 0, kPi, c);                                    // cup
    Rect(b, {o.x, o.y + s * 0.24f}, s * 0.1f, s * 0.16f, 0, c);             // stem
    Rect(b, {o.x, o.y + s * 0.36f}, s * 0.42f, s * 0.1f, s * 0.03f, c);     // base
}

void Gear(GeometryBatch& b, Vec2 o, float s, const Color& c) {
    for (int i = 0; i < 8; ++i) {
        // (ca, sa) points outwards along the tooth and (-sa, ca) across it, so w is half the
        // tooth's width. For a size of 100 the first tooth has its corners at x 22 and 45, y 9 and
        // -9.
        const float a = i * kPi / 4, ca = std::cos(a), sa = std::sin(a);
        const float w = s * 0.09f, r0 = s * 0.22f, r1 = s * 0.45f;
        const Vec2 tooth[4] = {{o.x + ca * r0 - sa * w, o.y + sa * r0 + ca * w},
                               {o.x + ca * r1 - sa * w, o.y + sa * r1 + ca * w},
                               {o.x + ca * r1 + sa * w, o.y + sa * r1 - ca * w},
                               {o.x + ca * r0 + sa * w, o.y + sa * r0 - ca * w}};
        b.AddPolygon(tooth, c);
    }
    // Drawn after the teeth to cover their inner ends: they start at 0.22 of the size, well inside
    // this disc. The hub is a darker disc, not a hole, so the background does not show through.
    b.AddCircle(o, s * 0.34f, c);
    b.AddCircle(o, s * 0.13f, Shade(c, 0.3f));
}

void Speaker(GeometryBatch& b, Vec2 o, float s, const Color& c) {
    const float x = o.x - s * 0.18f;
    Rect(b, {x - s * 0.13f, o.y}, s * 0.16f, s * 0.26f, s * 0.02f, c);
    // The cone's narrow side is as tall as the box, 0.26 of the size, and starts 0.01 inside it,
    // which closes the joint.
    const Vec2 cone[4] = {{x - s * 0.06f, o.y - s * 0.13f},
                          {x + s * 0.14f, o.y - s * 0.32f},
                          {x + s * 0.14f, o.y + s * 0.32f},
                          {x - s * 0.06f, o.y + s * 0.13f}};
    b.AddPolygon(cone, c);
}

void Cross(GeometryBatch& b, Vec2 o, float d, float width, const Color& c) {
    b.AddLine({o.x - d, o.y - d}, {o.x + d, o.y + d}, width, c);
    b.AddLine({o.x - d, o.y + d}, {o.x + d, o.y - d}, width, c);
}

void Note(GeometryBatch& b, Vec2 o, float s, const Color& c) {
    const Vec2 left{o.x - s * 0.2f, o.y + s * 0.26f}, right{o.x + s * 0.24f, o.y + s * 0.18f};
    b.AddCircle(left, s * 0.12f, c);
    b.AddCircle(right, s * 0.12f, c);
    const float stem = s * 0.07f;
    b.AddLine({left.x + s * 0.09f, left.y}, {left.x + s * 0.09f, o.y - s * 0.3f}, stem, c);
    b.AddLine({right.x + s * 0.09f, right.y}, {right.x + s * 0.09f, o.y - s * 0.38f}, stem, c);
    // The beam's ends line up with the outer sides of the stems: a stem lies 0.09 right of its
    // note head and is 0.07 wide, giving 0.09 - 0.035 = 0.055 on the left and 0.09 + 0.035 = 0.125
    // on the right.
    const Vec2 beam[4] = {{left.x + s * 0.055f, o.y - s * 0.3f},
                          {right.x + s * 0.125f, o.y - s * 0.38f},
                          {right.x + s * 0.125f, o.y - s * 0.24f},
                          {left.x + s * 0.055f, o.y - s * 0.16f}};
    b.AddPolygon(beam, c);
}

void Mail(GeometryBatch& b, Vec2 o, float s, const Color& c) {
    const float w = s * 0.8f, h = s * 0.56f;
    Rect(b, o, w, h, s * 0.05f, c);
    const Color fold = Shade(c, 0.35f);
    // Both folds end at this point just below the middle, forming the V of the flap.
    const Vec2 top{o.x, o.y + s * 0.04f};
    b.AddLine({o.x - w / 2 + s * 0.06f, o.y - h / 2 + s * 0.07f}, top, s * 0.06f, fold);
    b.AddLine({o.x + w / 2 - s * 0.06f, o.y - h / 2 + s * 0.07f}, top, s * 0.06f, fold);
}

void Shield(GeometryBatch& b, Vec2 o, float s, const Color& c) {
    std::vector<Vec2> outline{{o.x, o.y - s * 0.42f},
                              {o.x + s * 0.34f, o.y - s * 0.3f},
                              {o.x + s * 0.32f, o.y + s * 0.02f},
                              {o.x + s * 0.2f, o.y + s * 0.24f},
                              {o.x, o.y + s * 0.42f},
                              {o.x - s * 0.2f, o.y + s * 0.24f},
                              {o.x - s * 0.32f, o.y + s * 0.02f},
                              {o.x - s * 0.34f, o.y - s * 0.3f}};
    b.AddPolygon(outline, c);
    const Color mark = Shade(c, 0.3f);
    b.AddLine({o.x - s * 0.14f, o.y}, {o.x - s * 0.03f, o.y + s * 0.12f}, s * 0.07f, mark);
    b.AddLine({o.x - s * 0.05f, o.y + s * 0.12f}, {o.x + s * 0.16f, o.y - s * 0.12f}, s * 0.07f,
              mark);
}

void Switch(GeometryBatch& b, Vec2 o, float s, bool on, const Color& c) {
    const float w = s * 0.9f, h = s * 0.5f;
    if (on) {
        Rect(b, o, w, h, h / 2, c);
        // The knob's centre sits half a height from the end, the centre of the rounded end. For a
        // size of 100 that is x 20, with a radius of 19 inside an end of radius 25.
        b.AddCircle({o.x + w / 2 - h / 2, o.y}, h * 0.38f, Shade(c, 0.3f));
    } else {
        Rect(b, o, w, h, h / 2, c);
        // A smaller dark pill over the full one leaves a rim 0.04 of the size wide. Its radius
        // shrinks by the same amount (25 to 21 for a size of 100), which keeps the rim even round
        // the ends.
        Rect(b, o, w - s * 0.08f, h - s * 0.08f, h / 2 - s * 0.04f, Shade(c, 0.3f));
        b.AddCircle({o.x - w / 2 + h / 2, o.y}, h * 0.3f, c);
    }
}

}  // namespace

// Glyphs of the screens: leaderboard, settings, sound and music switches, contact, privacy.
bool DrawScreenIcon(GeometryBatch& batch, std::string_view name, Vec2 centre, float size,
                    const Color& color) {
    const float s = size;
    if (name == "trophy") {
        Trophy(batch, centre, s, color);
    } else if (name == "gear") {
        Gear(batch, centre, s, color);
    } else if (name == "speaker_on" || name == "speaker_off") {
        Speaker(batch, centre, s, color);
        const Vec2 waves{centre.x + s * 0.0f, centre.y};
        if (name == "speaker_on") {
            // Quarter rings from -45 to 45 degrees open to the right, away from the cone.
            batch.AddArcBand(waves, s * 0.14f, s * 0.2f, -kPi / 4, kPi / 4, color);
            batch.AddArcBand(waves, s * 0.28f, s * 0.34f, -kPi / 4, kPi / 4, color);
        } else {
            Cross(batch, {centre.x + s * 0.26f, centre.y}, s * 0.12f, s * 0.07f, color);
        }
    } else if (name == "music_on" || name == "music_off") {
        Note(batch, centre, s, color);
        if (name == "music_off")
            batch.AddLine({centre.x - s * 0.42f, centre.y - s * 0.42f},
                          {centre.x + s * 0.42f, centre.y + s * 0.42f}, s * 0.08f, color);
    } else if (name == "mail") {
        Mail(batch, centre, s, color);
    } else if (name == "shield") {
        Shield(batch, centre, s, color);
    } else if (name == "switch_on" || name == "switch_off") {
        Switch(batch, centre, s, name == "switch_on", color);
    } else {
        return false;
    }
    return true;
}

}  // namespace engine::icons
