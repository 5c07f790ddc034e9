#include "platform/render/IconSets.hpp"

namespace engine::icons {
namespace {

constexpr float kPi = 3.14159265f;

Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

/// A gold coin in its own colours (only the alpha of `color` counts): the money icon of the
/// offers and of the gem text.
void Coin(GeometryBatch& batch, Vec2 centre, float size, float alpha) {
    const float r = size / 2;
    const Color rim{0.78f, 0.52f, 0.06f, alpha}, face{1.0f, 0.80f, 0.18f, alpha},
        mark{0.86f, 0.60f, 0.08f, alpha};
    batch.AddCircle(centre, r, rim);
    batch.AddCircle(centre, r * 0.84f, face);
    batch.AddArcBand(centre, r * 0.56f, r * 0.66f, 0, 2 * kPi, mark);
    batch.AddCircle({centre.x - r * 0.32f, centre.y - r * 0.34f}, r * 0.14f,
                    Color{1, 1, 1, alpha * 0.8f});
}

/// A ticket stub: a band with a notch on each side and a dashed tear line.
void Ticket(GeometryBatch& batch, Vec2 centre, float size, const Color& color, const Color& cut) {
    const Vec2 body{size * 0.9f, size * 0.55f};
    const Vec2 topLeft{centre.x - body.x / 2, centre.y - body.y / 2};
    batch.AddRoundedRect(topLeft, body, size * 0.08f, color);
    batch.AddCircle({topLeft.x, centre.y}, size * 0.1f, cut);
    batch.AddCircle({topLeft.x + body.x, centre.y}, size * 0.1f, cut);
    for (int i = 0; i < 3; ++i) {
        const float y = topLeft.y + body.y * (0.2f + 0.3f * static_cast<float>(i));
        batch.AddLine({centre.x + body.x * 0.18f, y},
                      {centre.x + body.x * 0.18f, y + body.y * 0.14f}, size * 0.05f, cut);
    }
}

}  // namespace

// Glyphs of the offers (ad card, ticket, gem offer, row unlock).
bool DrawOfferIcon(GeometryBatch& batch, std::string_view name, Vec2 centre, float size,
                   const Color& color) {
    const float s = size;
    if (name == "coin") {
        Coin(batch, centre, s, color.a);
    } else if (name == "coin_stack") {
        // Three coins fanned: a lump of money.
        Coin(batch, {centre.x - s * 0.2f, centre.y + s * 0.12f}, s * 0.62f, color.a);
        Coin(batch, {centre.x + s * 0.2f, centre.y + s * 0.12f}, s * 0.62f, color.a);
        Coin(batch, {centre.x, centre.y - s * 0.14f}, s * 0.62f, color.a);
    } else if (name == "ticket") {
        Ticket(batch, centre, s, color, Shade(color, 0.35f));
    } else if (name == "ticket_off") {
        Ticket(batch, centre, s, Color{color.r, color.g, color.b, color.a * 0.35f},
               Shade(color, 0.2f));
    } else if (name == "unlock") {
        // An open padlock: the shackle swung up to the right.
        const Vec2 bodySize{s * 0.64f, s * 0.46f};
        const Vec2 bodyTopLeft{centre.x - bodySize.x / 2, centre.y};
        batch.AddArcBand({centre.x + s * 0.2f, bodyTopLeft.y - s * 0.14f}, s * 0.15f, s * 0.24f,
                         kPi, 2 * kPi, color);
        batch.AddRoundedRect({centre.x + s * 0.2f + s * 0.15f, bodyTopLeft.y - s * 0.15f},
                             {s * 0.09f, s * 0.16f}, 0, color);
        batch.AddRoundedRect(bodyTopLeft, bodySize, s * 0.08f, color);
        batch.AddCircle({centre.x, bodyTopLeft.y + bodySize.y * 0.45f}, s * 0.07f,
                        Shade(color, 0.3f));
    } else if (name == "house_ad") {
        // A screen with a play mark: "watch an ad".
        const Vec2 screen{s * 0.9f, s * 0.64f};
        batch.AddRoundedRect({centre.x - screen.x / 2, centre.y - screen.y / 2}, screen, s * 0.12f,
                             color);
        const Color mark = Shade(color, 0.3f);
        const Vec2 tri[3] = {{centre.x - s * 0.12f, centre.y - s * 0.18f},
                             {centre.x + s * 0.2f, centre.y},
                             {centre.x - s * 0.12f, centre.y + s * 0.18f}};
        batch.AddPolygon(tri, mark);
    } else {
        return false;
    }
    return true;
}

}  // namespace engine::icons
